// The operator's words: The About, History, main, preview and signature windows, and the signature card.

#include "words/words.h"

namespace tulvex::words {

// --- The About window ----------------------------------------------------------------------------

QString about_title(const QString& brand)
{
    // The bracket opened at the end of the literal is closed by the single character after the
    // brand, so the brand stands inside the brackets with the English words.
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
// Starts with a space because it is joined straight onto the name of what is opened; a caller adds
// none of its own.
QString about_open_suffix()
{
    return QStringLiteral(" खोलें");
}
QString about_chat()
{
    return QStringLiteral("💬 WhatsApp सहायता");
}
QString about_promise()
{
    // The 95 KB is part of the sentence, not read from a setting, so it does not follow a change
    // of the limit elsewhere.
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
    // Tells the operator that a double-click opens the file, so the list under this heading has to
    // keep that behaviour.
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
// First half of a question that is split around the record's name. It ends with an opening quote,
// which remove_record_question_end() closes, so the two are used together: start, name, end.
// Joining with + also keeps a percent sign in a name from being read as a marker.
QString remove_record_question_start()
{
    return QStringLiteral("क्या आप '");
}
QString remove_record_question_end()
{
    // Starts with the closing quote, so the name must come directly before it, with no space
    // between.
    return QStringLiteral("' का रिकॉर्ड इतिहास (History) से हटाना चाहते हैं?");
}
QString record_not_removed_title()
{
    return QStringLiteral("रिकॉर्ड नहीं हटा");
}
QString record_not_removed()
{
    // Says that the record stays because the history could not be saved; it ends in a line break
    // for the cause to follow.
    return QStringLiteral("इतिहास (history.json) सेव नहीं हो पाया, रिकॉर्ड नहीं हटाया गया:\n");
}

// --- The main window -----------------------------------------------------------------------------

QString signature_placeholder()
{
    // The line break keeps the advice, scan or choose a file, on a second line below the
    // statement.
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
// Also what upload_signature() returns in words_uploads.cpp, so a new wording here changes the
// uploads too.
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
    return QStringLiteral("निवास को स्वतः 'स्थान' में कॉपी करें");
}
QString signature_card_prefix()
{
    // Ends with a colon and a space, ready for the text that follows. The start repeats
    // signature() as a separate literal, so the two have to be changed together to stay alike.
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
    // Names the Certificates folder in the text itself; a different default folder would need a
    // new wording here.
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
    // Returned with its marker still open: the caller has to call arg() with the size in KB, or
    // the operator sees a literal %1. This differs from upload_ready(), which takes its numbers
    // and fills them in.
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
    // The short form, without English; signature_damaged_title() is the same sentence with the
    // English in brackets, so a change of wording belongs in both.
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
    // The cause follows the closing line break; signature_not_copied_status() is the form that
    // stands alone.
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
    // Ends in a colon and a line break, so it needs a cause after it; signature_load_problem() is
    // complete without one.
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
    // Narrower than picture_file_filters(), which also lists WebP and BMP. The second entry still
    // lets other files through, so a choice can turn out unreadable; chosen_file_unreadable() is
    // the answer then.
    return {QStringLiteral("Image files (*.jpg *.jpeg *.png)"), QStringLiteral("All files (*.*)")};
}
QString chosen_file_unreadable(const QString& file, const QString& detail)
{
    // The file is part of the sentence and the detail is passed on to with_details(), so a blank
    // detail leaves a message that ends with the file, while any other adds the details label and
    // the text on a new line.
    return with_details(QStringLiteral("यह फ़ाइल इमेज के रूप में पढ़ी नहीं जा सकी (फ़ाइल ख़राब या अधूरी है), इसलिए "
                                       "हस्ताक्षर नहीं बनाया गया:\n") +
                            file,
                        detail);
}
QString signature_chosen(const QString& file)
{
    // The file is joined with + rather than arg(), so a percent sign in its name stays as it is.
    return QStringLiteral("हस्ताक्षर चुना गया: ") + file;
}
// The counterpart of signature_chosen() for a signature left from last time; the wording is what
// tells the operator that it was not picked just now.
QString previous_signature(const QString& file)
{
    return QStringLiteral("पिछली बार का हस्ताक्षर (Previous): ") + file;
}

}  // namespace tulvex::words
