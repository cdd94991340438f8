// Any template text and values: loading reports its errors and rendering never crashes; the page
// as written for the browser holds the program's http-equiv and no other, whatever the template
// and the typed values say; a template the letter-kind check passes never writes a typed value
// unescaped.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <exception>

#include "letters/letter_kind.h"
#include "letters/template_check.h"
#include "render/page_template.h"
#include "render/sealed_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray page = split < 0 ? bytes : bytes.left(split);
    const QString value = split < 0 ? QStringLiteral("<b>&") : QString::fromUtf8(bytes.mid(split + 1));
    {
        QFile out(QDir(dir.path()).filePath(QStringLiteral("t.html")));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(page);
    }
    QString error;
    const auto loaded = tulvex::render::PageTemplate::load(dir.path(), QStringLiteral("t.html"), &error);
    if (!loaded)
        return 0;
    tulvex::render::RenderContext context{
        {value, value, value, value, value, value, value}, std::nullopt, {}};
    try {
        const QString sealed = tulvex::render::sealed_page(loaded->render(context));
        if (sealed.count(QStringLiteral("http-equiv"), Qt::CaseInsensitive) != 1)
            std::abort();
    } catch (const std::exception&) {
        // A rendering error is reported to the operator as such.
    }

    static const QString kTyped = QStringLiteral("<tulvex-typed>");
    tulvex::letters::Description description;
    description.title = QStringLiteral("t");
    tulvex::form::ExtraField note;
    note.key = QStringLiteral("note");
    note.label = QStringLiteral("n");
    description.fields.push_back(note);
    if (tulvex::letters::template_problem(page, description) || QString::fromUtf8(page).contains(kTyped))
        return 0;
    const tulvex::render::RenderContext typed{{kTyped, kTyped, kTyped, kTyped, kTyped, kTyped, kTyped},
                                              std::nullopt,
                                              {{QStringLiteral("note"), kTyped}}};
    try {
        if (loaded->render(typed).contains(kTyped))
            std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
