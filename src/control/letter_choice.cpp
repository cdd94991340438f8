#include "control/letter_choice.h"

#include "control/form_state.h"
#include "gui/main_window.h"
#include "platform/variables.h"
#include "setup/generation_setup.h"
#include "store/settings.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex {

LetterChoice::LetterChoice(const AppServices& services, const store::Settings& settings, FormState& form)
    : kinds_(letters::list_kinds(kind_folders(services, words::general_title()))), form_(form)
{
    const QString last = settings.last_kind();
    const letters::LetterKind* kind = letters::find_kind(kinds_, last);
    // A file that names a kind has had one chosen, even if that kind is gone now.
    form_.set_kind(kind != nullptr && kind->usable() ? last : letters::kGeneralKind, !last.isEmpty());
    form_.set_extras(settings.last_extra());
}

const letters::LetterKind& LetterChoice::current() const
{
    const letters::LetterKind* kind = letters::find_kind(kinds_, form_.kind());
    return kind != nullptr && kind->usable() ? *kind : kinds_.front();
}

QMap<QString, QString> LetterChoice::titles() const
{
    QMap<QString, QString> titles;
    for (const letters::LetterKind& kind : kinds_) titles.insert(kind.id, kind.title);
    titles.insert(QString(), kinds_.front().title);
    return titles;
}

void LetterChoice::attach(gui::MainWindow* window)
{
    window_ = window;
    // A field asked only of a wife (her father's name) comes and goes with the relation.
    connect(&form_.variable(form::Field::Relation), &platform::TextVar::changed, this,
            [this] { show_fields(); });
    std::vector<gui::KindEntry> entries;
    for (const letters::LetterKind& kind : kinds_)
        entries.push_back({kind.id, kind.title, words::explain(kind)});
    window->set_letter_kinds(entries, current().id);
    show_fields();
}

void LetterChoice::choose(const QString& id)
{
    const letters::LetterKind* kind = letters::find_kind(kinds_, id);
    if (kind == nullptr || !kind->usable())
        return;
    form_.set_kind(id, true);
    show_fields();
}

void LetterChoice::show_fields()
{
    if (!window_)
        return;
    const form::Relation relation =
        form::relation_from(form_.customer().relation).value_or(form::Relation::Unstated);
    std::vector<form::ExtraField> asked;
    QStringList keys{current().id};
    for (const form::ExtraField& field : current().fields) {
        if (form::applies(field, relation)) {
            asked.push_back(field);
            keys << field.key;
        }
    }
    // Another relation that asks for the same fields leaves them, and the keyboard, as they are.
    if (keys == shown_)
        return;
    shown_ = keys;
    window_->show_extra_fields(asked, [this](const QString& key) { return form_.extra(key); });
}

}  // namespace tulvex
