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
QString upload_over_limit(qint64 kb)
{
    return QStringLiteral(
               "यह %1 KB के अंदर पढ़ने लायक नहीं बन सकता। पन्ने को दो हिस्सों में स्कैन करें, या पोर्टल की सीमा "
               "(limit) सेटिंग्स में जाँचें।")
        .arg(kb);
}
QString upload_photo_out_of_bounds(qint64 min_kb, qint64 max_kb)
{
    return QStringLiteral("फ़ोटो %1 से %2 KB के बीच नहीं बन सकी। सेटिंग्स में फ़ोटो का नाप और सीमा जाँचें।")
        .arg(min_kb)
        .arg(max_kb);
}
QString upload_no_pages()
{
    return QStringLiteral("कोई तस्वीर नहीं दी गई। पहले पन्ने या फ़ोटो जोड़ें।");
}
QString upload_output_is_signature_folder(const QString& folder)
{
    return QStringLiteral(
               "सेव फ़ोल्डर हस्ताक्षर सेव फ़ोल्डर है: वहाँ यह फ़ाइल अगले आवेदक का हस्ताक्षर समझी जा सकती है। "
               "दूसरा फ़ोल्डर चुनें।\nफ़ोल्डर (Folder): ") +
           folder;
}
QString upload_not_written()
{
    return QStringLiteral("फ़ाइल इस फ़ोल्डर में सेव नहीं हो सकी:\n");
}
QString upload_stopped()
{
    return QStringLiteral("रोक दिया गया (Stopped)।");
}
QString upload_page(qsizetype number)
{
    return QStringLiteral("पन्ना %1: ").arg(number);
}

}  // namespace tulvex::words
