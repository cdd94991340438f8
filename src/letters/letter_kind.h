#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "form/customer.h"
#include "form/extra_fields.h"
#include "letters/description.h"
#include "letters/problem.h"

namespace tulvex::letters {

// The built-in kind: the general self-declaration, made from the shipped template file.
inline const QString kGeneralKind = QStringLiteral("general");
// A kind's folder holds these two files.
inline const QString kDescriptionFile = QStringLiteral("letter.json");
inline const QString kTemplateFile = QStringLiteral("template.html");
// Where the operator's own kinds live inside the working folder.
inline const QString kOperatorFolder = QStringLiteral("letters");

// A letter kind as the program offers it.
struct LetterKind {
    QString id;     // its folder's name
    QString title;  // the folder's name when the description could not be read
    QString template_path;
    std::vector<form::ExtraField> fields;
    std::optional<Problem> problem;  // why it cannot be used; none when it can
    bool from_operator = false;
    // The SHA-256 of the template's bytes as they were checked; empty while not checked yet.
    QByteArray template_digest;

    bool usable() const { return !problem; }
};

// Whether `id` can name a kind: lower-case letters, digits, "_" and "-", starting with a letter.
bool is_kind_id(const QString& id);

// Whether a kind's template is checked as the kinds are read, or only once a letter of it is made
// (the command line, where a kind no job uses must cost nothing).
enum class TemplateCheck { Now, WhenUsed };

// The kind in `folder`, named `id`, checked whole (its template only later, if so asked).
LetterKind read_kind(const QString& id, const QString& folder, TemplateCheck when = TemplateCheck::Now);

// The general declaration over the template file at `template_path`, called `title`.
LetterKind general_kind(const QString& template_path, const QString& title,
                        TemplateCheck when = TemplateCheck::Now);

// `kind` with its template checked as it is on disk now (problem and digest set).
LetterKind with_checked_template(const LetterKind& kind);

// The template a letter of `kind` is made from: its bytes as they are on disk now, read once, and
// checked (a kind's rules, or the general letter's page rules) unless they are the very bytes the
// kind was checked with. Results are kept by the bytes' content, so an unchanged template is
// never checked twice and one swapped on disk is checked before it is used.
struct CheckedTemplate {
    QByteArray bytes;
    std::optional<Problem> problem;  // set: the bytes must not be used
};
CheckedTemplate checked_template(const LetterKind& kind);

struct KindFolders {
    QString general_template;  // the shipped general template file
    QString general_title;     // what the general declaration is called
    QString shipped;           // the folder of the shipped kinds
    QString operator_kinds;    // the working folder's "letters"
};

// Every kind: the general one first, then by id. An operator's kind replaces a shipped one of the
// same id, even when it is broken, so the operator's wording is never silently swapped for ours.
std::vector<LetterKind> list_kinds(const KindFolders& folders, TemplateCheck when = TemplateCheck::Now);

// The kind named `id` in `kinds`; nullptr when there is none.
const LetterKind* find_kind(const std::vector<LetterKind>& kinds, const QString& id);

// The longest values the fields allow, for a size check: texts of their full length in letters
// (each with its marks) of wide words, the largest amount and number, the longest choice, a date in the style
// in force.
form::ExtraValues longest_values(const std::vector<form::ExtraField>& fields, const QString& date_format,
                                 const QDateTime& now);

// A customer with long particulars, as the size check fills a letter with, the letter dated `now`
// in the style in force: the same moment longest_values takes, so a year field's value can never
// fall after the letter's own year.
form::Customer longest_customer(const QString& date_format, const QDateTime& now);

}  // namespace tulvex::letters
