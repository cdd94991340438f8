#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

#include "letters/letter_kind.h"
#include "setup/app_services.h"

namespace tulvex::store {
class Settings;
}

namespace tulvex::gui {
class MainWindow;
}

namespace tulvex {

class FormState;

// The letter kinds the program offers, read once at start, and which of them the form is for:
// the one chosen last when it can still be used, the general declaration otherwise.
class LetterChoice : public QObject {
public:
    LetterChoice(const AppServices& services, const store::Settings& settings, FormState& form);

    const std::vector<letters::LetterKind>& kinds() const { return kinds_; }
    // The form's kind.
    const letters::LetterKind& current() const;
    // Each kind's title by id, as the history names a record's letter; a record without a kind is
    // the general declaration's, under the empty id.
    QMap<QString, QString> titles() const;

    // Lists the kinds in `window` and shows the current one's fields.
    void attach(gui::MainWindow* window);
    // The operator chose `id` in the selector; a kind that cannot be used is not taken.
    void choose(const QString& id);

private:
    void show_fields();

    std::vector<letters::LetterKind> kinds_;
    // What the window shows now: the kind's id and the keys of its fields asked for the relation.
    QStringList shown_;
    FormState& form_;
    QPointer<gui::MainWindow> window_;
};

}  // namespace tulvex
