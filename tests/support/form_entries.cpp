#include "support/form_entries.h"

#include <QLineEdit>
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
    for (const form::CustomerField& field : form::kCustomerFields)
        set_field(root, field.field, customer.*field.member);
}

form::Customer sample_customer()
{
    return {QStringLiteral("सुनीता देवी"), QStringLiteral("रामकृष्ण प्रसाद"),           QStringLiteral("42"),
            QStringLiteral("गृहिणी"),     QStringLiteral("ग्राम क्षेत्रपाल, प्रयागराज"), QStringLiteral("प्रयागराज"),
            QStringLiteral("05-03-2026")};
}

}  // namespace tulvex::testing
