// Any text through normalisation and file-name cleaning: results keep their promises.

#include <QString>

#include <cstdlib>

#include "form/text.h"
#include "generate/output_naming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString normal = tulvex::form::normalize_text(input);
    // Normalising has to settle in one pass: a second pass over its own result may change nothing.
    if (normal != tulvex::form::normalize_text(normal))
        std::abort();
    if (normal.startsWith(QChar(u' ')) || normal.endsWith(QChar(u' ')) ||
        normal.contains(QStringLiteral("  ")))
        std::abort();

    const QString part = tulvex::make_safe_filename_part(input, QStringLiteral("X"));
    // No separator, drive colon, dot or space may survive, so a part can neither name another
    // folder nor start an extension.
    for (const QChar c : part) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'.' || c == u' ' || c == u'\0')
            std::abort();
    }
    const QString file = tulvex::compose_output_file_name(part, part, part, 123);
    // Counted in UTF-8 bytes, not characters: a Devanagari letter takes three, so 84 of them
    // already make 252.
    if (file.toUtf8().size() > 250)
        std::abort();
    // However the parts were made.
    if (tulvex::compose_output_file_name(input, input, input, 123).toUtf8().size() > 250)
        std::abort();
    return 0;
}
