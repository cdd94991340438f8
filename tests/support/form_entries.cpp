/*
 * Works the form through its real widgets, so the program's own signal handlers run as they would
 * for an operator. Customer fields and the kind's extra fields are both found by object name, a
 * key followed by "_entry". choose_kind selects the letter kind, fill_form and fill_extras type
 * values in, and the sample functions supply values for them. tab_stops instead follows the
 * keyboard from widget to widget.
 */
#include "support/form_entries.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

namespace tulvex::testing {

QLineEdit* field_entry(const QWidget* root, form::Field field)
{
    return root->findChild<QLineEdit*>(QString::fromLatin1(form::customer_field(field).key) +
                                       QStringLiteral("_entry"));
}

void set_field(const QWidget* root, form::Field field, const QString& text)
{
    if (QLineEdit* entry = field_entry(root, field))
        entry->setText(text);
}

QString field_text(const QWidget* root, form::Field field)
{
    const QLineEdit* entry = field_entry(root, field);
    return entry != nullptr ? entry->text() : QString();
}

void fill_form(const QWidget* root, const form::Customer& customer)
{
    // Each table row pairs a field's id with a pointer to the Customer member holding its value,
    // so a field added to the table is filled here without further change.
    for (const form::CustomerField& field : form::kCustomerFields)
        set_field(root, field.field, customer.*field.member);
}

form::Customer sample_customer()
{
    return {QStringLiteral("सुनीता देवी"), QStringLiteral("रामकृष्ण प्रसाद"),           QStringLiteral("42"),
            QStringLiteral("गृहिणी"),     QStringLiteral("ग्राम क्षेत्रपाल, प्रयागराज"), QStringLiteral("प्रयागराज"),
            QStringLiteral("05-03-2026")};
}

bool choose_kind(const QWidget* root, const QString& id)
{
    auto* box = root->findChild<QComboBox*>(QStringLiteral("kind_box"));
    // findData answers -1 for an id that is not listed, the same value a missing box gives, so one
    // test below covers both.
    const int index = box != nullptr ? box->findData(id) : -1;
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so handlers
    // tied to it would not run without this line.
    emit box->activated(index);
    return true;
}

void fill_extras(const QWidget* root, const form::ExtraValues& values)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString name = it.key() + QStringLiteral("_entry");
        if (auto* line = root->findChild<QLineEdit*>(name))
            line->setText(it.value());
        else if (auto* box = root->findChild<QComboBox*>(name))
            box->setCurrentIndex(box->findData(it.value()));
    }
}

form::ExtraValues sample_extras(const QString& id)
{
    if (id == QStringLiteral("income"))
        return {{QStringLiteral("annual_income"), QStringLiteral("1,25,000")},
                {QStringLiteral("income_source"), QStringLiteral("खेती एवं मज़दूरी")},
                {QStringLiteral("family_members"), QStringLiteral("5")},
                {QStringLiteral("financial_year"), QStringLiteral("2025-26")}};
    if (id == QStringLiteral("residence"))
        return {{QStringLiteral("since_year"), QStringLiteral("1998")},
                {QStringLiteral("tehsil"), QStringLiteral("सदर")},
                {QStringLiteral("district"), QStringLiteral("प्रयागराज")},
                {QStringLiteral("purpose"), QStringLiteral("छात्रवृत्ति आवेदन")}};
    if (id == QStringLiteral("caste"))
        return {{QStringLiteral("caste"), QStringLiteral("कुर्मी")},
                {QStringLiteral("sub_caste"), QStringLiteral("पटेल")},
                {QStringLiteral("category"), QStringLiteral("अन्य पिछड़ा वर्ग (OBC)")}};
    // Any other id, "general" among them, gets no extra values.
    return {};
}

}  // namespace tulvex::testing

namespace tulvex::testing {

QStringList tab_stops(QWidget* start, int presses)
{
    QStringList stops;
    start->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < presses; ++i) {
        // Each key goes to whatever holds the focus now, not to start, so the walk continues from
        // the last stop. With no focus at all the list ends early and is shorter than presses.
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) {
            stops << QStringLiteral("(nothing)");
            break;
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = QApplication::focusWidget();
        // qobject_cast passes null through, so this is simply false when the focus was lost; the
        // null test below comes first for the same reason.
        const bool control = qobject_cast<QAbstractButton*>(focused) != nullptr ||
                             qobject_cast<QLineEdit*>(focused) != nullptr ||
                             qobject_cast<QComboBox*>(focused) != nullptr ||
                             qobject_cast<QAbstractItemView*>(focused) != nullptr ||
                             qobject_cast<QTextBrowser*>(focused) != nullptr;
        stops << (focused == nullptr ? QStringLiteral("(nothing)")
                  : control          ? focused->objectName()
                                     : QStringLiteral("(no control: %1 %2)")
                                  .arg(QString::fromLatin1(focused->metaObject()->className()),
                                       focused->objectName()));
    }
    return stops;
}

}  // namespace tulvex::testing
