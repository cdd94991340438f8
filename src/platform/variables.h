#pragma once

#include <QObject>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tulvex::platform {

// Observable text value: widgets bound to it show the value and write the user's edits back.
class TextVar final : public QObject {
    Q_OBJECT
public:
    explicit TextVar(QString initial = {}, QObject* parent = nullptr);

    const QString& get() const { return value_; }
    // Notifies only when the value really changes, so two-way bindings do not loop.
    void set(const QString& value);

signals:
    void changed(const QString& value);

private:
    QString value_;
};

// Observable boolean value, the counterpart of TextVar for check boxes.
class BoolVar final : public QObject {
    Q_OBJECT
public:
    explicit BoolVar(bool initial = false, QObject* parent = nullptr);

    bool get() const { return value_; }
    void set(bool value);

signals:
    void changed(bool value);

private:
    bool value_;
};

// Two-way: the entry shows the variable, and typing writes back at once.
void bind(QLineEdit* entry, TextVar* var);
// One-way: the label follows the variable.
void bind(QLabel* label, TextVar* var);
// Two-way: the check box shows the variable, and toggling writes back.
void bind(QCheckBox* box, BoolVar* var);

}  // namespace tulvex::platform
