// The operator's words: The form's fields, the form and their checks.

#include "words/words.h"

namespace tulvex::words {

namespace {

// Adds no escaping, so an apostrophe inside a label is shown as it stands. The function is local
// to this source file; value_hidden() writes its own marks.
QString quoted(const QString& label)
{
    return QStringLiteral("'") + label + QStringLiteral("'");
}

}  // namespace

// --- The form's fields and their checks ------------------------------------------------------

QString caption_name()
{
    return QStringLiteral("नाम (Name)");
}
QString caption_relation()
{
    return QStringLiteral("संबंध (Relation)");
}
QString caption_relative()
{
    return QStringLiteral("पिता/पति का नाम");
}
QString caption_age()
{
    return QStringLiteral("उम्र");
}
QString caption_occupation()
{
    return QStringLiteral("व्यवसाय");
}
QString caption_residence()
{
    return QStringLiteral("निवासी");
}
QString caption_place()
{
    return QStringLiteral("स्थान");
}
QString caption_date()
{
    return QStringLiteral("दिनांक");
}

QString error()
{
    return QStringLiteral("त्रुटि");
}
QString too_long_title()
{
    return QStringLiteral("विवरण बहुत लंबा है (Too long)");
}
QString name_incomplete_title()
{
    return QStringLiteral("नाम अधूरा है");
}
QString date_wrong_title()
{
    return QStringLiteral("दिनांक ग़लत है");
}
QString year_wrong_title()
{
    return QStringLiteral("वर्ष ग़लत है");
}
// The caption stands last, after the colon, so the sentence needs no agreement with its gender.
QString field_required(const QString& caption)
{
    return QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: ") + quoted(caption);
}
// arg() binds before +, so only the fixed text is searched for %1 and a caption holding a percent
// sign is left alone. With 60 letters the text equals kind_value_with_label(caption,
// value_too_long(60)); reword the two together.
QString field_too_long(const QString& caption, int letters)
{
    return quoted(caption) + QStringLiteral(" में अधिकतम %1 अक्षर हो सकते हैं।").arg(letters);
}
QString name_incomplete()
{
    return QStringLiteral("कृपया आवेदक का पूरा नाम भरें।");
}
QString relative_incomplete()
{
    return QStringLiteral("कृपया पिता/पति का पूरा नाम भरें।");
}
// Built from the label wrapper and the bare reason, both defined further down and declared in
// words.h, so a new wording of value_mans_name() shows here too.
QString relative_is_woman()
{
    return kind_value_with_label(caption_relative(), value_mans_name());
}
QString age_missing()
{
    return QStringLiteral("कृपया उम्र भरें।");
}
QString age_not_number()
{
    return QStringLiteral("उम्र केवल अंकों (Numbers) में भरें।");
}
// The limits 1 and 150 are part of the text, unlike in value_number_range(), so a change of the
// accepted ages must be made here by hand.
QString age_out_of_range()
{
    return QStringLiteral("उम्र 1 से 150 के बीच होनी चाहिए।");
}
QString date_as(const QString& example)
{
    return QStringLiteral("कृपया दिनांक इस प्रारूप (format) में भरें: ") + example;
}
// The accepted words are joined with a comma and a space before they replace %1. An empty list
// would leave nothing between the colon and the full stop.
QString relation_unknown(const QStringList& words)
{
    return quoted(caption_relation()) +
           QStringLiteral(" के लिए इनमें से एक चुनें: %1।").arg(words.join(QStringLiteral(", ")));
}

QString kind_field_required(const QString& label)
{
    return field_required(label);
}
QString value_too_long(int letters)
{
    return QStringLiteral("अधिकतम %1 अक्षर हो सकते हैं।").arg(letters);
}
QString value_not_number()
{
    return QStringLiteral("केवल अंकों (Numbers) में भरें।");
}
// Both limits arrive as finished text and are filled in by one arg() call, so a percent sign in
// the first cannot be taken for the second placeholder.
QString value_number_range(const QString& low, const QString& high)
{
    return QStringLiteral("%1 से %2 के बीच होना चाहिए।").arg(low, high);
}
QString value_not_amount()
{
    return QStringLiteral("राशि केवल अंकों में भरें (जैसे 1,25,000)।");
}
// Taking strings lets the caller keep Indian digit grouping, as in 1,25,000; the rupee sign is
// added here.
QString value_amount_range(const QString& low, const QString& high)
{
    return QStringLiteral("₹%1 से ₹%2 के बीच होनी चाहिए।").arg(low, high);
}
QString value_not_year()
{
    return QStringLiteral("वर्ष चार अंकों में भरें (जैसे 1998)।");
}
QString value_after_letter_year(int year)
{
    return QStringLiteral("पत्र के वर्ष (%1) के बाद का वर्ष नहीं हो सकता।").arg(year);
}
// Numbers go in as plain digits, so 1998 does not become 1,998. Chaining arg() works here because
// a number never brings in a new placeholder.
QString value_year_range(qint64 low, qint64 high)
{
    return QStringLiteral("वर्ष %1 से %2 के बीच होना चाहिए।").arg(low).arg(high);
}
QString value_not_date(const QString& example)
{
    return QStringLiteral("इस प्रारूप (format) में भरें: ") + example;
}
QString value_not_choice(const QStringList& choices)
{
    return QStringLiteral("सूची में से एक चुनें: ") + choices.join(QStringLiteral(", ")) + QStringLiteral("।");
}
QString value_name_incomplete()
{
    return QStringLiteral("पूरा नाम भरें, केवल संबोधन (श्री, स्व.) नहीं।");
}
QString value_mans_name()
{
    return QStringLiteral("पिता या पति का नाम भरें: श्रीमती, सुश्री या कु. महिला के नाम के आगे लगते हैं, यहाँ नहीं।");
}
// Joins a label to a bare reason with the postposition that reason needs. The sibling wrappers
// differ only in these joining words, so the wrapper must be picked to suit the reason: this one
// suits value_too_long(), the date one value_not_date(), the choice one value_not_choice() and the
// number one value_number_range().
QString kind_value_with_label(const QString& label, const QString& wrong)
{
    return quoted(label) + QStringLiteral(" में ") + wrong;
}
QString kind_date_with_label(const QString& label, const QString& wrong)
{
    return QStringLiteral("कृपया ") + quoted(label) + u' ' + wrong;
}
QString kind_choice_with_label(const QString& label, const QString& wrong)
{
    return quoted(label) + QStringLiteral(" के लिए ") + wrong;
}
QString kind_number_with_label(const QString& label, const QString& wrong)
{
    return quoted(label) + u' ' + wrong;
}

QString kind_name_incomplete(const QString& label)
{
    return QStringLiteral("कृपया ") + quoted(label) + QStringLiteral(" में पूरा नाम भरें।");
}

// The codes are literal because arg() is not called. QString has no escape for a doubled percent
// sign, so the operator sees both signs of the last code.
QString date_style_unknown_code()
{
    return QStringLiteral(
        "इस प्रारूप में ऐसा कोड है जो समझा नहीं जाता; ये कोड मान्य हैं: %d %m %Y %y %b %B %a %A %j %H %I %M %S %p %%");
}
QString date_style_needs_day_month_year()
{
    return QStringLiteral("दिनांक प्रारूप में दिन, महीना और साल तीनों होने चाहिए (जैसे %d, %m और %Y)।");
}
// Shows today's date as the style wrote it, so the operator can see what was lost when it was read
// back.
QString date_style_no_round_trip(const QString& written)
{
    return QStringLiteral("इस प्रारूप में लिखा आज का दिनांक (%1) वापस वही दिनांक नहीं पढ़ा जाता।").arg(written);
}

// --- The form ------------------------------------------------------------------------------------

QString ready()
{
    return QStringLiteral("तैयार (Ready)");
}
QString form_cleared()
{
    return QStringLiteral("नया फ़ॉर्म तैयार (फ़ील्ड साफ़ किए गए)");
}

}  // namespace tulvex::words
