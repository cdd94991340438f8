// The operator's words: Shapes and titles every window shares, a failed write, and the program's start.

#include "words/words.h"

namespace tulvex::words {

// --- Shared shapes and titles ------------------------------------------------------------------

QString with_details(const QString& sentence, const QString& raw)
{
    // Blank covers spaces and line breaks too: a raw text of two spaces gives back the sentence
    // alone, so no details label is shown with nothing behind it.
    if (raw.trimmed().isEmpty())
        return sentence;
    // The raw text goes in untrimmed; trimming serves the test alone. The label opens with a line
    // break, so the details start on a line of their own.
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
QString scanner_not_selected()
{
    return QStringLiteral("स्कैनर नहीं चुना गया (Scanner not selected)");
}
QString naps2_missing()
{
    return QStringLiteral("NAPS2 नहीं मिला (NAPS2 missing)");
}
// The Hindi is the same as in scanner_not_selected(); the English in brackets is what tells the
// two titles apart.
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
    // Like the other write_ sentences, this one holds the cause without the folder; folder_line()
    // supplies that part.
    return QStringLiteral("डिस्क में जगह नहीं बची है (Disk full)। कुछ जगह खाली करके फिर से प्रयास करें।");
}
QString write_read_only()
{
    return QStringLiteral("यह फ़ोल्डर केवल पढ़ने के लिए है (Read-only), इसमें फ़ाइल नहीं लिखी जा सकती। दूसरा फ़ोल्डर चुनें।");
}
QString write_no_permission()
{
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
// Sends the operator to the details for the thing to remove or rename, so its path has to be in
// the raw text given to with_details(). With blank details the advice would point at nothing.
QString write_in_the_way()
{
    return QStringLiteral(
        "जहाँ प्रोग्राम को लिखना है, वहाँ कुछ और रखा है जिसे वह नहीं हटाता (In the way)। विवरण में लिखी चीज़ को "
        "हटाएँ या उसका नाम बदलें, या दूसरा फ़ोल्डर चुनें।");
}
// For a cause none of the other write_ sentences covers: it is the one among them that gives no
// next step.
QString write_other()
{
    return QStringLiteral("फ़ाइल लिखी नहीं जा सकी (Cannot write)।");
}
// Opens with a line break, so it can follow a sentence directly. An empty folder would leave the
// bare label.
QString folder_line(const QString& folder)
{
    return QStringLiteral("\nफ़ोल्डर (Folder): ") + folder;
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
    // Tells the operator that the running program's window is being brought forward, so it is true
    // only where the caller does that.
    return QStringLiteral(
        "Tulvex का एक प्रोग्राम पहले से चल रहा है; उसी की विंडो सामने लाई जा रही है।\nएक ही फ़ोल्डर पर दो प्रोग्राम एक "
        "साथ नहीं चलाए जाते।");
}

}  // namespace tulvex::words
