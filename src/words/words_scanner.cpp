// The operator's words: Scanning.

#include "words/words.h"

namespace tulvex::words {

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
    return QStringLiteral("स्कैन रद्द किया गया");
}
// Shown while the cancel is still under way; scan_cancelled() is for when it has finished.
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
// A scan that ends normally is not enough: a new file must also have appeared. If the file is
// there but empty or damaged, scan_unusable() applies.
QString scan_no_new_file()
{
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
// Leaves out the advice to check the scanner that scanner_no_answer() gives for an ordinary scan.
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
    return QStringLiteral("स्कैनर ठीक काम कर रहा है। स्कैन किया गया पेज अलग विंडो में दिख रहा है।");
}
// Like scan_no_new_file(), but for the test scan: the command finished, yet there is no picture to
// prove that the scanner works.
QString test_scan_no_image()
{
    return QStringLiteral("कमांड पूरी हुई, लेकिन आउटपुट इमेज नहीं मिली।");
}
QString listing_failed()
{
    return QStringLiteral("स्कैनर की सूची नहीं मिल पाई। स्कैनर प्रोग्राम (NAPS2) का पाथ जाँचें, फिर दोबारा खोजें।");
}
// Takes the field's name from scanner_program_label() in words_settings.cpp, so the message keeps
// naming the field as the settings window shows it. The path has its own line because it can be
// long.
QString scanner_program_not_at(const QString& path)
{
    return QStringLiteral("स्कैनर प्रोग्राम (NAPS2) इस पाथ पर नहीं मिला:\n") + path +
           QStringLiteral("\n\nसेटिंग्स (Settings) में '") + scanner_program_label() +
           QStringLiteral("' का सही पाथ चुनें।");
}
// A one-line form of scanner_program_not_at(), without the directions to the settings window.
QString scanner_program_missing(const QString& path)
{
    return QStringLiteral("NAPS2.Console.exe नहीं मिला: ") + path;
}
QString scan_unusable(const QString& file)
{
    return QStringLiteral("स्कैन पूरा हुआ, लेकिन स्कैन की फ़ाइल खाली या ख़राब है। कृपया दोबारा स्कैन करें।\nफ़ाइल (File): ") +
           file;
}
// The form has moved on since this scan began, so using the file could put one applicant's
// signature on the next one's letter. It is left unused, and naming it lets the operator find it.
QString scan_for_earlier_form(const QString& file)
{
    return QStringLiteral("स्कैन पुराने फ़ॉर्म का था, इस्तेमाल नहीं हुआ: ") + file;
}
QString signature_ready(const QString& file)
{
    return QStringLiteral("हस्ताक्षर तैयार: ") + file;
}

}  // namespace tulvex::words
