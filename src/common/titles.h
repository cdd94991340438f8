#pragma once

#include <QString>

// Titles of the message boxes and status lines that several places show: Hindi first, the
// English words in brackets (operators and support staff search for those), as docs/glossary.md
// sets out.
namespace tulvex::titles {

inline QString print_failed()
{
    return QStringLiteral("प्रिंट नहीं हुआ (Print failed)");
}
inline QString render_error()
{
    return QStringLiteral("घोषणा-पत्र नहीं बना (Render error)");
}
inline QString file_error()
{
    return QStringLiteral("फ़ाइल नहीं बनी (File error)");
}
inline QString template_missing()
{
    return QStringLiteral("टेम्पलेट नहीं मिला (Template missing)");
}
inline QString jpeg_save_failed()
{
    return QStringLiteral("घोषणा-पत्र सेव नहीं हुआ (JPEG save failed)");
}
inline QString folder_permission()
{
    return QStringLiteral("फ़ोल्डर की अनुमति नहीं (Folder permission issue)");
}
inline QString scanner_path_missing()
{
    return QStringLiteral("स्कैनर का पाथ नहीं मिला (Scanner path missing)");
}
inline QString scanner_not_selected()
{
    return QStringLiteral("स्कैनर नहीं चुना गया (Scanner not selected)");
}
inline QString naps2_missing()
{
    return QStringLiteral("NAPS2 नहीं मिला (NAPS2 missing)");
}
inline QString scanner_missing()
{
    return QStringLiteral("स्कैनर नहीं चुना गया (Scanner missing)");
}
inline QString scan_timeout()
{
    return QStringLiteral("समय समाप्त (Timeout)");
}
inline QString error()
{
    return QStringLiteral("त्रुटि (Error)");
}
inline QString test_scan_failed()
{
    return QStringLiteral("टेस्ट स्कैन नहीं हुआ (Test scan failed)");
}
inline QString test_scan()
{
    return QStringLiteral("टेस्ट स्कैन (Test scan)");
}

}  // namespace tulvex::titles
