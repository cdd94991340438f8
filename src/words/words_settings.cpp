// The operator's words: The settings window, and the settings as the program keeps them.

#include "words/words.h"

namespace tulvex::words {

// --- The settings window -------------------------------------------------------------------------

QString detect_scanners()
{
    return QStringLiteral("स्कैनर खोजें");
}
QString test_scanner()
{
    return QStringLiteral("जाँच करें");
}
// First run and later visits have separate titles and headings; use first_setup_title() with
// first_setup_heading(), and settings_title() with settings_heading().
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
// Quotes the label of choose() as fixed text, so renaming that button means editing this hint too.
QString scanner_program_hint()
{
    return QStringLiteral("स्कैनर प्रोग्राम नहीं मिला: 'चुनें' से NAPS2.Console चुनें");
}
QString choose()
{
    return QStringLiteral("चुनें");
}
// Ends in a colon and a space because what is to be chosen follows it.
QString choose_prefix()
{
    return QStringLiteral("चुनें: ");
}
QString chosen_scanner()
{
    return QStringLiteral("चुना हुआ स्कैनर");
}
// Marked optional because a scanner picked from the list will do instead;
// choose_scanner_or_profile() asks for one of the two.
QString profile_label()
{
    return QStringLiteral("प्रोफ़ाइल का नाम, वैकल्पिक (Profile Name)");
}
QString colour_mode()
{
    return QStringLiteral("रंग (Mode)");
}
// The order matters to the operator: the list is filled by the search, so a scanner can be picked
// only after it and tested only once picked.
QString settings_hint()
{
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
// The wait of 5 to 10 seconds is fixed text, not a measured or configured time.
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
// Starts with a space because the count goes in front: 1 gives "1 स्कैनर मिला". Hindi changes the
// verb for more than one, so 3 needs scanners_found() and gives "3 स्कैनर मिले".
QString scanner_found_one()
{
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
// Ends in a blank line so that a detailed reason can follow, such as
// date_style_needs_day_month_year(). The percent codes are an example for the operator and are not
// placeholders for arg(), which needs a digit after the sign.
QString date_style_invalid()
{
    return QStringLiteral("कृपया सही दिनांक प्रारूप (date format) भरें, जैसे %d-%m-%Y।\n\n");
}
QString folder_invalid_title()
{
    return QStringLiteral("फ़ोल्डर अमान्य");
}
// Both folders are named because either can be the wrong one. output_is_signature_folder() gives
// the reason when the same clash is met while making a declaration.
QString folders_must_differ()
{
    return QStringLiteral(
        "हस्ताक्षर सेव फ़ोल्डर और घोषणा-पत्र सेव फ़ोल्डर एक ही नहीं हो सकते। कृपया हस्ताक्षर के लिए अलग फ़ोल्डर चुनें।");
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
// Promises that the file still holds the earlier settings. That is true only while a failed save
// leaves the old file whole, so a change to the way settings are written must keep to this.
QString settings_not_saved()
{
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
// The folder and the advice form the main message, and the detail is passed separately so that
// with_details() decides how it is attached.
QString folder_not_made(const QString& folder, const QString& detail)
{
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

// --- The settings window's upload limits -------------------------------------------------------
QString upload_limits()
{
    return QStringLiteral("अपलोड की सीमाएँ (Upload limits)");
}
QString new_preset()
{
    return QStringLiteral("नया (New)");
}
// The number comes from the caller: 2 gives "पोर्टल 2". Two presets may not share a name, so a
// number already in use would lead to preset_name_taken().
QString new_preset_name(int number)
{
    return QStringLiteral("पोर्टल %1").arg(number);
}
QString preset_name_label()
{
    return QStringLiteral("पोर्टल का नाम (Name)");
}
QString document_limit_label()
{
    return QStringLiteral("दस्तावेज़, अधिकतम (KB)");
}
// Names width and height together, in pixels; photo_width_label() and photo_height_label() name
// each one by itself.
QString photo_size_label()
{
    return QStringLiteral("फ़ोटो का नाप (Pixels)");
}
// Names the lower and upper limit as a pair, in that order, so the two values must be shown
// smallest first. A photo has a minimum size as well, while the document and signature labels
// speak only of a maximum.
QString photo_bounds_label()
{
    return QStringLiteral("फ़ोटो, कम से कम - अधिकतम (KB)");
}
QString photo_width_label()
{
    return QStringLiteral("फ़ोटो की चौड़ाई (Width)");
}
QString photo_height_label()
{
    return QStringLiteral("फ़ोटो की ऊँचाई (Height)");
}
QString photo_min_label()
{
    return QStringLiteral("फ़ोटो, कम से कम (Min KB)");
}
QString photo_max_label()
{
    return QStringLiteral("फ़ोटो, अधिकतम (Max KB)");
}
QString signature_limit_label()
{
    return QStringLiteral("हस्ताक्षर, अधिकतम (KB)");
}
// Saving has a side effect the operator may not expect: the portal on view at that moment becomes
// the one chosen beforehand in the documents window, even if it was opened only to be read.
QString presets_hint()
{
    return QStringLiteral("सेटिंग्स सेव करते समय यहाँ दिखा पोर्टल दस्तावेज़ (Documents) विंडो में पहले से चुना रहेगा।");
}
QString preset_name_missing()
{
    return QStringLiteral("हर नए पोर्टल का नाम भरें।");
}
// The repeated name is quoted so the operator can find both entries. It goes in through a single
// arg() call, so a percent sign inside the name is not read as a placeholder.
QString preset_name_taken(const QString& name)
{
    return QStringLiteral("'%1' नाम के दो पोर्टल हैं। हर पोर्टल का नाम अलग रखें।").arg(name);
}

}  // namespace tulvex::words
