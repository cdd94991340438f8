// The operator's words: Making a declaration, printing it, and the live letter beside the form.

#include "words/words.h"

namespace tulvex::words {

// --- Making a declaration ----------------------------------------------------------------------

QString signature_unreadable()
{
    return QStringLiteral("हस्ताक्षर को प्रोसेस करने में त्रुटि।");
}
QString template_not_found(const QString& name)
{
    return QStringLiteral("घोषणा-पत्र की टेम्पलेट फ़ाइल नहीं मिली:\n") + name;
}
// Ends in a colon and a line break, so it is complete only once a path or detail is appended.
// template_not_found() appends its own.
QString page_not_written()
{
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
// Has no closing mark, so that either the bracketed note of browser_said_nothing() or a full stop
// and the advice can follow it.
QString browser_failed()
{
    return QStringLiteral("ब्राउज़र घोषणा-पत्र का चित्र (screenshot) नहीं ले पाया");
}
QString browser_failed_advice()
{
    return QStringLiteral("दोबारा जनरेट करें; फिर भी न बने तो कंप्यूटर दोबारा चालू करके देखें।");
}
// Starts with a space because it continues a sentence: it fills the place of the browser's own
// words when there are none.
QString browser_said_nothing()
{
    return QStringLiteral(" (ब्राउज़र रेंडरिंग टाइमआउट या फ़ाइल लॉक)");
}
// Brings its own leading line break and closing bracket, so it can be added directly to the end of
// a longer message.
QString whole_output_in(const QString& file)
{
    return QStringLiteral("\n(पूरा विवरण: ") + file + u')';
}
// Covers two causes in one message: the page tried something a letter may not do, such as leaving
// for another address or opening a message box, or it did not finish in time. A retry can cure
// only the second, hence the advice about having the letter kind corrected.
QString page_refused()
{
    return QStringLiteral(
        "पत्र का पेज नहीं बन पाया: पेज ने ब्राउज़र में वह किया जो पत्र में नहीं चलता (दूसरे पते पर जाना, संदेश खोलना) "
        "या समय पर पूरा नहीं हुआ। दोबारा जनरेट करें; फिर भी न बने तो पत्र का यह प्रकार (letter kind) ठीक करवाएँ।");
}
// For a picture that exists but cannot be read; picture_unusable() is for one that has nothing in
// it. Ends open, for a path to be added.
QString picture_unreadable()
{
    return QStringLiteral("ब्राउज़र से मिला घोषणा-पत्र का चित्र (screenshot) पढ़ा नहीं जा सका:\n");
}
QString letter_cut_title()
{
    return QStringLiteral("घोषणा-पत्र अधूरा");
}
// The place, date and signature stand at the bottom of the page, so they are what an overlong
// entry pushes off. Repeating the run with the same entries gives the same result, so the text
// asks for shorter ones.
QString letter_cut()
{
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
// States the reason for the rule: a declaration saved among the signatures would be taken for the
// next applicant's signature. folders_must_differ() states the same rule in the settings window.
QString output_is_signature_folder(const QString& folder)
{
    return QStringLiteral(
               "घोषणा-पत्र सेव फ़ोल्डर हस्ताक्षर सेव फ़ोल्डर है: वहाँ घोषणा-पत्र अगले आवेदक का हस्ताक्षर समझा जाएगा। "
               "सेटिंग्स में दूसरा फ़ोल्डर चुनें।\nफ़ोल्डर (Folder): ") +
           folder;
}
// Shares the text of file_not_written(), including its open ending, so a folder must be appended
// here as well.
QString output_takes_no_files()
{
    return file_not_written();
}
QString signature_not_a_file(const QString& path)
{
    return QStringLiteral("हस्ताक्षर का पाथ किसी फ़ाइल का नहीं है (not a file): ") + path;
}

// --- Generation and printing ---------------------------------------------------------------------

QString not_made_signature()
{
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
// The program gave no answer in time, which differs from print_refused(), where it answered with a
// code, and from print_program_not_started(), where it never ran.
QString print_timed_out()
{
    return QStringLiteral(
        "प्रिंट नहीं हो पाया: प्रिंट प्रोग्राम ने समय पर उत्तर नहीं दिया (timeout)।\nप्रिंटर चालू और जुड़ा है, यह जाँचें, फिर "
        "दोबारा प्रिंट करें।");
}
QString print_system_refused()
{
    return QStringLiteral("Windows ने फ़ाइल प्रिंट के लिए नहीं भेजी। प्रिंटर चालू, जुड़ा और डिफ़ॉल्ट चुना है, यह जाँचें।");
}
QString printing()
{
    return QStringLiteral("प्रिंट के लिए भेजा जा रहा है...");
}
// Claims only that the command was sent. Nothing here says that paper came out of the printer.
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
    return QStringLiteral("हस्ताक्षर नहीं मिला");
}
// For a signature that is switched on but has no image at all. When a file is there but cannot be
// read, signature_file_damaged() names it instead.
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
// The declaration itself is already saved at this point and only its history record failed, so the
// text says so first; otherwise the operator might make the letter twice.
QString history_not_saved()
{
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
// The step goes last, after the colon. With not_made_template() the line says that the declaration
// was not made because the template was not found.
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
// The code is shown as a plain number, so 2 appears as "code 2" and a negative code keeps its
// sign.
QString print_refused(int code)
{
    return QStringLiteral("प्रिंट प्रोग्राम ने फ़ाइल नहीं ली (code %1)। प्रिंटर चालू, जुड़ा और डिफ़ॉल्ट चुना है, यह जाँचें।")
        .arg(code);
}
QString signature_file_damaged(const QString& file)
{
    return QStringLiteral("हस्ताक्षर जोड़ना चालू है, लेकिन हस्ताक्षर की फ़ाइल पढ़ी नहीं जा सकी (ख़राब या अधूरी है):\n") +
           file + QStringLiteral("\n\nनया हस्ताक्षर स्कैन करें या दूसरी फ़ाइल चुनें।");
}
// Guards against putting one applicant's signature on another's letter. The text spells out what
// yes and no do, so it must change together with the handling of the two answers.
QString previous_signature_question(const QString& file)
{
    return QStringLiteral("पिछली बार का हस्ताक्षर लगा है:\n") + file +
           QStringLiteral(
               "\n\nक्या यह इसी आवेदक का हस्ताक्षर है? 'हाँ' पर यही हस्ताक्षर लगेगा; 'नहीं' पर नया हस्ताक्षर स्कैन करें या "
               "फ़ाइल चुनें।");
}
// Yes goes on and leaves the signature space blank; no means scanning again or choosing another
// file. The file is named so that the operator can look at it first.
QString no_ink_question(const QString& file)
{
    return QStringLiteral("हस्ताक्षर में कोई लिखावट नहीं मिली:\n") + file +
           QStringLiteral(
               "\n\nक्या फिर भी घोषणा-पत्र बनाएँ? 'हाँ' पर हस्ताक्षर की जगह खाली दिखेगी; 'नहीं' पर नया हस्ताक्षर स्कैन "
               "करें या फ़ाइल चुनें।");
}
// Whole-number division drops the remainder: 204800 bytes give 200 KB, 1536 give 1 KB, and a file
// under 1024 bytes is shown as 0 KB.
QString saved_kb(qint64 bytes)
{
    return QStringLiteral("सेव हुआ: %1 KB").arg(bytes / 1024);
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

// --- Browser -------------------------------------------------------------------------------------

QString browser_failed_with_advice()
{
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
// Names the setting keep_browser_ready, because the live letter is not drawn while it is off;
// without this the empty preview would look like a failure.
QString live_letter_needs_ready_browser()
{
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
// The old picture stays in view while a new one is being made, so it must be marked as no longer
// matching the form. older_mark() is the short form of the same notice.
QString letter_older()
{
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
// In a Qt button or menu text the ampersand makes W the shortcut key and is not shown.
// whole_page_hint() names Alt+W in words, so moving the ampersand means changing the hint too.
QString whole_page()
{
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
// Asks before an identical letter is saved again, since yes creates both another file and another
// history record, while no changes nothing.
QString already_saved_question(const QString& file)
{
    return QStringLiteral("यही घोषणा-पत्र अभी-अभी सेव हुआ है:\n") + file +
           QStringLiteral(
               "\n\nक्या इसकी एक और प्रति बनाएँ? 'हाँ' पर नई फ़ाइल और इतिहास में नया रिकॉर्ड बनेगा; 'नहीं' पर कुछ नहीं "
               "बदलेगा।");
}

}  // namespace tulvex::words
