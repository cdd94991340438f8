/*
 * Holds observable values and ties widgets to them through Qt signals. Each binding first copies
 * the variable into the widget, then connects, so the variable's value wins at the start. Setting
 * an equal value emits nothing, which ends the round trip of a two-way binding.
 */
#include "platform/variables.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace tulvex::platform {

TextVar::TextVar(QString initial, QObject* parent) : QObject(parent), value_(std::move(initial)) {}

void TextVar::set(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    emit changed(value_);
}

BoolVar::BoolVar(bool initial, QObject* parent) : QObject(parent), value_(initial) {}

void BoolVar::set(bool value)
{
    if (value == value_)
        return;
    value_ = value;
    emit changed(value_);
}

void bind(QLineEdit* entry, TextVar* var)
{
    entry->setText(var->get());
    // Typing "ab" sets the variable, whose signal comes back here with "ab" and is ignored. With
    // the entry as context, the connection ends when either object is destroyed.
    QObject::connect(var, &TextVar::changed, entry, [entry](const QString& value) {
        // Keep the cursor where it is when the variable already holds the typed text.
        if (entry->text() != value)
            entry->setText(value);
    });
    QObject::connect(entry, &QLineEdit::textChanged, var, [var](const QString& text) { var->set(text); });
}

void bind(QLabel* label, TextVar* var)
{
    label->setText(var->get());
    QObject::connect(var, &TextVar::changed, label, &QLabel::setText);
}

void bind(QCheckBox* box, BoolVar* var)
{
    box->setChecked(var->get());
    QObject::connect(var, &BoolVar::changed, box, &QCheckBox::setChecked);
    QObject::connect(box, &QCheckBox::toggled, var, [var](bool checked) { var->set(checked); });
}

}  // namespace tulvex::platform
