// Text normalisation and date formatting.

#include <QTest>

#include "form/date_format.h"
#include "form/text.h"

// Checks how free text is tidied and how a moment is written out under a %-style format. Qt Test
// runs a slot once for each row of the slot with the same name plus _data, and QFETCH looks the
// columns up by name, so a column's name and type must agree in both. The tables share no state.
// The formatting rows all use one afternoon moment, so the last slot covers the two hours at which
// a 12-hour clock wraps.
class TestFormText : public QObject {
    Q_OBJECT

private slots:
    void normalize_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spaces around and between")
            << QStringLiteral("  राम   कुमार ") << QStringLiteral("राम कुमार");
        QTest::newRow("tab and newline") << QStringLiteral("a\tb\nc\r\nd") << QStringLiteral("a b c d");
        QTest::newRow("no-break and ideographic space")
            << QStringLiteral("a\u00A0b\u3000c\u2009d") << QStringLiteral("a b c d");
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("a\u2028b\u2029c\u0085d") << QStringLiteral("a b c d");
        // The literal is split because a \x escape takes in every hex digit that follows: "\x1cb"
        // would be read as one larger code.
        QTest::newRow("information separators") << QStringLiteral(
                                                       "a\x1c"
                                                       "b\x1f"
                                                       "c")
                                                << QStringLiteral("a b c");
        // The leading blank goes, but the one before U+200C stays: the joiner is not whitespace,
        // so that blank is not at the end.
        QTest::newRow("joiners kept")
            << QStringLiteral(" क्\u200Dष \u200C") << QStringLiteral("क्\u200Dष \u200C");
        QTest::newRow("zero-width space is not whitespace")
            << QStringLiteral("a\u200Bb") << QStringLiteral("a\u200Bb");
        QTest::newRow("only whitespace") << QStringLiteral(" \t\u00A0 ") << QString();
        QTest::newRow("right-to-left override dropped")
            << QStringLiteral("राम\u202E कुमार") << QStringLiteral("राम कुमार");
        // Eleven controls, each between two letters, so one that is kept or turned into a blank
        // shows up in its place.
        QTest::newRow("every direction control dropped")
            << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u2066e\u2067f\u2068g\u2069h\u200Ei\u200Fj\u061Ck")
            << QStringLiteral("abcdefghijk");
        // Blanks must still be collapsed once the control is gone; collapsing only before that
        // would leave two.
        QTest::newRow("control between blanks leaves one blank")
            << QStringLiteral("a \u202E b") << QStringLiteral("a b");
        QTest::newRow("empty") << QString() << QString();
    }

    void normalize()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(tulvex::form::normalize_text(input), expected);
    }

    void format_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");  // "<invalid>" for an unusable format
        QTest::newRow("default") << QStringLiteral("%d-%m-%Y") << QStringLiteral("05-03-2026");
        QTest::newRow("history stamp")
            << QStringLiteral("%d-%m-%Y %H:%M") << QStringLiteral("05-03-2026 14:07");
        QTest::newRow("names") << QStringLiteral("%a %A %b %B") << QStringLiteral("Thu Thursday Mar March");
        QTest::newRow("12-hour clock") << QStringLiteral("%I:%M:%S %p") << QStringLiteral("02:07:09 PM");
        // 5 March is day 31 + 28 + 5 = 64 of 2026, and %j pads it to three digits.
        QTest::newRow("short year, day of year, percent")
            << QStringLiteral("%y/%j %%") << QStringLiteral("26/064 %");
        QTest::newRow("literal Devanagari") << QStringLiteral("दिनांक %d") << QStringLiteral("दिनांक 05");
        QTest::newRow("unsupported directive") << QStringLiteral("%d-%Q") << QStringLiteral("<invalid>");
        QTest::newRow("dangling percent") << QStringLiteral("%d-%") << QStringLiteral("<invalid>");
        // 16 + 2 + 46 = 64 characters of format are accepted; the next row has 63 + 2 = 65 and is
        // refused.
        QTest::newRow("64 characters")
            << QString(16, QChar(u'-')) + QStringLiteral("%d") + QString(46, QChar(u'-'))
            << QString(16, QChar(u'-')) + QStringLiteral("05") + QString(46, QChar(u'-'));
        QTest::newRow("65 characters")
            << QString(63, QChar(u'-')) + QStringLiteral("%d") << QStringLiteral("<invalid>");
    }

    void format()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // Day, month, minute and second have one digit each, so missing padding shows; hour 14
        // tells %H from %I.
        const QDateTime moment(QDate(2026, 3, 5), QTime(14, 7, 9));
        const auto text = tulvex::form::format_date(format, moment);
        // A refused format gives an empty optional, which becomes the table's "<invalid>" marker
        // here.
        QCOMPARE(text.value_or(QStringLiteral("<invalid>")), expected);
    }

    // Hours 0 and 12 both leave 0 when divided by 12, yet must be written as 12; only %p tells
    // them apart.
    void midnight_and_noon_on_the_12_hour_clock()
    {
        QCOMPARE(
            *tulvex::form::format_date(QStringLiteral("%I %p"), QDateTime(QDate(2026, 1, 1), QTime(0, 0))),
            QStringLiteral("12 AM"));
        QCOMPARE(
            *tulvex::form::format_date(QStringLiteral("%I %p"), QDateTime(QDate(2026, 1, 1), QTime(12, 0))),
            QStringLiteral("12 PM"));
    }
};

QTEST_GUILESS_MAIN(TestFormText)
#include "test_form_text.moc"
