// Outside text is text: a letter kind's title, labels and choices, a file's or a scanner's name
// and what a program said are shown literally wherever they appear (labels, tool tips, message
// boxes, menus), and however long they are, no window grows wider for them.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include "control/letter_choice.h"
#include "gui/look.h"
#include "gui/main_window.h"
#include "gui/option_menu.h"
#include "platform/dialogs.h"
#include "platform/variables.h"
#include "support/app_fixture.h"
#include "support/files.h"
#include "words/words.h"

namespace {

// Markup that Qt reads without end when it takes it for rich text, and some that merely shows.
const QString kEndless = QStringLiteral("<img src=\"file:///dev/zero\">");
const QString kBold = QStringLiteral("<b>OBC</b>");

qint64 resident_mb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

// What a reader of `html` (a tool tip as Qt shows it) sees.
QString as_read(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

}  // namespace

class TestOutsideText : public tulvex::testing::AppFixture {
    Q_OBJECT

    // A kind in the working folder's letters; its page passes every check.
    void write_kind(const QString& id, const QString& description, const QByteArray& page)
    {
        const QString folder = QDir(paths_.cert_dir).filePath(QStringLiteral("letters/") + id);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("letter.json")),
                                             description.toUtf8()));
        QVERIFY(tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("template.html")), page));
    }

    void write_markup_kind()
    {
        const QString description =
            QStringLiteral(
                R"({"title": "%1 %2", "fields": [{"key": "category", "label": "%3", "kind": "choice",)"
                R"( "required": true, "choices": ["%2", "%1"]}]})")
                .arg(QString(kEndless).replace(u'"', QStringLiteral("\\\"")), kBold,
                     QString(kEndless).replace(u'"', QStringLiteral("\\\"")));
        write_kind(
            QStringLiteral("markup"), description,
            "{{name}} {{father_or_husband_name}} {{age}} {{occupation}} {{residence}} {{place}} {{date}} "
            "{{category}} {{#sign_base64}}<img src=\"{{{sign_base64}}}\">{{/sign_base64}}");
    }

    QComboBox* kinds() const { return named<QComboBox>("kind_box"); }

    // The kind's field as the window shows it: its label and the choice box.
    void check_markup_fields_literal()
    {
        auto* box = named<QComboBox>("category_entry");
        QVERIFY(box != nullptr);
        QLabel* label = nullptr;
        for (QLabel* candidate : master_->findChildren<QLabel*>())
            if (candidate->buddy() == box)
                label = candidate;
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), kEndless);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(box->accessibleName(), kEndless);
        QVERIFY(box->findData(kBold) > 0);
        QVERIFY(box->findData(kEndless) > 0);
        QCOMPARE(box->itemText(box->findData(kBold)), kBold);
    }

private slots:
    void init() { QVERIFY(fresh_home()); }
    void cleanup() { close_app(); }

    // Every label of the program is plain text, so no outside text is ever taken for markup.
    void every_label_of_every_window_is_plain_text()
    {
        create_app(base_services());
        app_->open_settings_window();
        app_->open_history_window();
        app_->open_about_window();
        int labels = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (QLabel* label : window->findChildren<QLabel*>()) {
                ++labels;
                QVERIFY2(label->textFormat() == Qt::PlainText,
                         qPrintable(window->objectName() + QStringLiteral(": ") + label->text()));
            }
        }
        QVERIFY(labels > 20);
    }

    void kind_of_markup_shows_it_literally_at_start_up()
    {
        write_markup_kind();
        QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, R"({"last_kind": "markup"})"));
        const qint64 before = resident_mb();
        create_app(base_services());
        QCOMPARE(app_->letters().current().id, QStringLiteral("markup"));
        check_markup_fields_literal();
        const int index = kinds()->findData(QStringLiteral("markup"));
        QCOMPARE(kinds()->itemText(index), kEndless + QStringLiteral(" ") + kBold);
        // Nothing was read from /dev/zero: the program is as large as it always is.
        QVERIFY(show_active());
        QVERIFY2(resident_mb() - before < 300, qPrintable(QString::number(resident_mb() - before)));
    }

    void kind_of_markup_shows_it_literally_when_chosen()
    {
        write_markup_kind();
        const qint64 before = resident_mb();
        create_app(base_services());
        QVERIFY(show_active());
        QCOMPARE(app_->letters().current().id, QStringLiteral("general"));
        const int index = kinds()->findData(QStringLiteral("markup"));
        QVERIFY(index > 0);
        kinds()->setCurrentIndex(index);
        emit kinds()->activated(index);
        QCOMPARE(app_->letters().current().id, QStringLiteral("markup"));
        check_markup_fields_literal();
        QApplication::processEvents();
        QVERIFY2(resident_mb() - before < 300, qPrintable(QString::number(resident_mb() - before)));
    }

    // A tool tip, a widget's own or an item's in a list, is shown as the text it is.
    void tool_tips_show_markup_as_text()
    {
        create_app(base_services());
        QVERIFY(show_active());
        write_markup_kind();
        QPushButton* button = named<QPushButton>("generate_button");
        button->setToolTip(kEndless + kBold);
        QHelpEvent own(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &own);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(as_read(QToolTip::text()), kEndless + kBold);

        QComboBox* box = kinds();
        box->setItemData(0, QString(kBold + kEndless), Qt::ToolTipRole);
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTRY_VERIFY(list->isVisible());
        const QRect first = list->visualRect(list->model()->index(0, 0));
        QHelpEvent item(QEvent::ToolTip, first.center(), list->viewport()->mapToGlobal(first.center()));
        QApplication::sendEvent(list->viewport(), &item);
        QTRY_COMPARE(as_read(QToolTip::text()), kBold + kEndless);
        box->hidePopup();
    }

    // The program's own message boxes take their text as plain text.
    void message_boxes_show_markup_as_text()
    {
        tulvex::platform::QtDialogs dialogs(tulvex::words::yes(), tulvex::words::no());
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            shown = box->text();
            format = box->textFormat();
            box->accept();
        });
        dialogs.show_error(nullptr, QStringLiteral("त्रुटि"), kEndless + kBold);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, kEndless + kBold);
    }

    // A scanner's name is listed and chosen as it is, an "&" in it a letter, not a shortcut.
    void menu_entries_are_the_names_they_list()
    {
        tulvex::platform::TextVar value;
        tulvex::gui::OptionMenu menu(&value, nullptr);
        const QString name = QStringLiteral("WIA | Brother & Co <b>DCP</b>");
        menu.add_value(name);
        QCOMPARE(menu.entry_labels(), QStringList{name});
        QVERIFY(menu.choose(name));
        QCOMPARE(value.get(), name);
        QCOMPARE(menu.value(), name);
        QCOMPARE(menu.toolTip(), name);
        // What the button's face and the menu show, "&&" being Qt's way of showing "&".
        QCOMPARE(menu.text(), QStringLiteral("WIA | Brother && Co <b>DCP</b>"));
    }

    // Kinds that cannot be used, with long titles and longer reasons: listed within the
    // selector's width, and every button of the window stays in view.
    void broken_kinds_leave_the_window_as_wide_as_it_was()
    {
        const QString long_name = QString(300, u'a');
        for (int i = 1; i <= 4; ++i) {
            write_kind(QStringLiteral("broken%1").arg(i),
                       QStringLiteral(R"({"title": "%1 %2"})").arg(i).arg(QString(90, u'क')),
                       "{{name}} {{" + long_name.toLatin1() + "}}");
        }
        create_app(base_services());
        QVERIFY(show_active());
        QCOMPARE(master_->width(), 960);
        auto* scroll = named<QScrollArea>("window_scroll");
        QVERIFY(scroll != nullptr);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        int buttons = 0;
        for (QPushButton* button : master_->findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            ++buttons;
            const QRect where(button->mapTo(master_.get(), QPoint(0, 0)), button->size());
            QVERIFY2(master_->rect().contains(where), qPrintable(button->objectName()));
        }
        QVERIFY(buttons >= 8);
        const int index = kinds()->findData(QStringLiteral("broken1"));
        QVERIFY(index > 0);
        QVERIFY(kinds()->itemData(index, Qt::ToolTipRole).toString().contains(long_name));
        QVERIFY(kinds()->itemText(index).size() < 120);
    }
};

QTEST_MAIN(TestOutsideText)
#include "test_outside_text.moc"
