/*
 * Supplies the fixed words that amounts, relations and name handling are built from or matched
 * against. The number and place words carry no blanks of their own, because amount_in_words joins
 * them with single ones. The functions ending in _alternatives return bare pattern fragments
 * separated by "|", which need a group around them when put into a larger expression.
 */
#include "form/letter_words.h"

#include <array>

namespace tulvex::form::letter_words {

namespace {

// The index is the number itself, so order is everything: nine words to a row, the third row
// starting at 18, and index 25 giving "पच्चीस". A word left out would shift all that follow and
// leave a null pointer at the end.
constexpr std::array<const char16_t*, 100> kBelowHundred{
    u"शून्य",     u"एक",      u"दो",     u"तीन",     u"चार",    u"पाँच",     u"छह",     u"सात",    u"आठ",
    u"नौ",      u"दस",      u"ग्यारह",  u"बारह",    u"तेरह",    u"चौदह",    u"पंद्रह",   u"सोलह",   u"सत्रह",
    u"अठारह",   u"उन्नीस",   u"बीस",    u"इक्कीस",   u"बाईस",   u"तेईस",     u"चौबीस",  u"पच्चीस",  u"छब्बीस",
    u"सत्ताईस",  u"अट्ठाईस",  u"उनतीस",  u"तीस",     u"इकतीस",  u"बत्तीस",   u"तैंतीस",   u"चौंतीस",  u"पैंतीस",
    u"छत्तीस",   u"सैंतीस",    u"अड़तीस",  u"उनतालीस", u"चालीस",  u"इकतालीस", u"बयालीस", u"तैंतालीस", u"चौवालीस",
    u"पैंतालीस",  u"छियालीस", u"सैंतालीस", u"अड़तालीस", u"उनचास",  u"पचास",    u"इक्यावन", u"बावन",   u"तिरेपन",
    u"चौवन",    u"पचपन",    u"छप्पन",   u"सत्तावन",  u"अट्ठावन", u"उनसठ",    u"साठ",    u"इकसठ",   u"बासठ",
    u"तिरसठ",   u"चौंसठ",    u"पैंसठ",    u"छियासठ",  u"सड़सठ",   u"अड़सठ",    u"उनहत्तर", u"सत्तर",   u"इकहत्तर",
    u"बहत्तर",   u"तिहत्तर",  u"चौहत्तर", u"पचहत्तर",  u"छिहत्तर", u"सतहत्तर",  u"अठहत्तर", u"उन्यासी", u"अस्सी",
    u"इक्यासी",  u"बयासी",   u"तिरासी", u"चौरासी",  u"पचासी",  u"छियासी",  u"सत्तासी", u"अट्ठासी", u"नवासी",
    u"नब्बे",     u"इक्यानबे",  u"बानबे",   u"तिरानबे",  u"चौरानबे", u"पंचानबे",   u"छियानबे", u"सत्तानबे", u"अट्ठानबे",
    u"निन्यानबे",
};

}  // namespace

QString below_hundred(std::int64_t number)
{
    // The index is not checked, so callers must keep the number from 0 to 99.
    return QString::fromUtf16(kBelowHundred[static_cast<std::size_t>(number)]);
}

QString crore()
{
    return QStringLiteral("करोड़");
}
QString lakh()
{
    return QStringLiteral("लाख");
}
QString thousand()
{
    return QStringLiteral("हज़ार");
}
QString hundred()
{
    return QStringLiteral("सौ");
}
QString rupees()
{
    return QStringLiteral("रुपये");
}
QString one_rupee()
{
    return QStringLiteral("एक रुपया");
}

// This word is also the beginning of the daughter's, so relations have to be compared whole, never
// by prefix.
QString son()
{
    return QStringLiteral("पुत्र");
}
QString daughter()
{
    return QStringLiteral("पुत्री");
}
QString wife()
{
    return QStringLiteral("पत्नी");
}

QStringList rupee_signs()
{
    // The dots belong to the signs: parse_amount compares them literally and cuts off exactly that
    // length.
    return {QStringLiteral("₹"), QStringLiteral("रु."), QStringLiteral("Rs.")};
}

QString honorific_alternatives()
{
    // The first alternative that matches wins, so "श्रीमान" must precede "श्री", its own
    // beginning.
    return QStringLiteral("श्रीमान|श्री|shriman|shree|shri|sri|mr");
}
QString woman_honorific_alternatives()
{
    // "श्री" also begins "श्रीमती", and "mr" begins "mrs", so a pattern must try these first or
    // require the word to end after the match.
    return QStringLiteral("श्रीमती|श्रीमति|सुश्री|कुमारी|कु|shrimati|kumari|smt|mrs|miss|ms|km");
}
QString doctor_alternatives()
{
    return QStringLiteral("डॉक्टर|डाॅ|डॉ|डा|doctor|dr");
}
QString late_alternatives()
{
    // The full word precedes its short form, which would otherwise match first and leave "र्गीय"
    // behind.
    return QStringLiteral("स्वर्गीय|स्व|late");
}
QString first_person_alternatives()
{
    return QStringLiteral("मैं|मै");
}
QString late_short()
{
    return QStringLiteral("स्व");
}
QString late_short_mark()
{
    return QStringLiteral("स्व.");
}
QString doctor_mark()
{
    return QStringLiteral("डॉ.");
}
QString shri()
{
    return QStringLiteral("श्री");
}
QString closing_marks()
{
    return QStringLiteral(",।॥");
}

QString long_words()
{
    return QStringLiteral("क्षेत्रपाल मुहम्मदाबाद गोहना श्रीनगर खैराबाद");
}

Customer long_customer()
{
    // Filled by position, so the order must follow Customer's members; the last, empty text is the
    // date.
    return {QStringLiteral("श्रीमती राजकुमारी विश्वकर्मा चौरसिया"),
            QStringLiteral("स्वर्गीय श्री रामप्रकाश नारायण विश्वकर्मा"),
            QStringLiteral("108"),
            QStringLiteral("कृषि एवं पशुपालन तथा दुग्ध व्यवसाय"),
            QStringLiteral("मकान संख्या 1234, मोहल्ला पुरानी बाज़ार, ग्राम क्षेत्रपाल, पोस्ट मुहम्मदाबाद गोहना, तहसील "
                           "सदर, ज़िला प्रयागराज"),
            QStringLiteral("मुहम्मदाबाद गोहना, प्रयागराज"),
            QString()};
}

}  // namespace tulvex::form::letter_words
