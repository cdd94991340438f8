/*
 * Holds the program's display text, mostly Hindi with some English in brackets, as free functions
 * that each return a fresh string. The functions keep no state and need no order of calls. Some
 * texts are whole sentences, while others are pieces ending in a colon, a space or a line break
 * that wait for a path, a name or a reason. Composing functions build on simpler ones, so a
 * wording change in a caption, a value message or a shared shape reaches the messages made from
 * it. Where a number or a name is needed it comes in as an argument, already checked and
 * formatted.
 */
#include "words/words.h"

namespace tulvex::words {

namespace {

// Puts a label in plain single quotes, so a caption of several words reads as one name inside a
// sentence. Quotes already in the label are not escaped.
QString quoted(const QString& label)
{
    return QStringLiteral("'") + label + QStringLiteral("'");
}

}  // namespace

// --- The form's fields and their checks ------------------------------------------------------

QString caption_name()
{
    // Messages built with this caption quote it whole, English part included, so
    // field_required(caption_name()) ends in 'नाम (Name)'.
    return QStringLiteral("नाम (Name)");
}
QString caption_relation()
{
    return QStringLiteral("संबंध (Relation)");
}
QString caption_relative()
{
    // Also the label inside relative_is_woman(), so a change here changes that message too.
    // relative_incomplete() spells the words out itself and has to be edited separately.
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

// The bare Hindi word. error_box() is the form that carries the English in brackets as well.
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
QString field_required(const QString& caption)
{
    // The caption comes last and no full stop follows, so the sentence works for a caption of
    // whatever length. kind_field_required() reuses it, which keeps the wording the same for
    // built-in and letter-kind fields.
    return QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: ") + quoted(caption);
}
QString field_too_long(const QString& caption, int letters)
{
    // arg() binds to the literal alone, before the joining, so a % sign inside the caption is
    // never taken for a placeholder. With caption_name() and 60 the result is "'नाम (Name)' में
    // अधिकतम 60 अक्षर हो सकते हैं।".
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
QString relative_is_woman()
{
    // Joins the field's caption to the label-free wording of value_mans_name(), so the fixed field
    // and a letter kind's own field give the same explanation.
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
QString age_out_of_range()
{
    // The limits 1 and 150 are part of the text, not arguments. Whatever check leads to this
    // message has to use the same two numbers, or the operator is told a wrong range.
    return QStringLiteral("उम्र 1 से 150 के बीच होनी चाहिए।");
}
QString date_as(const QString& example)
{
    // The example is today's or another date already written in the wanted format. It stands last
    // with no full stop after it, so that punctuation is not mistaken for part of the format.
    return QStringLiteral("कृपया दिनांक इस प्रारूप (format) में भरें: ") + example;
}
QString relation_unknown(const QStringList& words)
{
    // The choices are joined with commas before they go into the sentence, and the quoted caption
    // is added outside arg(). An empty list would leave nothing between the colon and the full
    // stop, so pass at least one word.
    return quoted(caption_relation()) +
           QStringLiteral(" के लिए इनमें से एक चुनें: %1।").arg(words.join(QStringLiteral(", ")));
}

QString kind_field_required(const QString& label)
{
    return field_required(label);
}
// Carries no label, so it can stand directly under a field. Put through kind_value_with_label()
// with a limit of 60, it gives exactly the sentence field_too_long() gives for the same label and
// limit.
QString value_too_long(int letters)
{
    return QStringLiteral("अधिकतम %1 अक्षर हो सकते हैं।").arg(letters);
}
QString value_not_number()
{
    return QStringLiteral("केवल अंकों (Numbers) में भरें।");
}
QString value_number_range(const QString& low, const QString& high)
{
    // Both limits go in through one arg() call, which fills the two places in a single pass, so
    // text inside `low` is not searched again for a placeholder. "5" and "50" give "5 से 50 के बीच
    // होना चाहिए।".
    return QStringLiteral("%1 से %2 के बीच होना चाहिए।").arg(low, high);
}
QString value_not_amount()
{
    // The sample amount shows Indian digit grouping, which tells the operator that commas in that
    // style may be typed. Keep it in step with what the amount check accepts.
    return QStringLiteral("राशि केवल अंकों में भरें (जैसे 1,25,000)।");
}
QString value_amount_range(const QString& low, const QString& high)
{
    // The rupee signs are in the text and the limits arrive as strings, so the caller does the
    // digit grouping and must not add a currency sign of its own.
    return QStringLiteral("₹%1 से ₹%2 के बीच होनी चाहिए।").arg(low, high);
}
QString value_not_year()
{
    return QStringLiteral("वर्ष चार अंकों में भरें (जैसे 1998)।");
}
QString value_after_letter_year(int year)
{
    // `year` is the letter's own year, not the one typed. With 2024 the bracket reads (2024), and
    // the sentence says a later year is not possible.
    return QStringLiteral("पत्र के वर्ष (%1) के बाद का वर्ष नहीं हो सकता।").arg(year);
}
QString value_year_range(qint64 low, qint64 high)
{
    // The numbers go in one after the other: the first arg() fills %1, the second %2, so `low`
    // must come first. Plain %1 and %2 write no digit grouping, which keeps a year as 1998 and not
    // 1,998.
    return QStringLiteral("वर्ष %1 से %2 के बीच होना चाहिए।").arg(low).arg(high);
}
QString value_not_date(const QString& example)
{
    return QStringLiteral("इस प्रारूप (format) में भरें: ") + example;
}
QString value_not_choice(const QStringList& choices)
{
    // Unlike the date example, the list is closed with a full stop, since the choices are words
    // and the mark cannot be read as part of a format.
    return QStringLiteral("सूची में से एक चुनें: ") + choices.join(QStringLiteral(", ")) + QStringLiteral("।");
}
QString value_name_incomplete()
{
    return QStringLiteral("पूरा नाम भरें, केवल संबोधन (श्री, स्व.) नहीं।");
}
QString value_mans_name()
{
    // Worded to follow a label and " में ", as relative_is_woman() uses it, and also to stand
    // alone under a field. A rewording has to read well in both places.
    return QStringLiteral("पिता या पति का नाम भरें: श्रीमती, सुश्री या कु. महिला के नाम के आगे लगते हैं, यहाँ नहीं।");
}
// The four joining functions from here on differ only in the Hindi that links the label to the
// label-free message. This one suits messages about what is in the field: too long, not an amount,
// an incomplete name. Picking the wrong one gives a sentence that does not parse.
QString kind_value_with_label(const QString& label, const QString& wrong)
{
    return quoted(label) + QStringLiteral(" में ") + wrong;
}
// Made for value_not_date(): the label becomes the object of "please fill", so the result matches
// date_as() with the quoted label in place of the word for date.
QString kind_date_with_label(const QString& label, const QString& wrong)
{
    return QStringLiteral("कृपया ") + quoted(label) + u' ' + wrong;
}
// Made for value_not_choice(): the link means "for", giving "'X' के लिए सूची में से एक चुनें:
// ...", the same pattern relation_unknown() uses for the built-in field.
QString kind_choice_with_label(const QString& label, const QString& wrong)
{
    return quoted(label) + QStringLiteral(" के लिए ") + wrong;
}
// Adds only a space, because range messages such as value_number_range() already read on from a
// subject: "'X' 5 से 50 के बीच होना चाहिए।".
QString kind_number_with_label(const QString& label, const QString& wrong)
{
    return quoted(label) + u' ' + wrong;
}

QString kind_name_incomplete(const QString& label)
{
    return QStringLiteral("कृपया ") + quoted(label) + QStringLiteral(" में पूरा नाम भरें।");
}

QString date_style_unknown_code()
{
    // The codes are shown as they would be typed. No arg() is applied here, and %d or %% would
    // mean nothing to it anyway, so the final %% appears on screen as two signs. The list has to
    // name the same codes the date style check accepts.
    return QStringLiteral(
        "इस प्रारूप में ऐसा कोड है जो समझा नहीं जाता; ये कोड मान्य हैं: %d %m %Y %y %b %B %a %A %j %H %I %M %S %p %%");
}
QString date_style_needs_day_month_year()
{
    return QStringLiteral("दिनांक प्रारूप में दिन, महीना और साल तीनों होने चाहिए (जैसे %d, %m और %Y)।");
}
QString date_style_no_round_trip(const QString& written)
{
    // `written` is today's date as the rejected format wrote it, put in brackets so the operator
    // can see what was lost. A format that drops or blurs part of the date is the typical case.
    return QStringLiteral("इस प्रारूप में लिखा आज का दिनांक (%1) वापस वही दिनांक नहीं पढ़ा जाता।").arg(written);
}

// --- Shared shapes and titles ------------------------------------------------------------------

QString with_details(const QString& sentence, const QString& raw)
{
    // Trimming is used only for the test, so null, empty or whitespace-only text adds no bare
    // label. Text that has content is appended untrimmed, with its own spaces and line breaks.
    if (raw.trimmed().isEmpty())
        return sentence;
    return sentence + QStringLiteral("\nविवरण (Details): ") + raw;
}
QString error_box()
{
    return QStringLiteral("त्रुटि (Error)");
}
QString print_failed()
{
    return QStringLiteral("प्रिंट नहीं हुआ (Print failed)");
}
QString render_error()
{
    return QStringLiteral("घोषणा-पत्र नहीं बना (Render error)");
}
QString file_error()
{
    return QStringLiteral("फ़ाइल नहीं बनी (File error)");
}
QString template_missing()
{
    return QStringLiteral("टेम्पलेट नहीं मिला (Template missing)");
}
QString jpeg_save_failed()
{
    return QStringLiteral("घोषणा-पत्र सेव नहीं हुआ (JPEG save failed)");
}
QString folder_permission()
{
    return QStringLiteral("फ़ोल्डर की अनुमति नहीं (Folder permission issue)");
}
QString scanner_path_missing()
{
    return QStringLiteral("स्कैनर का पाथ नहीं मिला (Scanner path missing)");
}
// The Hindi is the same as in scanner_missing() and only the English in brackets differs. They are
// separate strings, so a correction to one does not reach the other.
QString scanner_not_selected()
{
    return QStringLiteral("स्कैनर नहीं चुना गया (Scanner not selected)");
}
QString naps2_missing()
{
    return QStringLiteral("NAPS2 नहीं मिला (NAPS2 missing)");
}
QString scanner_missing()
{
    return QStringLiteral("स्कैनर नहीं चुना गया (Scanner missing)");
}
QString scan_timeout()
{
    return QStringLiteral("समय समाप्त (Timeout)");
}
QString test_scan_failed()
{
    return QStringLiteral("टेस्ट स्कैन नहीं हुआ (Test scan failed)");
}
QString test_scan()
{
    return QStringLiteral("टेस्ट स्कैन (Test scan)");
}

// --- A failed write, by its cause, with the folder named ---------------------------------------

QString write_disk_full()
{
    // The write_* sentences say what happened and mostly what to do next, but name no path.
    // Followed by folder_line() and then with_details(), they give three parts on separate lines:
    // the cause, the folder, the system's words.
    return QStringLiteral("डिस्क में जगह नहीं बची है (Disk full)। कुछ जगह खाली करके फिर से प्रयास करें।");
}
QString write_read_only()
{
    return QStringLiteral("यह फ़ोल्डर केवल पढ़ने के लिए है (Read-only), इसमें फ़ाइल नहीं लिखी जा सकती। दूसरा फ़ोल्डर चुनें।");
}
QString write_no_permission()
{
    // The text is split over source lines, and the compiler joins the pieces with nothing between
    // them. The space at the end of a piece is therefore needed, or two words run together.
    return QStringLiteral(
        "इस फ़ोल्डर में लिखने की अनुमति नहीं है (No permission)। दूसरा फ़ोल्डर चुनें या कंप्यूटर के एडमिन से "
        "अनुमति लें।");
}
QString write_missing()
{
    return QStringLiteral("यह फ़ोल्डर मौजूद नहीं है (Path missing)। फ़ोल्डर जाँचें या दूसरा फ़ोल्डर चुनें।");
}
QString write_busy()
{
    return QStringLiteral("प्रोग्राम की दूसरी कॉपी अभी यही फ़ाइल लिख रही है (Busy)। थोड़ी देर बाद फिर से प्रयास करें।");
}
QString write_in_the_way()
{
    // Tells the operator to remove or rename the thing named in the details, so it has to be shown
    // with a details line that holds that path. Alone it points at nothing.
    return QStringLiteral(
        "जहाँ प्रोग्राम को लिखना है, वहाँ कुछ और रखा है जिसे वह नहीं हटाता (In the way)। विवरण में लिखी चीज़ को "
        "हटाएँ या उसका नाम बदलें, या दूसरा फ़ोल्डर चुनें।");
}
QString write_other()
{
    // The fallback for a cause with no sentence of its own. It gives no advice, so the folder and
    // the system's words are what the operator has to go on.
    return QStringLiteral("फ़ाइल लिखी नहीं जा सकी (Cannot write)।");
}
QString folder_line(const QString& folder)
{
    // Starts with a line break, so it is added straight after a finished sentence without a
    // separator.
    return QStringLiteral("\nफ़ोल्डर (Folder): ") + folder;
}

// --- The letter kinds --------------------------------------------------------------------------

QString general_title()
{
    return QStringLiteral("सामान्य स्व-घोषणा (General declaration)");
}
QString kind_folder_name()
{
    // This and the kind_* reasons down to kind_page() are short phrases with no full stop or line
    // break, so they fit on one line with a detail after them or inside a longer message.
    return QStringLiteral("फ़ोल्डर का नाम पत्र का नाम नहीं हो सकता");
}
QString kind_unreadable()
{
    return QStringLiteral("पत्र की फ़ाइल नहीं खुली");
}
QString kind_too_large()
{
    return QStringLiteral("पत्र की फ़ाइल बहुत बड़ी है");
}
QString kind_description()
{
    // Names the file on disk, letter.json, and kind_template() and kind_page() name template.html,
    // so that the person mending a letter kind knows which file to open. If those files are
    // renamed, these texts have to follow.
    return QStringLiteral("letter.json में ग़लती है");
}
QString kind_template()
{
    return QStringLiteral("template.html पत्र के विवरण से मेल नहीं खाती");
}
QString kind_page()
{
    return QStringLiteral(
        "template.html का पेज केवल दस्तावेज़ नहीं है (script, frame, बाहर का पता या refresh नहीं चलता)");
}
QString kind_unusable_in_list()
{
    // A joint, not a sentence: the leading dash goes after a kind's title and the colon leads into
    // the reason, all on one list line.
    return QStringLiteral(" — उपयोग नहीं हो सकता: ");
}
QString kind_unusable_title()
{
    return QStringLiteral("पत्र उपयोग नहीं हो सकता (Letter kind)");
}
QString kind_unusable(const QString& title, const QString& why)
{
    // Uses the same details label as with_details(), but after an empty line and without testing
    // `why`. An empty reason would leave the label with nothing behind it, so pass one.
    return QStringLiteral("यह पत्र (letter kind) उपयोग नहीं हो सकता: ") + title +
           QStringLiteral("\n\nविवरण (Details): ") + why;
}

// --- Making a declaration ----------------------------------------------------------------------

QString signature_unreadable()
{
    return QStringLiteral("हस्ताक्षर को प्रोसेस करने में त्रुटि।");
}
QString template_not_found(const QString& name)
{
    return QStringLiteral("घोषणा-पत्र की टेम्पलेट फ़ाइल नहीं मिली:\n") + name;
}
QString page_not_written()
{
    // Ends in a colon and a line break, so whatever is appended starts on its own line.
    // no_temporary_folder() is by contrast complete, closed by its full stop.
    return QStringLiteral("घोषणा-पत्र की अस्थायी पेज फ़ाइल (Temporary HTML) नहीं बन पाई:\n");
}
QString no_temporary_folder()
{
    return QStringLiteral("अस्थायी फ़ोल्डर नहीं बन पाया (no temporary folder)।");
}
QString render_failed_title()
{
    return QStringLiteral("रेंडरिंग विफल");
}
QString no_browser()
{
    return QStringLiteral(
        "कोई भी कंपैटिबल वेब ब्राउज़र (Microsoft Edge, Google Chrome, Brave) नहीं मिला!\n\nकृपया कंप्यूटर में Google "
        "Chrome या Microsoft Edge इंस्टॉल करें।");
}
QString browser_failed()
{
    // Left without a full stop on purpose of joining: browser_said_nothing() can follow in
    // brackets, and browser_failed_with_advice() supplies the full stop itself. Adding one here
    // would double it there.
    return QStringLiteral("ब्राउज़र घोषणा-पत्र का चित्र (screenshot) नहीं ले पाया");
}
QString browser_failed_advice()
{
    return QStringLiteral("दोबारा जनरेट करें; फिर भी न बने तो कंप्यूटर दोबारा चालू करके देखें।");
}
QString browser_said_nothing()
{
    // Starts with a space and is wholly in brackets, so it attaches to browser_failed() as the
    // likely cause when the browser gave no words of its own to quote.
    return QStringLiteral(" (ब्राउज़र रेंडरिंग टाइमआउट या फ़ाइल लॉक)");
}
QString whole_output_in(const QString& file)
{
    // Opens with a line break and a bracket, and the last character closes that bracket after the
    // path. It belongs after the details, pointing to the file with the complete output.
    return QStringLiteral("\n(पूरा विवरण: ") + file + u')';
}
QString page_refused()
{
    // Covers two outcomes in one message, a page that did something a letter may not do and a page
    // that did not finish in time, so the advice starts with trying again and only then with
    // having the letter kind mended.
    return QStringLiteral(
        "पत्र का पेज नहीं बन पाया: पेज ने ब्राउज़र में वह किया जो पत्र में नहीं चलता (दूसरे पते पर जाना, संदेश खोलना) "
        "या समय पर पूरा नहीं हुआ। दोबारा जनरेट करें; फिर भी न बने तो पत्र का यह प्रकार (letter kind) ठीक करवाएँ।");
}
QString picture_unreadable()
{
    return QStringLiteral("ब्राउज़र से मिला घोषणा-पत्र का चित्र (screenshot) पढ़ा नहीं जा सका:\n");
}
QString letter_cut_title()
{
    return QStringLiteral("घोषणा-पत्र अधूरा");
}
QString letter_cut()
{
    // Blames the length of the typed details and names the parts that fell off the page: place,
    // date and signature. It fits only where the bottom of the letter was found missing.
    return QStringLiteral(
        "घोषणा-पत्र का निचला हिस्सा (स्थान, दिनांक, हस्ताक्षर) पेज में नहीं आ पाया, क्योंकि भरा गया विवरण बहुत लंबा है। "
        "कृपया विवरण छोटा करके फिर से जनरेट करें।");
}
QString file_not_written()
{
    return QStringLiteral("घोषणा-पत्र इस फ़ोल्डर में सेव नहीं हो सकता:\n");
}
QString declaration_not_made()
{
    return QStringLiteral("घोषणा-पत्र नहीं बन पाया।");
}
QString output_is_signature_folder(const QString& folder)
{
    // Gives the reason for the refusal: a declaration saved in the signature folder would be taken
    // for the next applicant's signature. folders_must_differ() states the same rule for the
    // settings window.
    return QStringLiteral(
               "घोषणा-पत्र सेव फ़ोल्डर हस्ताक्षर सेव फ़ोल्डर है: वहाँ घोषणा-पत्र अगले आवेदक का हस्ताक्षर समझा जाएगा। "
               "सेटिंग्स में दूसरा फ़ोल्डर चुनें।\nफ़ोल्डर (Folder): ") +
           folder;
}
QString output_takes_no_files()
{
    // Returns file_not_written() unchanged, including its trailing colon and line break, so the
    // folder still has to be appended.
    return file_not_written();
}
QString signature_not_a_file(const QString& path)
{
    return QStringLiteral("हस्ताक्षर का पाथ किसी फ़ाइल का नहीं है (not a file): ") + path;
}

// --- The About window ----------------------------------------------------------------------------

QString about_title(const QString& brand)
{
    // The bracket opened in the literal is closed after the brand, so the window title ends in
    // "(About X)" for a brand X.
    return QStringLiteral("सॉफ़्टवेयर परिचय एवं आधिकारिक पोर्टल (About ") + brand + u')';
}
QString about_description()
{
    return QStringLiteral("CSC एवं साइबर कैफ़े के लिए UP eDistrict के अनुरूप Tulvex।");
}
QString about_links_heading()
{
    return QStringLiteral("🌐 हमारी आधिकारिक वेबसाइट एवं पोर्टल (Official Portals):");
}
QString about_open_suffix()
{
    // Begins with a space because the name of what is opened goes in front of it.
    return QStringLiteral(" खोलें");
}
QString about_chat()
{
    return QStringLiteral("💬 WhatsApp सहायता");
}
QString about_promise()
{
    // The 95 KB is written into the sentence. Changing a size limit in the code does not change
    // what this line promises.
    return QStringLiteral("हर घोषणा-पत्र पोर्टल की 95 KB सीमा में, एक ही क्लिक में।");
}
QString close()
{
    return QStringLiteral("बंद करें");
}

// --- The History window --------------------------------------------------------------------------

QString history()
{
    return QStringLiteral("इतिहास (History)");
}
QString history_heading()
{
    return QStringLiteral("हाल ही में बने घोषणा-पत्र (डबल-क्लिक करके फ़ाइल खोलें):");
}
QString history_filter()
{
    return QStringLiteral("खोजें (Filter)");
}
QString history_filter_hint()
{
    return QStringLiteral("खोजें: नाम, पत्र या फ़ाइल (Filter)");
}
QString history_column_time()
{
    return QStringLiteral("दिनांक व समय (Time)");
}
QString history_column_name()
{
    return QStringLiteral("नाम (Name)");
}
QString letter()
{
    return QStringLiteral("पत्र (Letter)");
}
QString history_column_size()
{
    return QStringLiteral("आकार (Size)");
}
QString history_column_file()
{
    return QStringLiteral("फ़ाइल (File)");
}
QString open_file()
{
    return QStringLiteral("फ़ाइल खोलें");
}
QString open_folder()
{
    return QStringLiteral("फ़ोल्डर खोलें");
}
QString remove_record()
{
    return QStringLiteral("रिकॉर्ड हटाएँ");
}
QString file_not_found_title()
{
    return QStringLiteral("फ़ाइल नहीं मिली");
}
QString file_moved()
{
    return QStringLiteral("यह फ़ाइल हट चुकी है या स्थान बदल गया है।");
}
QString remove_record_question_start()
{
    // First half of one question, ending in an opening quote. The record's name goes next, then
    // remove_record_question_end(), which begins with the closing quote. Edit the two halves
    // together, or the quotes and the grammar stop matching.
    return QStringLiteral("क्या आप '");
}
QString remove_record_question_end()
{
    return QStringLiteral("' का रिकॉर्ड इतिहास (History) से हटाना चाहते हैं?");
}
QString record_not_removed_title()
{
    return QStringLiteral("रिकॉर्ड नहीं हटा");
}
QString record_not_removed()
{
    // States that the record is still there, so it belongs to a failed write of history.json. The
    // cause is appended after the line break.
    return QStringLiteral("इतिहास (history.json) सेव नहीं हो पाया, रिकॉर्ड नहीं हटाया गया:\n");
}

// --- The main window -----------------------------------------------------------------------------

QString signature_placeholder()
{
    return QStringLiteral("हस्ताक्षर उपलब्ध नहीं है\n(स्कैन करें या फ़ाइल चुनें)");
}
QString applicant_section()
{
    return QStringLiteral("आवेदक का विवरण (Applicant Details)");
}
QString declaration_section()
{
    return QStringLiteral("घोषणा विवरण (Declaration Details)");
}
QString signature()
{
    return QStringLiteral("हस्ताक्षर (Signature)");
}
QString generate_section()
{
    return QStringLiteral("सेव एवं जनरेट (Generate)");
}
QString settings_button()
{
    return QStringLiteral("सेटिंग्स (Settings)");
}
QString about_button()
{
    return QStringLiteral("परिचय (About)");
}
QString choose_placeholder()
{
    return QStringLiteral("— चुनें (Choose) —");
}
QString age_label()
{
    return QStringLiteral("उम्र (वर्ष)");
}
QString copy_residence()
{
    // Quotes the place field by its literal name, not through caption_place(). If that caption
    // changes, this text has to be changed by hand.
    return QStringLiteral("निवास को स्वतः 'स्थान' में कॉपी करें");
}
QString signature_card_prefix()
{
    return QStringLiteral("हस्ताक्षर (Signature): ");
}
QString scan_signature()
{
    return QStringLiteral("हस्ताक्षर स्कैन करें");
}
QString choose_file()
{
    return QStringLiteral("फ़ाइल चुनें");
}
QString enlarge()
{
    return QStringLiteral("बड़ा देखें");
}
QString embed_signature()
{
    return QStringLiteral("घोषणा-पत्र में हस्ताक्षर जोड़ें (Embed Signature)");
}
QString save_to_default()
{
    return QStringLiteral("सीधे Certificates फ़ोल्डर में सेव करें");
}
QString generate()
{
    return QStringLiteral("घोषणा-पत्र जनरेट करें");
}
QString clear()
{
    return QStringLiteral("साफ़ करें");
}

// --- The preview window --------------------------------------------------------------------------

QString preview_title()
{
    return QStringLiteral("घोषणा-पत्र प्रीव्यू (Preview)");
}
QString preview_headline()
{
    // Returned with %1 still in it. The caller has to fill in the size in KB with arg(), otherwise
    // the placeholder itself shows on screen.
    return QStringLiteral("घोषणा-पत्र तैयार है (%1 KB - UP eDistrict Compliant)");
}
QString declaration()
{
    return QStringLiteral("घोषणा-पत्र (Declaration)");
}
QString preview_open_file()
{
    return QStringLiteral("फ़ाइल खोलें (Open)");
}
QString preview_open_folder()
{
    return QStringLiteral("फ़ोल्डर खोलें (Folder)");
}
QString preview_print()
{
    return QStringLiteral("प्रिंट करें (Print)");
}

// --- The settings window -------------------------------------------------------------------------

QString detect_scanners()
{
    return QStringLiteral("स्कैनर खोजें");
}
QString test_scanner()
{
    return QStringLiteral("जाँच करें");
}
QString first_setup_title()
{
    return QStringLiteral("पहली बार सेटअप");
}
QString settings_title()
{
    return QStringLiteral("सेटिंग्स");
}
QString first_setup_heading()
{
    return QStringLiteral("पहली बार सेटअप करें");
}
QString settings_heading()
{
    return QStringLiteral("सॉफ़्टवेयर सेटिंग्स");
}
QString output_folder_label()
{
    return QStringLiteral("घोषणा-पत्र सेव फ़ोल्डर");
}
QString signature_folder_label()
{
    return QStringLiteral("हस्ताक्षर सेव फ़ोल्डर");
}
QString date_style_label()
{
    return QStringLiteral("दिनांक स्टाइल");
}
QString scanner_program_label()
{
    return QStringLiteral("स्कैनर प्रोग्राम (NAPS2)");
}
QString scanner_type_label()
{
    return QStringLiteral("स्कैनर ड्राइवर (Scanner Type)");
}
QString dpi_label()
{
    return QStringLiteral("रिज़ॉल्यूशन (DPI)");
}
QString scanner_program_hint()
{
    // Refers to a button by the word choose() returns, written out here. Keep the two the same so
    // that the hint names something the operator can find.
    return QStringLiteral("स्कैनर प्रोग्राम नहीं मिला: 'चुनें' से NAPS2.Console चुनें");
}
QString choose()
{
    return QStringLiteral("चुनें");
}
QString choose_prefix()
{
    return QStringLiteral("चुनें: ");
}
QString chosen_scanner()
{
    return QStringLiteral("चुना हुआ स्कैनर");
}
QString profile_label()
{
    return QStringLiteral("प्रोफ़ाइल का नाम, वैकल्पिक (Profile Name)");
}
QString colour_mode()
{
    return QStringLiteral("रंग (Mode)");
}
QString settings_hint()
{
    // Walks through the scanner setup in order: detect, pick from the list, test. The quoted names
    // repeat detect_scanners() and test_scanner() as literals, so a renamed button needs the same
    // change here.
    return QStringLiteral("पहले 'स्कैनर खोजें' दबाएँ, फिर सूची से अपना प्रिंटर/स्कैनर चुनें और 'जाँच करें' दबाकर उसे जाँचें।");
}
QString open_config_file()
{
    return QStringLiteral("सेटिंग्स फ़ाइल खोलें (Open Config)");
}
QString open_config_folder()
{
    return QStringLiteral("फ़ोल्डर खोलें (Open Folder)");
}
QString reset_config()
{
    return QStringLiteral("सेटिंग्स रीसेट करें (Reset Config)");
}
QString save_settings()
{
    return QStringLiteral("सेटिंग्स सेव करें");
}
QString no_scanner_found_title()
{
    return QStringLiteral("स्कैनर नहीं मिला");
}
QString naps2_not_found_title()
{
    return QStringLiteral("NAPS2 नहीं मिला");
}
QString choose_naps2_path()
{
    return QStringLiteral("सही NAPS2.Console.exe पाथ चुनें:\n");
}
QString detecting()
{
    return QStringLiteral("खोज रहे हैं...");
}
QString detecting_wait()
{
    return QStringLiteral("स्कैनर खोजे जा रहे हैं, कृपया 5-10 सेकंड प्रतीक्षा करें...");
}
QString no_scanner_found()
{
    return QStringLiteral("कोई स्कैनर नहीं मिला");
}
QString no_scanner_found_advice()
{
    return QStringLiteral("कोई स्कैनर नहीं मिला। कृपया केबल व पावर जाँचें।");
}
QString scanner_found_one()
{
    // The count goes in front, which is why it starts with a space. This is the singular,
    // scanners_found() the plural, and no_scanner_found() is the wording for none: "1 स्कैनर
    // मिला", "3 स्कैनर मिले".
    return QStringLiteral(" स्कैनर मिला");
}
QString scanners_found()
{
    return QStringLiteral(" स्कैनर मिले");
}
QString detection_failed()
{
    return QStringLiteral("खोज विफल");
}
QString testing()
{
    return QStringLiteral("जाँच जारी है...");
}
QString testing_wait()
{
    return QStringLiteral("स्कैनर की जाँच की जा रही है, कृपया प्रतीक्षा करें...");
}
QString choose_naps2()
{
    return QStringLiteral("NAPS2.Console.exe चुनें");
}
QString choose_folder()
{
    return QStringLiteral("फ़ोल्डर चुनें");
}
QString choose_scanner_or_profile()
{
    return QStringLiteral("स्कैनर खोजकर चुनें, या पुराना प्रोफ़ाइल नाम (Profile) भरें।");
}
QString date_style_invalid_title()
{
    return QStringLiteral("दिनांक प्रारूप अमान्य");
}
QString date_style_invalid()
{
    // Ends in an empty line, leaving room for the exact reason underneath, such as one of the
    // date_style_* sentences.
    return QStringLiteral("कृपया सही दिनांक प्रारूप (date format) भरें, जैसे %d-%m-%Y।\n\n");
}
QString folder_invalid_title()
{
    return QStringLiteral("फ़ोल्डर अमान्य");
}
QString folders_must_differ()
{
    return QStringLiteral(
        "हस्ताक्षर सेव फ़ोल्डर और घोषणा-पत्र सेव फ़ोल्डर एक ही नहीं हो सकते। कृपया हस्ताक्षर के लिए अलग फ़ोल्डर चुनें।");
}

// --- The signature window ------------------------------------------------------------------------

QString signature_window_title()
{
    return QStringLiteral("हस्ताक्षर देखें");
}

QString no_scanner_chosen()
{
    return QStringLiteral("कोई स्कैनर नहीं चुना गया");
}

// --- The signature card --------------------------------------------------------------------------

QString choose_signature_title()
{
    return QStringLiteral("हस्ताक्षर इमेज चुनें");
}
QString signature_damaged()
{
    return QStringLiteral("हस्ताक्षर फ़ाइल ख़राब है");
}
QString signature_damaged_title()
{
    return QStringLiteral("हस्ताक्षर फ़ाइल ख़राब है (Damaged file)");
}
QString reading_signature()
{
    return QStringLiteral("हस्ताक्षर पढ़ा जा रहा है...");
}
QString signature_not_copied_status()
{
    return QStringLiteral("हस्ताक्षर फ़ाइल कॉपी नहीं हुई");
}
QString copy_failed_title()
{
    return QStringLiteral("कॉपी विफल");
}
QString signature_not_copied()
{
    return QStringLiteral("हस्ताक्षर फ़ाइल कॉपी नहीं हो पाई:\n");
}
QString signature_not_found_title()
{
    return QStringLiteral("हस्ताक्षर नहीं मिला");
}
QString signature_folder_empty()
{
    return QStringLiteral("हस्ताक्षर फ़ोल्डर में कोई इमेज नहीं मिली।");
}
QString signature_not_shown()
{
    return QStringLiteral("हस्ताक्षर नहीं दिख पाया:\n");
}
QString signature_load_problem()
{
    return QStringLiteral("हस्ताक्षर लोड करने में समस्या");
}
QString signature_loading()
{
    return QStringLiteral("हस्ताक्षर लोड हो रहा है...");
}
QStringList signature_file_filters()
{
    // Written the way Qt's file dialogs read name filters: a description, then the patterns in
    // brackets separated by spaces. The description may be translated, but the brackets and the
    // spaces between patterns have to stay.
    return {QStringLiteral("Image files (*.jpg *.jpeg *.png)"), QStringLiteral("All files (*.*)")};
}
QString chosen_file_unreadable(const QString& file, const QString& detail)
{
    // The path is part of the sentence passed to with_details(), so it is shown even when `detail`
    // is blank. Only the details line drops out then.
    return with_details(QStringLiteral("यह फ़ाइल इमेज के रूप में पढ़ी नहीं जा सकी (फ़ाइल ख़राब या अधूरी है), इसलिए "
                                       "हस्ताक्षर नहीं बनाया गया:\n") +
                            file,
                        detail);
}
QString signature_chosen(const QString& file)
{
    return QStringLiteral("हस्ताक्षर चुना गया: ") + file;
}
QString previous_signature(const QString& file)
{
    return QStringLiteral("पिछली बार का हस्ताक्षर (Previous): ") + file;
}

// --- Scanning ------------------------------------------------------------------------------------

QString choose_scanner_title()
{
    return QStringLiteral("स्कैनर चुनें");
}
QString choose_scanner_in_settings()
{
    return QStringLiteral("सेटिंग्स (Settings) में जाकर स्कैनर खोजें और चुनें।");
}
QString scanning_signature()
{
    return QStringLiteral("हस्ताक्षर स्कैन हो रहा है...");
}
QString scan_cancelled()
{
    // For a scan that has already ended. scan_cancelling() is for the time between the request and
    // that end.
    return QStringLiteral("स्कैन रद्द किया गया");
}
QString scan_cancelling()
{
    return QStringLiteral("स्कैन रद्द किया जा रहा है...");
}
QString scan_failed_status()
{
    return QStringLiteral("स्कैन विफल");
}
QString scan_failed_title()
{
    return QStringLiteral("स्कैन नहीं हो पाया");
}
QString scanner_not_started()
{
    return QStringLiteral("स्कैनर प्रोग्राम (NAPS2) शुरू नहीं हो पाया। सेटिंग्स (Settings) में उसका पाथ जाँचें।");
}
QString scanner_no_answer()
{
    return QStringLiteral("स्कैनर ने समय पर उत्तर नहीं दिया। कृपया स्कैनर जाँचें।");
}
QString scanner_failed()
{
    return QStringLiteral(
        "स्कैनर प्रोग्राम ने स्कैन नहीं किया। स्कैनर चालू है, केबल जुड़ी है और कागज़ ठीक लगा है, यह जाँचें, फिर दोबारा स्कैन करें।");
}
QString scan_no_new_file()
{
    // For a scan that finished without leaving a new file. When a file is there but empty or
    // damaged, scan_unusable() applies and names it.
    return QStringLiteral("स्कैन पूरा हुआ, लेकिन हस्ताक्षर की नई फ़ाइल नहीं मिली।");
}
QString choose_naps2_first()
{
    return QStringLiteral("पहले सही NAPS2.Console.exe पाथ चुनें।");
}
QString detect_scanner_first()
{
    return QStringLiteral("पहले स्कैनर खोजकर चुनें।");
}
QString scanner_timeout_status()
{
    return QStringLiteral("स्कैनर टाइमआउट");
}
QString test_scanner_no_answer()
{
    return QStringLiteral("स्कैनर ने समय पर उत्तर नहीं दिया।");
}
QString test_failed_status()
{
    return QStringLiteral("जाँच विफल");
}
QString test_scan_succeeded()
{
    return QStringLiteral("टेस्ट स्कैन सफल (Test scan)");
}
QString scanner_works()
{
    // Says that the scanned page is open in another window, so it is true only when shown together
    // with that window.
    return QStringLiteral("स्कैनर ठीक काम कर रहा है। स्कैन किया गया पेज अलग विंडो में दिख रहा है।");
}
QString test_scan_no_image()
{
    return QStringLiteral("कमांड पूरी हुई, लेकिन आउटपुट इमेज नहीं मिली।");
}
QString listing_failed()
{
    return QStringLiteral("स्कैनर की सूची नहीं मिल पाई। स्कैनर प्रोग्राम (NAPS2) का पाथ जाँचें, फिर दोबारा खोजें।");
}
QString scanner_program_not_at(const QString& path)
{
    // Takes the setting's name from scanner_program_label(), so the message keeps pointing to the
    // right row when that label changes. The quotes around it come from the neighbouring pieces.
    return QStringLiteral("स्कैनर प्रोग्राम (NAPS2) इस पाथ पर नहीं मिला:\n") + path +
           QStringLiteral("\n\nसेटिंग्स (Settings) में '") + scanner_program_label() +
           QStringLiteral("' का सही पाथ चुनें।");
}
QString scanner_program_missing(const QString& path)
{
    return QStringLiteral("NAPS2.Console.exe नहीं मिला: ") + path;
}
QString scan_unusable(const QString& file)
{
    return QStringLiteral("स्कैन पूरा हुआ, लेकिन स्कैन की फ़ाइल खाली या ख़राब है। कृपया दोबारा स्कैन करें।\nफ़ाइल (File): ") +
           file;
}
QString scan_for_earlier_form(const QString& file)
{
    // Tells the operator that a finished scan was left unused because it was started for an
    // earlier form. The file is named so that it can still be found.
    return QStringLiteral("स्कैन पुराने फ़ॉर्म का था, इस्तेमाल नहीं हुआ: ") + file;
}
QString signature_ready(const QString& file)
{
    return QStringLiteral("हस्ताक्षर तैयार: ") + file;
}

// --- Settings as the program keeps them ----------------------------------------------------------

QString folder_not_made_title()
{
    return QStringLiteral("फ़ोल्डर नहीं बन पाया");
}
QString settings_not_saved_status()
{
    return QStringLiteral("सेटिंग्स सेव नहीं हो पाईं");
}
QString settings_not_saved_title()
{
    return QStringLiteral("सेटिंग्स सेव नहीं हुईं (Settings not saved)");
}
QString settings_not_saved()
{
    // Promises that the earlier settings are still intact in the file. Use it only where a failed
    // write leaves settings.json as it was.
    return QStringLiteral("सेटिंग्स (settings.json) सेव नहीं हो पाईं; फ़ाइल में पिछली सेटिंग्स सुरक्षित हैं।\n");
}
QString settings_saved()
{
    return QStringLiteral("सेटिंग्स सेव हो गईं");
}
QString reset_settings_title()
{
    return QStringLiteral("सेटिंग्स रीसेट");
}
QString reset_settings_question()
{
    return QStringLiteral("क्या आप सभी सेटिंग्स को डिफ़ॉल्ट पर रीसेट करना चाहते हैं?");
}
QString settings_were_reset()
{
    return QStringLiteral("सेटिंग्स रीसेट हो गईं");
}
QString folder_not_made(const QString& folder, const QString& detail)
{
    // This sentence ends in a line break and with_details() begins its label with another, so the
    // details come after an empty line.
    return with_details(QStringLiteral("यह फ़ोल्डर नहीं बन पाया:\n") + folder +
                            QStringLiteral("\n\nकृपया अनुमतियाँ जाँचें या दूसरा फ़ोल्डर चुनें।\n"),
                        detail);
}
QString save_path(const QString& folder)
{
    return QStringLiteral("सेव फ़ोल्डर (Save): ") + folder;
}
QString example(const QString& date)
{
    return QStringLiteral("उदाहरण: ") + date;
}

// --- Generation and printing ---------------------------------------------------------------------

QString not_made_signature()
{
    // The not_made_* phrases name the step that failed, with no full stop, so that
    // not_made_because() can put them after its colon: "घोषणा-पत्र नहीं बना: ब्राउज़र रेंडर नहीं
    // कर पाया (Browser)". They are kept short to fit a status line.
    return QStringLiteral("हस्ताक्षर की समस्या (Signature)");
}
QString not_made_template()
{
    return QStringLiteral("टेम्पलेट नहीं मिला (Template)");
}
QString not_made_page()
{
    return QStringLiteral("पेज फ़ाइल नहीं बनी (Page)");
}
QString not_made_browser()
{
    return QStringLiteral("ब्राउज़र रेंडर नहीं कर पाया (Browser)");
}
QString not_made_image()
{
    return QStringLiteral("इमेज नहीं बन पाई (Image)");
}
QString not_made_file()
{
    return QStringLiteral("फ़ाइल सेव नहीं हुई (File)");
}
QString not_made_folder()
{
    return QStringLiteral("फ़ोल्डर में सेव नहीं हो सकता (Folder)");
}
QString not_made_temp()
{
    return QStringLiteral("अस्थायी फ़ोल्डर की समस्या (Temp folder)");
}
QString print_timed_out()
{
    return QStringLiteral(
        "प्रिंट नहीं हो पाया: प्रिंट प्रोग्राम ने समय पर उत्तर नहीं दिया (timeout)।\nप्रिंटर चालू और जुड़ा है, यह जाँचें, फिर "
        "दोबारा प्रिंट करें।");
}
QString print_system_refused()
{
    // Says that Windows itself did not send the file, and gives no code. print_refused() is for a
    // print program that ran and turned the file down, and print_program_not_started() for one
    // that never ran.
    return QStringLiteral("Windows ने फ़ाइल प्रिंट के लिए नहीं भेजी। प्रिंटर चालू, जुड़ा और डिफ़ॉल्ट चुना है, यह जाँचें।");
}
QString printing()
{
    return QStringLiteral("प्रिंट के लिए भेजा जा रहा है...");
}
QString print_sent()
{
    return QStringLiteral("प्रिंट कमांड भेजी गई");
}
QString print_not_sent()
{
    return QStringLiteral("प्रिंट नहीं हुआ");
}
QString preparing_declaration()
{
    return QStringLiteral("घोषणा-पत्र तैयार किया जा रहा है...");
}
QString save_cancelled()
{
    return QStringLiteral("सेव रद्द किया गया");
}
QString generation_stopped()
{
    return QStringLiteral("रद्द किया गया (Stopped)");
}
QString signature_missing_status()
{
    return QStringLiteral("हस्ताक्षर गायब");
}
QString signature_missing_title()
{
    // The same words as signature_not_found_title(), held separately, so a change to one leaves
    // the other as it was.
    return QStringLiteral("हस्ताक्षर नहीं मिला");
}
QString signature_missing()
{
    return QStringLiteral("हस्ताक्षर जोड़ना चालू है, लेकिन कोई इमेज नहीं मिली। पहले स्कैन करें या फ़ाइल चुनें।");
}
QString signature_off()
{
    return QStringLiteral("हस्ताक्षर जोड़ना बंद है");
}
QString previous_signature_title()
{
    return QStringLiteral("पिछला हस्ताक्षर (Previous signature)");
}
QString no_ink_title()
{
    return QStringLiteral("हस्ताक्षर में लिखावट नहीं (No ink)");
}
QString no_ink_status()
{
    return QStringLiteral("हस्ताक्षर में लिखावट नहीं मिली");
}
QString history_not_saved_title()
{
    return QStringLiteral("इतिहास सेव नहीं हुआ (History not saved)");
}
QString history_not_saved()
{
    // Opens by saying that the declaration was saved, so it may be shown only after the file is
    // written and just the history entry has failed.
    return QStringLiteral("घोषणा-पत्र सेव हो गया, लेकिन इतिहास (history.json) में दर्ज नहीं हो पाया:\n");
}
QString choose_output_folder()
{
    return QStringLiteral("घोषणा-पत्र सेव करने के लिए फ़ोल्डर चुनें");
}
QString generating_button()
{
    return QStringLiteral("घोषणा-पत्र बनाया जा रहा है...");
}
QString waiting_for_scan_button()
{
    return QStringLiteral("स्कैन पूरा होने की प्रतीक्षा...");
}
QString cancel()
{
    return QStringLiteral("रद्द करें (Cancel)");
}
QString not_made_because(const QString& step)
{
    return QStringLiteral("घोषणा-पत्र नहीं बना: ") + step;
}
QString print_file_gone(const QString& path)
{
    return QStringLiteral("फ़ाइल नहीं मिली (File not found): %1").arg(path);
}
QString print_program_not_started(const QString& program)
{
    return QStringLiteral("प्रिंट प्रोग्राम शुरू नहीं हुआ: %1").arg(program);
}
QString print_refused(int code)
{
    // Shows the program's code in decimal beside the advice: 2 reads as "(code 2)". The number
    // helps whoever is called in, the advice is for the operator.
    return QStringLiteral("प्रिंट प्रोग्राम ने फ़ाइल नहीं ली (code %1)। प्रिंटर चालू, जुड़ा और डिफ़ॉल्ट चुना है, यह जाँचें।")
        .arg(code);
}
QString signature_file_damaged(const QString& file)
{
    return QStringLiteral("हस्ताक्षर जोड़ना चालू है, लेकिन हस्ताक्षर की फ़ाइल पढ़ी नहीं जा सकी (ख़राब या अधूरी है):\n") +
           file + QStringLiteral("\n\nनया हस्ताक्षर स्कैन करें या दूसरी फ़ाइल चुनें।");
}
QString previous_signature_question(const QString& file)
{
    // Spells out what both answers lead to, using the words yes() and no() begin with. If those
    // labels change, this question, no_ink_question() and already_saved_question() have to change
    // with them.
    return QStringLiteral("पिछली बार का हस्ताक्षर लगा है:\n") + file +
           QStringLiteral(
               "\n\nक्या यह इसी आवेदक का हस्ताक्षर है? 'हाँ' पर यही हस्ताक्षर लगेगा; 'नहीं' पर नया हस्ताक्षर स्कैन करें या "
               "फ़ाइल चुनें।");
}
QString no_ink_question(const QString& file)
{
    // Yes goes on with an empty place where the signature would be, no sends the operator back to
    // scan or choose a file. The caller's handling of the two answers has to match this text.
    return QStringLiteral("हस्ताक्षर में कोई लिखावट नहीं मिली:\n") + file +
           QStringLiteral(
               "\n\nक्या फिर भी घोषणा-पत्र बनाएँ? 'हाँ' पर हस्ताक्षर की जगह खाली दिखेगी; 'नहीं' पर नया हस्ताक्षर स्कैन "
               "करें या फ़ाइल चुनें।");
}
QString saved_kb(qint64 bytes)
{
    // Whole-number division by 1024 rounds down: 50,000 bytes show as 48 KB, and a file under
    // 1,024 bytes as 0 KB.
    return QStringLiteral("सेव हुआ: %1 KB").arg(bytes / 1024);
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

// --- Generation progress -------------------------------------------------------------------------

QString rendering()
{
    return QStringLiteral("ब्राउज़र द्वारा घोषणा-पत्र रेंडर हो रहा है...");
}
QString signature_added(const QString& file)
{
    return QStringLiteral("हस्ताक्षर शामिल: ") + file;
}

// --- Starting ------------------------------------------------------------------------------------

QString yes()
{
    return QStringLiteral("हाँ (Yes)");
}
QString no()
{
    return QStringLiteral("नहीं (No)");
}
QString already_running_title()
{
    return QStringLiteral("Tulvex पहले से खुला है (Already running)");
}
QString already_running()
{
    return QStringLiteral(
        "Tulvex का एक प्रोग्राम पहले से चल रहा है; उसी की विंडो सामने लाई जा रही है।\nएक ही फ़ोल्डर पर दो प्रोग्राम एक "
        "साथ नहीं चलाए जाते।");
}

// --- Browser -------------------------------------------------------------------------------------

QString browser_failed_with_advice()
{
    // Supplies the full stop and space that browser_failed() leaves off, then adds the advice,
    // making two complete sentences.
    return browser_failed() + QStringLiteral("। ") + browser_failed_advice();
}

// --- The live letter -----------------------------------------------------------------------------

QString live_letter()
{
    return QStringLiteral("घोषणा-पत्र की झलक (Live letter)");
}
QString show_live_letter()
{
    return QStringLiteral("लिखते समय घोषणा-पत्र की झलक दिखाएँ (Live letter)");
}
QString live_letter_needs_ready_browser()
{
    // Gives the setting by its key, keep_browser_ready, so it can be found in the settings file.
    // Rename the key and this text has to follow.
    return QStringLiteral("ब्राउज़र तैयार रखना (keep_browser_ready) बंद है, इसलिए झलक नहीं बनती");
}
QString open_letter_large()
{
    return QStringLiteral("बड़ा करके देखें (Open large)");
}
QString letter_as_it_will_be()
{
    return QStringLiteral("घोषणा-पत्र ऐसा बनेगा। बड़ा देखने के लिए चित्र पर क्लिक करें।");
}
QString letter_appears_here()
{
    return QStringLiteral("फ़ॉर्म भरते ही घोषणा-पत्र यहाँ दिखेगा।");
}
QString letter_older()
{
    // The full line, which also says that a new picture is on its way. older_mark() is the short
    // form of the same notice, without that promise.
    return QStringLiteral("पुरानी झलक (Older): फ़ॉर्म बदला है, नई झलक बन रही है...");
}
QString older_mark()
{
    return QStringLiteral("पुरानी झलक (Older)");
}
QString letter_signature_to_come()
{
    return QStringLiteral("हस्ताक्षर अभी नहीं लगा (Signature to come): झलक बिना हस्ताक्षर की है।");
}
QString whole_page()
{
    // In Qt button and menu text the & makes the next letter the shortcut, here Alt+W.
    // whole_page_hint() names that key in words, so moving the & means changing the hint as well.
    return QStringLiteral("पूरा पन्ना (&Whole page)");
}
QString whole_page_hint()
{
    return QStringLiteral(
        "लिखते समय पत्र का वह भाग दिखता है जिसमें भरा हुआ शब्द है; पूरा पन्ना देखने के लिए दबाएँ (Alt+W)।");
}
QString letter_large_title()
{
    return QStringLiteral("घोषणा-पत्र की झलक, बड़ी (Live letter, large)");
}
QString already_saved_title()
{
    return QStringLiteral("पहले ही सेव हुआ (Already saved)");
}
QString already_saved_status()
{
    return QStringLiteral("यही घोषणा-पत्र पहले ही सेव हुआ है");
}
QString already_saved_question(const QString& file)
{
    // Names the file already saved, then says what a second copy brings: a new file and a new
    // history record. On no nothing may change, so the question has to come before anything is
    // written.
    return QStringLiteral("यही घोषणा-पत्र अभी-अभी सेव हुआ है:\n") + file +
           QStringLiteral(
               "\n\nक्या इसकी एक और प्रति बनाएँ? 'हाँ' पर नई फ़ाइल और इतिहास में नया रिकॉर्ड बनेगा; 'नहीं' पर कुछ नहीं "
               "बदलेगा।");
}

// --- The letter's page, sealed -------------------------------------------------------------------

QString template_changed_refused()
{
    return QStringLiteral(
        "इस पत्र (letter kind) का टेम्पलेट (template.html) बदला गया है और अब जाँच में पास नहीं होता, इसलिए घोषणा-पत्र "
        "नहीं "
        "बनाया गया। पत्र ठीक कराएँ या कोई दूसरा पत्र चुनें।");
}
QString value_hidden_title()
{
    return QStringLiteral("भरा हुआ विवरण नहीं दिखता (Value hidden)");
}
QString value_hidden(const QString& field)
{
    // Writes the quotes by hand, the closing one at the start of the next piece. The result is the
    // same as quoted(field) followed by the sentence. `field` is the name the operator knows,
    // since it is the only clue to which entry is hidden.
    return QStringLiteral("'") + field +
           QStringLiteral(
               "' में भरा हुआ विवरण घोषणा-पत्र में वैसा नहीं दिखता जैसा भरा गया है: यह पत्र (letter kind) उसे "
               "छिपाता, छोटा करता, ढकता या बदलता है। इसलिए घोषणा-पत्र नहीं बनाया गया। पत्र ठीक कराएँ या कोई "
               "दूसरा पत्र चुनें।");
}
QString unsealable()
{
    // Limits the refusal to letters the user has added and says that those supplied with the
    // program keep working, so it must not be shown for a supplied letter.
    return QStringLiteral(
        "इस कंप्यूटर का ब्राउज़र (Browser) अपने जोड़े गए पत्र (letter kind) का पेज सुरक्षित ढंग से नहीं खोल सकता, इसलिए यह "
        "घोषणा-पत्र नहीं बनाया गया। प्रोग्राम के साथ आए पत्र बनते रहेंगे। Edge, Chrome या Chromium का नया संस्करण लगाएँ।");
}
QString browser_line(const QString& browser)
{
    return QStringLiteral("ब्राउज़र (Browser): ") + browser;
}
QString no_browser_line()
{
    // Begins with the same label as browser_line(), so either can fill the same line, depending on
    // whether a browser was found.
    return QStringLiteral(
        "ब्राउज़र (Browser): कोई नहीं मिला। Edge, Chrome या Chromium लगाएँ (Linux पर "
        "chromium-headless-shell सबसे हल्का है)।");
}
QString sandbox_off_root()
{
    // The cause here is the account the program runs under. sandbox_off_no_namespaces() gives the
    // other cause, a system that does not allow user namespaces; the two need different remedies.
    return QStringLiteral("ब्राउज़र अपने सुरक्षा घेरे (Sandbox) के बिना चलता है: प्रोग्राम root खाते से चल रहा है।");
}
QString sandbox_off_no_namespaces()
{
    return QStringLiteral(
        "ब्राउज़र अपने सुरक्षा घेरे (Sandbox) के बिना चलता है: यह सिस्टम user namespaces की अनुमति नहीं देता।");
}
QString settings_set_aside_title()
{
    return QStringLiteral("सेटिंग्स फ़ाइल ख़राब थी (Settings)");
}
QString settings_set_aside(const QString& file)
{
    // Says that the damaged file was moved aside and new settings begun, so it fits only after
    // both are done. `file` is where the old one now lies.
    return QStringLiteral(
               "सेटिंग्स फ़ाइल (settings.json) ख़राब थी, इसलिए उसे अलग रखकर नई सेटिंग्स से शुरू किया गया है। पुरानी "
               "फ़ाइल यहाँ है:\n") +
           file;
}

// --- Uploads: documents, the applicant's photograph and signature --------------------------------
QString upload_document()
{
    return QStringLiteral("दस्तावेज़ (Document)");
}
QString upload_photo()
{
    return QStringLiteral("फ़ोटो (Photo)");
}
QString upload_signature()
{
    // Reuses signature(), so the upload purpose and the signature section of the main window carry
    // the same name.
    return signature();
}
QString standard_preset()
{
    return QStringLiteral("सामान्य (Standard)");
}
QString upload_not_made()
{
    return QStringLiteral("अपलोड फ़ाइल नहीं बनी (Upload not made)");
}
QString upload_unreadable()
{
    // For a file that could not be opened at all, hence the advice to check the path. The messages
    // that follow are for files that opened but whose content does not serve.
    return QStringLiteral("यह फ़ाइल खोली नहीं जा सकी। फ़ाइल का पाथ जाँचें।");
}
QString upload_not_a_picture()
{
    return QStringLiteral("यह फ़ाइल कोई तस्वीर नहीं है। पन्ने या फ़ोटो की JPEG या PNG तस्वीर चुनें।");
}
QString upload_pdf_given()
{
    // A PDF is also not a picture, so test for it before falling back to upload_not_a_picture().
    // This text tells the operator why a document that looks right was turned down.
    return QStringLiteral("यह PDF फ़ाइल है, तस्वीर नहीं। पन्ने का फ़ोटो या स्कैन (JPEG, PNG) चुनें।");
}
QString upload_damaged()
{
    return QStringLiteral("तस्वीर की फ़ाइल ख़राब है या अधूरी है। फ़ोटो दोबारा लें या फ़ाइल दोबारा कॉपी करें।");
}
QString upload_too_large(qint64 megapixels)
{
    // `megapixels` is the limit, not the size of the picture given: the sentence says "more than
    // %1", so 50 reads as more than 50 megapixels.
    return QStringLiteral("तस्वीर बहुत बड़ी है (%1 मेगापिक्सेल से ज़्यादा)। कैमरे की सामान्य सेटिंग्स में फ़ोटो लें।")
        .arg(megapixels);
}
QString upload_too_small()
{
    return QStringLiteral("तस्वीर बहुत छोटी है: इससे पढ़ने लायक फ़ाइल नहीं बन सकती। बड़ी तस्वीर या स्कैन चुनें।");
}
QString upload_no_ink()
{
    return QStringLiteral("इस तस्वीर में हस्ताक्षर नहीं मिला। सफ़ेद कागज़ पर किया हस्ताक्षर स्कैन करें।");
}
QString upload_over_limit(qint64 kb)
{
    // The pieces are joined into one literal before arg() runs, so %1 is filled wherever it
    // stands. With 100 it says the page cannot be made readable within 100 KB, and suggests
    // splitting it or checking the limit.
    return QStringLiteral(
               "यह %1 KB के अंदर पढ़ने लायक नहीं बन सकता। पन्ने को दो हिस्सों में स्कैन करें, या पोर्टल की सीमा "
               "(limit) सेटिंग्स में जाँचें।")
        .arg(kb);
}
QString upload_photo_out_of_bounds(qint64 min_kb, qint64 max_kb)
{
    // A photograph has a lower limit as well as an upper one, so both are named. The calls fill %1
    // and then %2, which fixes the order: 20 and 50 read as between 20 and 50 KB.
    return QStringLiteral("फ़ोटो %1 से %2 KB के बीच नहीं बन सकी। सेटिंग्स में फ़ोटो का नाप और सीमा जाँचें।")
        .arg(min_kb)
        .arg(max_kb);
}
QString upload_no_pages()
{
    return QStringLiteral("कोई तस्वीर नहीं दी गई। पहले पन्ने या फ़ोटो जोड़ें।");
}
QString upload_output_is_signature_folder(const QString& folder)
{
    // Same rule as output_is_signature_folder(), worded for an upload: a file saved there could be
    // taken for the next applicant's signature.
    return QStringLiteral(
               "सेव फ़ोल्डर हस्ताक्षर सेव फ़ोल्डर है: वहाँ यह फ़ाइल अगले आवेदक का हस्ताक्षर समझी जा सकती है। "
               "दूसरा फ़ोल्डर चुनें।\nफ़ोल्डर (Folder): ") +
           folder;
}
QString upload_not_written()
{
    return QStringLiteral("फ़ाइल इस फ़ोल्डर में सेव नहीं हो सकी:\n");
}
QString upload_stopped()
{
    return QStringLiteral("रोक दिया गया (Stopped)।");
}
QString upload_page(qsizetype number)
{
    // A prefix for a message about one page, ending in a colon and a space. The number is shown as
    // given, so a page index counted from 0 needs 1 added first: index 0 is passed as 1 and reads
    // "पन्ना 1: ".
    return QStringLiteral("पन्ना %1: ").arg(number);
}

}  // namespace tulvex::words
