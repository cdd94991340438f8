#pragma once

#include <QString>
#include <QStringList>

// Every text the operator sees, by name: Hindi, with the English word in brackets as
// docs/glossary.md sets out. Texts operators have long known are kept here as they have always read.
// Functions taking values put them where the sentence wants them; nothing here knows the types of
// the layers below (explain.h turns those into these words). Each section below is written in the
// words_*.cpp file of its window or task: words_form (the form and its checks), words_shared
// (shapes, titles, a failed write, the start), words_kinds (letter kinds and the sealed page),
// words_generation (making, printing, the live letter), words_windows (About, History, main,
// preview, signature), words_settings (with the upload limits), words_scanner, words_uploads (the
// documents window too).
namespace tulvex::words {

// --- The form's fields and their checks ------------------------------------------------------
QString caption_name();        // "नाम (Name)"
QString caption_relation();    // "संबंध (Relation)"
QString caption_relative();    // "पिता/पति का नाम"
QString caption_age();         // "उम्र"
QString caption_occupation();  // "व्यवसाय"
QString caption_residence();   // "निवासी"
QString caption_place();       // "स्थान"
QString caption_date();        // "दिनांक"

QString error();           // "त्रुटि", the form checks' title
QString too_long_title();  // "विवरण बहुत लंबा है"
QString name_incomplete_title();
QString date_wrong_title();
QString year_wrong_title();
QString field_required(const QString& caption);
QString field_too_long(const QString& caption, int letters);
QString name_incomplete();
QString relative_incomplete();
QString relative_is_woman();  // a woman's honorific before the father's or husband's name
QString age_missing();
QString age_not_number();
QString age_out_of_range();
QString date_as(const QString& example);  // "कृपया दिनांक इस प्रारूप (format) में भरें: " + example
QString relation_unknown(const QStringList& words);

// A kind's field, its label quoted; `rest` is what is wrong with it.
QString kind_field_required(const QString& label);
QString value_too_long(int letters);
QString value_not_number();
QString value_number_range(const QString& low, const QString& high);
QString value_not_amount();
QString value_amount_range(const QString& low, const QString& high);
QString value_not_year();
QString value_after_letter_year(int year);
QString value_year_range(qint64 low, qint64 high);
QString value_not_date(const QString& example);
QString value_not_choice(const QStringList& choices);
QString value_name_incomplete();  // a name field holding nothing but honorifics
QString value_mans_name();        // a name field (a man's) typed with a woman's honorific
// The whole message of a kind's field: `label` quoted, then what is wrong, in the fixed fields'
// sentence shapes.
QString kind_value_with_label(const QString& label, const QString& wrong);
QString kind_date_with_label(const QString& label, const QString& wrong);
QString kind_choice_with_label(const QString& label, const QString& wrong);
QString kind_number_with_label(const QString& label, const QString& wrong);
QString kind_name_incomplete(const QString& label);  // "कृपया '…' में पूरा नाम भरें।"

// The date style.
QString date_style_unknown_code();
QString date_style_needs_day_month_year();
QString date_style_no_round_trip(const QString& written);

// --- Shared shapes and titles ------------------------------------------------------------------
// `sentence`, then `raw` (English from the system or a program) on a "विवरण (Details)" line.
QString with_details(const QString& sentence, const QString& raw);
QString error_box();         // "त्रुटि (Error)"
QString print_failed();      // "प्रिंट नहीं हुआ (Print failed)"
QString render_error();      // "घोषणा-पत्र नहीं बना (Render error)"
QString file_error();        // "फ़ाइल नहीं बनी (File error)"
QString template_missing();  // "टेम्पलेट नहीं मिला (Template missing)"
QString jpeg_save_failed();  // "घोषणा-पत्र सेव नहीं हुआ (JPEG save failed)"
QString folder_permission();
QString scanner_path_missing();
QString scanner_not_selected();
QString naps2_missing();
QString scanner_missing();
QString scan_timeout();
QString test_scan_failed();
QString test_scan();

// --- A failed write, by its cause, with the folder named ---------------------------------------
QString write_disk_full();
QString write_read_only();
QString write_no_permission();
QString write_missing();
QString write_busy();
QString write_in_the_way();
QString write_other();
QString folder_line(const QString& folder);

// --- The letter kinds --------------------------------------------------------------------------
QString general_title();  // "सामान्य स्व-घोषणा (General declaration)"
QString kind_unusable_title();
// Why a kind cannot be used, by its part; the technical detail follows.
QString kind_folder_name();
QString kind_unreadable();
QString kind_too_large();
QString kind_description();
QString kind_template();
QString kind_page();
QString kind_unusable_in_list();  // " — उपयोग नहीं हो सकता: "
QString kind_unusable(const QString& title, const QString& why);

// --- Making a declaration ----------------------------------------------------------------------
QString signature_unreadable();
QString template_not_found(const QString& name);
QString page_not_written();
QString no_temporary_folder();
QString render_failed_title();  // "रेंडरिंग विफल"
QString no_browser();
QString browser_failed();
QString browser_failed_advice();
QString browser_said_nothing();
QString whole_output_in(const QString& file);
QString page_refused();
QString picture_unreadable();  // the browser's picture of the letter could not be read
QString letter_cut_title();
QString letter_cut();
QString file_not_written();
QString declaration_not_made();
QString output_is_signature_folder(const QString& folder);
QString output_takes_no_files();
QString signature_not_a_file(const QString& path);

// --- The About window ----------------------------------------------------------------------------
QString about_title(const QString& brand);  // brand: the build's vendor brand
QString about_description();
QString about_links_heading();
QString about_open_suffix();
QString about_chat();
QString about_promise();
QString close();

// --- The History window --------------------------------------------------------------------------
QString history();
QString history_heading();
QString history_filter();
QString history_filter_hint();
QString history_column_time();
QString history_column_name();
QString letter();
QString history_column_size();
QString history_column_file();
QString open_file();
QString open_folder();
QString remove_record();
QString file_not_found_title();
QString file_moved();
QString remove_record_question_start();
QString remove_record_question_end();
QString record_not_removed_title();
QString record_not_removed();

// --- The main window -----------------------------------------------------------------------------
QString signature_placeholder();
QString applicant_section();
QString declaration_section();
QString signature();
QString generate_section();
QString settings_button();
QString about_button();
QString choose_placeholder();
QString age_label();
QString copy_residence();
QString signature_card_prefix();
QString scan_signature();
QString choose_file();
QString enlarge();
QString embed_signature();
QString save_to_default();
QString generate();
QString clear();

// --- The preview window --------------------------------------------------------------------------
QString preview_title();
QString preview_headline();
QString declaration();
QString preview_open_file();
QString preview_open_folder();
QString preview_print();

// --- The settings window -------------------------------------------------------------------------
QString detect_scanners();
QString test_scanner();
QString first_setup_title();
QString settings_title();
QString first_setup_heading();
QString settings_heading();
QString output_folder_label();
QString signature_folder_label();
QString date_style_label();
QString scanner_program_label();  // the NAPS2 console program's path
QString scanner_type_label();     // the driver: wia, twain, escl
QString dpi_label();
QString scanner_program_hint();
QString choose();
QString choose_prefix();
QString chosen_scanner();
QString profile_label();
QString colour_mode();
QString settings_hint();
QString open_config_file();
QString open_config_folder();
QString reset_config();
QString save_settings();
QString no_scanner_found_title();
QString naps2_not_found_title();
QString choose_naps2_path();
QString detecting();
QString detecting_wait();
QString no_scanner_found();
QString no_scanner_found_advice();
QString scanner_found_one();
QString scanners_found();
QString detection_failed();
QString testing();
QString testing_wait();
QString choose_naps2();
QString choose_folder();
QString choose_scanner_or_profile();
QString date_style_invalid_title();
QString date_style_invalid();
QString folder_invalid_title();
QString folders_must_differ();

// --- The signature window ------------------------------------------------------------------------
QString signature_window_title();

QString no_scanner_chosen();  // the device menu's entry while none is chosen

// --- The signature card --------------------------------------------------------------------------
QString choose_signature_title();
QString signature_damaged();
QString signature_damaged_title();
QString reading_signature();
QString signature_not_copied_status();
QString copy_failed_title();
QString signature_not_copied();
QString signature_not_found_title();
QString signature_folder_empty();
QString signature_not_shown();
QString signature_load_problem();
QString signature_loading();
QStringList signature_file_filters();  // the file chooser's
QString chosen_file_unreadable(const QString& file, const QString& detail);
QString signature_chosen(const QString& file);
QString previous_signature(const QString& file);

// --- Scanning ------------------------------------------------------------------------------------
QString choose_scanner_title();
QString choose_scanner_in_settings();
QString scanning_signature();
QString scan_cancelled();
QString scan_cancelling();
QString scan_failed_status();
QString scan_failed_title();
QString scanner_not_started();
QString scanner_no_answer();
QString scanner_failed();
QString scan_no_new_file();
QString choose_naps2_first();
QString detect_scanner_first();
QString scanner_timeout_status();
QString test_scanner_no_answer();
QString test_failed_status();
QString test_scan_succeeded();
QString scanner_works();
QString test_scan_no_image();
QString listing_failed();
QString scanner_program_not_at(const QString& path);
QString scanner_program_missing(const QString& path);  // the listing's
QString scan_unusable(const QString& file);
QString scan_for_earlier_form(const QString& file);
QString signature_ready(const QString& file);

// --- Settings as the program keeps them ----------------------------------------------------------
QString folder_not_made_title();
QString settings_not_saved_status();
QString settings_not_saved_title();
QString settings_not_saved();
QString settings_saved();
QString reset_settings_title();
QString reset_settings_question();
QString settings_were_reset();
QString folder_not_made(const QString& folder, const QString& detail);
QString save_path(const QString& folder);  // the output folder, named as such
QString example(const QString& date);      // "उदाहरण: " + a date

// --- Generation and printing ---------------------------------------------------------------------
QString not_made_signature();
QString not_made_template();
QString not_made_page();
QString not_made_browser();
QString not_made_image();
QString not_made_file();
QString not_made_folder();
QString not_made_temp();
QString print_timed_out();
QString print_system_refused();
QString printing();
QString print_sent();
QString print_not_sent();
QString preparing_declaration();
QString save_cancelled();
QString generation_stopped();
QString signature_missing_status();
QString signature_missing_title();
QString signature_missing();
QString signature_off();
QString previous_signature_title();
QString no_ink_title();
QString no_ink_status();
QString history_not_saved_title();
QString history_not_saved();
QString choose_output_folder();
QString generating_button();
QString waiting_for_scan_button();
QString cancel();
QString not_made_because(const QString& step);  // "घोषणा-पत्र नहीं बना: " + the step
QString print_file_gone(const QString& path);
QString print_program_not_started(const QString& program);
QString print_refused(int code);
QString signature_file_damaged(const QString& file);
QString previous_signature_question(const QString& file);
QString no_ink_question(const QString& file);
QString saved_kb(qint64 bytes);  // the status line after a generation

// --- The form ------------------------------------------------------------------------------------
QString ready();
QString form_cleared();

// --- Generation progress -------------------------------------------------------------------------
QString rendering();
QString signature_added(const QString& file);

// --- Starting ------------------------------------------------------------------------------------
QString yes();
QString no();
QString already_running_title();
QString already_running();

// --- Browser -------------------------------------------------------------------------------------
QString browser_failed_with_advice();

// --- The live letter -----------------------------------------------------------------------------
QString live_letter();
QString show_live_letter();
// Why the live letter cannot be turned on: no browser is kept ready.
QString live_letter_needs_ready_browser();
QString open_letter_large();
QString letter_as_it_will_be();
QString letter_appears_here();
// The live letter shown is of the form as it was before its last change.
QString letter_older();
QString older_mark();
// Made without the signature, which is still to be scanned or chosen.
QString letter_signature_to_come();
// The live letter's button between the part being typed and the whole page.
QString whole_page();
QString whole_page_hint();
// The title of the live letter's large window.
QString letter_large_title();
QString already_saved_title();
QString already_saved_status();
QString already_saved_question(const QString& file);

// --- The letter's page, sealed -------------------------------------------------------------------
QString template_changed_refused();
QString picture_unusable();
QString not_encoded();
QString value_hidden_title();
QString value_hidden(const QString& field);
QString unsealable();
QString browser_line(const QString& browser);
QString no_browser_line();
QString sandbox_off_root();
QString sandbox_off_no_namespaces();
QString settings_set_aside_title();
QString settings_set_aside(const QString& file);

// --- Uploads: documents, the applicant's photograph and signature --------------------------------
QString upload_document();   // "दस्तावेज़ (Document)"
QString upload_photo();      // "फ़ोटो (Photo)"
QString upload_signature();  // "हस्ताक्षर (Signature)"
QString standard_preset();   // the program's own preset's name
QString upload_not_made();   // the title of an upload's failure
QString upload_unreadable();
QString upload_not_a_picture();
QString upload_pdf_given();
QString upload_damaged();
QString upload_too_large(qint64 megapixels);
QString upload_too_small();
QString upload_no_ink();
QString upload_over_limit(qint64 kb);
QString upload_photo_out_of_bounds(qint64 min_kb, qint64 max_kb);
QString upload_no_pages();
QString upload_output_is_signature_folder(const QString& folder);
QString upload_not_written();
QString upload_stopped();
QString upload_page(qsizetype number);  // "पन्ना 3: ", before a page's message

// --- The documents window ------------------------------------------------------------------------
QString documents();  // "दस्तावेज़ (Documents)": the main window's button and the window's title
QString documents_for(const QString& name);
QString documents_no_name();
QString pages();
QString add_pictures();
QString scan_page();
QString remove_page();
QString page_up();
QString page_down();
QString purpose_label();
QString preset_label();
QString one_pdf();
QString save_uploads();
QString reading_pictures();
QString scanning_page();
QString page_scan_no_file();
QString scanned_page(int number);  // a scanned page's name in the list
QString page_being_read();
QString page_being_made();
QString no_pages_yet();
// What a page will be saved as, under its picture.
QString saved_as_jpeg(qint64 kb);
QString saved_as_pdf(qint64 kb);
QString saved_as_photo(int width, int height, qint64 min_kb, qint64 max_kb);
QString crop_area();
QString crop_hint();
QString uploads_saved(qsizetype files);
QString upload_failed();  // the work ended by something unforeseen; its words follow
QString uploads_stopping();
QString name_missing_title();
QString name_missing();
QString choose_pictures_title();
QStringList picture_file_filters();
QString file_line(const QString& file);  // "\nफ़ाइल (File): " + the file, after a message
QString choose_upload_folder();
// The preview of a saved upload.
QString upload_preview_title();
QString upload_ready(const QString& what, qint64 kb, qint64 max_kb);
QString photo_ready(qint64 kb, qint64 min_kb, qint64 max_kb);
QString pdf_note(qsizetype pages);
QString upload_history_not_saved();
// A save's steps, page of pages.
QString upload_step_reading(qsizetype page, qsizetype pages);
QString upload_step_preparing(qsizetype page, qsizetype pages);
QString upload_step_encoding(qsizetype page, qsizetype pages);
QString upload_step_writing(qsizetype page, qsizetype pages);

// --- The settings window's upload limits -------------------------------------------------------
QString upload_limits();
QString new_preset();
QString new_preset_name(int number);
QString preset_name_label();
QString document_limit_label();
QString photo_size_label();
QString photo_bounds_label();
// Each field's own name, for screen readers.
QString photo_width_label();
QString photo_height_label();
QString photo_min_label();
QString photo_max_label();
QString signature_limit_label();
QString presets_hint();
QString preset_name_missing();
QString preset_name_taken(const QString& name);

}  // namespace tulvex::words
