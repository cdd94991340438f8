// The operator's words: Uploads: documents, the applicant's photograph and signature.

#include "words/words.h"

namespace tulvex::words {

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
    // Reuses the main window's title from words_windows.cpp, so both places name the signature
    // alike; a change to signature() shows here too.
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
    return QStringLiteral("यह फ़ाइल खोली नहीं जा सकी। फ़ाइल का पाथ जाँचें।");
}
QString upload_not_a_picture()
{
    return QStringLiteral("यह फ़ाइल कोई तस्वीर नहीं है। पन्ने या फ़ोटो की JPEG या PNG तस्वीर चुनें।");
}
QString upload_pdf_given()
{
    return QStringLiteral("यह PDF फ़ाइल है, तस्वीर नहीं। पन्ने का फ़ोटो या स्कैन (JPEG, PNG) चुनें।");
}
QString upload_damaged()
{
    return QStringLiteral("तस्वीर की फ़ाइल ख़राब है या अधूरी है। फ़ोटो दोबारा लें या फ़ाइल दोबारा कॉपी करें।");
}
// The number is the limit, not the picture's own size: the sentence reads "more than %1
// megapixels", so 50 tells the operator the picture is over 50.
QString upload_too_large(qint64 megapixels)
{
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
// Takes the limit that could not be met, not the size reached. The advice offers two ways out:
// splitting the page into two scans, or checking the portal's limit in the settings.
QString upload_over_limit(qint64 kb)
{
    return QStringLiteral(
               "यह %1 KB के अंदर पढ़ने लायक नहीं बन सकता। पन्ने को दो हिस्सों में स्कैन करें, या पोर्टल की सीमा "
               "(limit) सेटिंग्स में जाँचें।")
        .arg(kb);
}
QString upload_photo_out_of_bounds(qint64 min_kb, qint64 max_kb)
{
    // Each arg() fills the lowest marker left, so the smaller bound must come first: 20 and 50
    // read "20 से 50 KB".
    return QStringLiteral("फ़ोटो %1 से %2 KB के बीच नहीं बन सकी। सेटिंग्स में फ़ोटो का नाप और सीमा जाँचें।")
        .arg(min_kb)
        .arg(max_kb);
}
QString upload_no_pages()
{
    return QStringLiteral("कोई तस्वीर नहीं दी गई। पहले पन्ने या फ़ोटो जोड़ें।");
}
// Carries its own folder label, worded as in folder_line(), so adding folder_line() as well would
// show the folder twice.
QString upload_output_is_signature_folder(const QString& folder)
{
    return QStringLiteral(
               "सेव फ़ोल्डर हस्ताक्षर सेव फ़ोल्डर है: वहाँ यह फ़ाइल अगले आवेदक का हस्ताक्षर समझी जा सकती है। "
               "दूसरा फ़ोल्डर चुनें।\nफ़ोल्डर (Folder): ") +
           folder;
}
// Ends in a colon and a line break: it is half a message until the caller puts the folder or the
// cause after it.
QString upload_not_written()
{
    return QStringLiteral("फ़ाइल इस फ़ोल्डर में सेव नहीं हो सकी:\n");
}
QString upload_stopped()
{
    return QStringLiteral("रोक दिया गया (Stopped)।");
}
// A prefix, with its closing colon and space, for a message about one page. The number is shown as
// given, so a caller that counts from 0 has to add 1.
QString upload_page(qsizetype number)
{
    return QStringLiteral("पन्ना %1: ").arg(number);
}

// --- The documents window ------------------------------------------------------------------------
QString documents()
{
    return QStringLiteral("दस्तावेज़ (Documents)");
}
QString documents_for(const QString& name)
{
    // An empty name would leave the bare label; documents_no_name() is the line for that case and
    // opens with the same label.
    return QStringLiteral("आवेदक (Applicant): ") + name;
}
QString documents_no_name()
{
    return QStringLiteral("आवेदक (Applicant): नाम अभी फ़ॉर्म में नहीं भरा गया है");
}
QString pages()
{
    return QStringLiteral("पन्ने (Pages)");
}
QString add_pictures()
{
    return QStringLiteral("फ़ाइल जोड़ें (Add)");
}
QString scan_page()
{
    return QStringLiteral("स्कैन करें (Scan)");
}
QString remove_page()
{
    return QStringLiteral("हटाएँ (Remove)");
}
QString page_up()
{
    return QStringLiteral("ऊपर (Up)");
}
QString page_down()
{
    return QStringLiteral("नीचे (Down)");
}
QString purpose_label()
{
    return QStringLiteral("किसके लिए (Purpose)");
}
QString preset_label()
{
    return QStringLiteral("पोर्टल (Preset)");
}
QString one_pdf()
{
    return QStringLiteral("सभी पन्ने एक PDF में (One PDF)");
}
QString save_uploads()
{
    return QStringLiteral("सेव करें (Save)");
}
QString reading_pictures()
{
    return QStringLiteral("तस्वीर पढ़ी जा रही है...");
}
QString scanning_page()
{
    return QStringLiteral("पन्ना स्कैन हो रहा है...");
}
// One sentence for two outcomes, a file that was not found and a file that is empty, since the
// operator's next step is the same: scan again.
QString page_scan_no_file()
{
    return QStringLiteral("स्कैन पूरा हुआ, लेकिन पन्ने की फ़ाइल नहीं मिली या खाली है। कृपया दोबारा स्कैन करें।");
}
QString scanned_page(int number)
{
    return QStringLiteral("स्कैन %1").arg(number);
}
QString page_being_read()
{
    return QStringLiteral("पढ़ा जा रहा है...");
}
QString page_being_made()
{
    return QStringLiteral("पन्ना बन रहा है...");
}
QString no_pages_yet()
{
    // Promises that each page is shown as it will be saved, so the page pictures beside this text
    // have to come from the same processing as the saved files.
    return QStringLiteral("फ़ाइल जोड़ें या स्कैन करें। हर पन्ना यहाँ वैसा दिखेगा, जैसा वह सेव होगा।");
}
QString saved_as_jpeg(qint64 kb)
{
    return QStringLiteral("ऐसा सेव होगा: JPEG, अधिकतम %1 KB").arg(kb);
}
QString saved_as_pdf(qint64 kb)
{
    return QStringLiteral("ऐसा सेव होगा: सभी पन्ने एक PDF में, अधिकतम %1 KB").arg(kb);
}
QString saved_as_photo(int width, int height, qint64 min_kb, qint64 max_kb)
{
    // The order of the calls is the order of the markers: 350, 450, 20 and 50 give "350 × 450
    // पिक्सेल, 20 से 50 KB". Numbers bring in no percent sign, so a filled value cannot be taken
    // for a marker.
    return QStringLiteral("ऐसी सेव होगी: %1 × %2 पिक्सेल, %3 से %4 KB")
        .arg(width)
        .arg(height)
        .arg(min_kb)
        .arg(max_kb);
}
QString crop_area()
{
    return QStringLiteral("फ़ोटो का हिस्सा (Crop)");
}
QString crop_hint()
{
    // Spells out the mouse and keyboard controls of the crop area; a change to those controls has
    // to be made in this text as well.
    return QStringLiteral(
        "फ़ोटो का हिस्सा चुनें: खींचकर खिसकाएँ, कोना खींचकर या माउस व्हील से छोटा-बड़ा करें; कीबोर्ड पर तीर (Arrow) "
        "कुंजियाँ और + / −");
}
QString uploads_saved(qsizetype files)
{
    // Hindi changes both noun and verb with the count, so 1 has a sentence of its own. Zero takes
    // the plural: "0 फ़ाइलें सेव हुईं".
    return files == 1 ? QStringLiteral("1 फ़ाइल सेव हुई") : QStringLiteral("%1 फ़ाइलें सेव हुईं").arg(files);
}
QString upload_failed()
{
    return QStringLiteral("फ़ाइलें नहीं बन पाईं। दोबारा सेव करें; फिर भी न बनें तो तस्वीरें दोबारा जोड़ें।");
}
QString uploads_stopping()
{
    return QStringLiteral("रोका जा रहा है...");
}
QString name_missing_title()
{
    return QStringLiteral("आवेदक का नाम नहीं (Name missing)");
}
QString name_missing()
{
    return QStringLiteral("फ़ाइलों के नाम आवेदक के नाम से बनते हैं। पहले मुख्य विंडो के फ़ॉर्म में आवेदक का नाम भरें।");
}
QString choose_pictures_title()
{
    return QStringLiteral("पन्नों या फ़ोटो की तस्वीरें चुनें");
}
QStringList picture_file_filters()
{
    // File dialogs read the patterns inside the brackets, so their form matters, not just the
    // wording. The second entry lets the operator pick anything, so a chosen file may still be no
    // picture; upload_not_a_picture() and upload_pdf_given() answer that.
    return {QStringLiteral("Image files (*.jpg *.jpeg *.png *.webp *.bmp)"), QStringLiteral("All files (*)")};
}
QString file_line(const QString& file)
{
    return QStringLiteral("\nफ़ाइल (File): ") + file;
}
QString choose_upload_folder()
{
    return QStringLiteral("अपलोड की फ़ाइलें सेव करने के लिए फ़ोल्डर चुनें");
}
QString upload_preview_title()
{
    return QStringLiteral("अपलोड प्रीव्यू (Preview)");
}
QString upload_ready(const QString& what, qint64 kb, qint64 max_kb)
{
    // The text goes in before the numbers, so it must hold no marker such as %2, which a later
    // arg() would fill. A document of 90 KB under a limit of 100 reads "दस्तावेज़ (Document) तैयार
    // है (90 KB, सीमा 100 KB)".
    return QStringLiteral("%1 तैयार है (%2 KB, सीमा %3 KB)").arg(what).arg(kb).arg(max_kb);
}
// The size reached comes first, then the two bounds. All three share one type, so swapped
// arguments compile and simply show wrong figures.
QString photo_ready(qint64 kb, qint64 min_kb, qint64 max_kb)
{
    return QStringLiteral("फ़ोटो तैयार है (%1 KB, %2 से %3 KB)").arg(kb).arg(min_kb).arg(max_kb);
}
QString pdf_note(qsizetype pages)
{
    return pages == 1 ? QStringLiteral("PDF फ़ाइल, 1 पन्ना") : QStringLiteral("PDF फ़ाइल, %1 पन्ने").arg(pages);
}
// Not a failed save: the file is there and only its history entry is missing. The caller adds the
// cause after the closing line break.
QString upload_history_not_saved()
{
    return QStringLiteral("फ़ाइल सेव हो गई, लेकिन इतिहास (history.json) में दर्ज नहीं हो पाई:\n");
}
// The four upload_step_ lines take the current page first and the total second: 2 and 5 read
// "पन्ना 2/5". Both have the same type, so the compiler does not catch a swap.
QString upload_step_reading(qsizetype page, qsizetype pages)
{
    return QStringLiteral("पन्ना %1/%2 पढ़ा जा रहा है...").arg(page).arg(pages);
}
QString upload_step_preparing(qsizetype page, qsizetype pages)
{
    return QStringLiteral("पन्ना %1/%2 तैयार हो रहा है...").arg(page).arg(pages);
}
QString upload_step_encoding(qsizetype page, qsizetype pages)
{
    return QStringLiteral("पन्ना %1/%2 सीमा के अंदर लाया जा रहा है...").arg(page).arg(pages);
}
QString upload_step_writing(qsizetype page, qsizetype pages)
{
    return QStringLiteral("पन्ना %1/%2 सेव हो रहा है...").arg(page).arg(pages);
}

}  // namespace tulvex::words
