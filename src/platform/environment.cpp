/*
 * Expands %NAME% references in a string. The scanner gets its values from a callback and so knows
 * nothing of a real environment; the process-wide function hands the text to the system on Windows
 * and elsewhere runs the scanner over this process's variables.
 */
#include "platform/environment.h"

#ifdef Q_OS_WIN
#include "platform/win32/environment.h"
#endif

namespace tulvex::platform {

QString expand_percent_references(const QString& text,
                                  const std::function<std::optional<QString>(const QString&)>& lookup)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QChar(u'%'), i);
        if (open < 0) {
            out += text.mid(i);
            break;
        }
        const qsizetype close = text.indexOf(QChar(u'%'), open + 1);
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1);
        // An empty name is not looked up, so "%%" comes out as "%%".
        const auto value = name.isEmpty() ? std::nullopt : lookup(name);
        if (value) {
            out += *value;
        } else {
            // As the system does it: an unknown reference is kept whole, and its closing "%"
            // does not open another.
            out += text.mid(open, close - open + 1);
        }
        // With A unknown, "%A%B%" keeps "%A%"; the "B%" left over has no partner and is copied as
        // it stands.
        i = close + 1;
    }
    return out;
}

QString expand_environment_references(const QString& text)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(win32::expand_environment(text.toStdWString()));
#else
    return expand_percent_references(text, [](const QString& name) -> std::optional<QString> {
        const QByteArray key = name.toLocal8Bit();
        // A variable that is set but empty still counts as known: its reference is replaced by
        // nothing.
        if (!qEnvironmentVariableIsSet(key.constData()))
            return std::nullopt;
        return qEnvironmentVariable(key.constData());
    });
#endif
}

}  // namespace tulvex::platform
