// The operator's words: Letter kinds and the letter's sealed page.

#include "words/words.h"

namespace tulvex::words {

// --- The letter kinds --------------------------------------------------------------------------

QString general_title()
{
    return QStringLiteral("सामान्य स्व-घोषणा (General declaration)");
}
// The reasons from here to kind_page() are clauses without a full stop, so they can stand after
// the colon of kind_unusable() or kind_unusable_in_list().
QString kind_folder_name()
{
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
    return QStringLiteral("letter.json में ग़लती है");
}
QString kind_template()
{
    return QStringLiteral("template.html पत्र के विवरण से मेल नहीं खाती");
}
// Lists what makes a template more than a plain document: scripts, frames, outside addresses and
// refreshes. A rule added to the page check needs a word here, or the operator cannot tell what to
// remove.
QString kind_page()
{
    return QStringLiteral(
        "template.html का पेज केवल दस्तावेज़ नहीं है (script, frame, बाहर का पता या refresh नहीं चलता)");
}
// Sits between a title and a reason on one list line, so the spaces around the dash and after the
// colon belong to it.
QString kind_unusable_in_list()
{
    return QStringLiteral(" — उपयोग नहीं हो सकता: ");
}
QString kind_unusable_title()
{
    return QStringLiteral("पत्र उपयोग नहीं हो सकता (Letter kind)");
}
// Title and reason are appended, not filled in with arg(), so a percent sign in either stays as it
// is.
QString kind_unusable(const QString& title, const QString& why)
{
    return QStringLiteral("यह पत्र (letter kind) उपयोग नहीं हो सकता: ") + title +
           QStringLiteral("\n\nविवरण (Details): ") + why;
}

// --- The letter's page, sealed -------------------------------------------------------------------

QString template_changed_refused()
{
    // Neighbouring literals are joined with nothing between them, so each piece must carry its own
    // space at the break or two words run together.
    return QStringLiteral(
        "इस पत्र (letter kind) का टेम्पलेट (template.html) बदला गया है और अब जाँच में पास नहीं होता, इसलिए घोषणा-पत्र "
        "नहीं "
        "बनाया गया। पत्र ठीक कराएँ या कोई दूसरा पत्र चुनें।");
}
// The browser did deliver a picture but it is blank, so the letter is withheld and not saved as an
// empty page.
QString picture_unusable()
{
    return QStringLiteral(
        "ब्राउज़र से मिले घोषणा-पत्र के चित्र (screenshot) में कुछ नहीं है, इसलिए घोषणा-पत्र नहीं बना। दोबारा "
        "जनरेट करें; फिर भी न बने तो कंप्यूटर दोबारा चालू करके देखें।");
}
QString not_encoded()
{
    return QStringLiteral("घोषणा-पत्र का चित्र JPEG में नहीं बदला जा सका। दोबारा जनरेट करें।");
}
QString value_hidden_title()
{
    return QStringLiteral("भरा हुआ विवरण नहीं दिखता (Value hidden)");
}
// The letter is refused because what it shows would differ from what was entered. The field is
// named first so the operator knows which entry the letter kind hides, shortens, covers or alters.
QString value_hidden(const QString& field)
{
    return QStringLiteral("'") + field +
           QStringLiteral(
               "' में भरा हुआ विवरण घोषणा-पत्र में वैसा नहीं दिखता जैसा भरा गया है: यह पत्र (letter kind) उसे "
               "छिपाता, छोटा करता, ढकता या बदलता है। इसलिए घोषणा-पत्र नहीं बनाया गया। पत्र ठीक कराएँ या कोई "
               "दूसरा पत्र चुनें।");
}
// Applies to letter kinds that were added to the program; those that came with it can still be
// made. The cure named is therefore a newer browser, not a change to the letter.
QString unsealable()
{
    return QStringLiteral(
        "इस कंप्यूटर का ब्राउज़र (Browser) अपने जोड़े गए पत्र (letter kind) का पेज सुरक्षित ढंग से नहीं खोल सकता, इसलिए यह "
        "घोषणा-पत्र नहीं बनाया गया। प्रोग्राम के साथ आए पत्र बनते रहेंगे। Edge, Chrome या Chromium का नया संस्करण लगाएँ।");
}
QString browser_line(const QString& browser)
{
    return QStringLiteral("ब्राउज़र (Browser): ") + browser;
}
// Repeats the opening words of browser_line(), so the line looks alike whether or not a browser
// was found; change both together.
QString no_browser_line()
{
    return QStringLiteral(
        "ब्राउज़र (Browser): कोई नहीं मिला। Edge, Chrome या Chromium लगाएँ (Linux पर "
        "chromium-headless-shell सबसे हल्का है)।");
}
// One of two causes for running without the sandbox. This one goes away by using another account,
// whereas sandbox_off_no_namespaces() depends on what the system permits.
QString sandbox_off_root()
{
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
// The damaged file is kept under another path, not deleted, and that path comes last so the old
// values can still be looked up.
QString settings_set_aside(const QString& file)
{
    return QStringLiteral(
               "सेटिंग्स फ़ाइल (settings.json) ख़राब थी, इसलिए उसे अलग रखकर नई सेटिंग्स से शुरू किया गया है। पुरानी "
               "फ़ाइल यहाँ है:\n") +
           file;
}

}  // namespace tulvex::words
