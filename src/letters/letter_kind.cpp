/*
 * Builds the list of letter kinds from their folders, checks their templates and makes the longest
 * values a kind's fields can take. list_kinds starts with the general letter and adds what
 * read_kind finds in the shipped folder, then in the operator's, a later kind replacing an earlier
 * one of the same id. A kind that fails stays in the list with its problem set. Templates are
 * checked through checked_template, which hands out only bytes that passed. Its results go into
 * one cache shared by all threads, keyed by the bytes' digest and the rules they were checked
 * against.
 */
#include "letters/letter_kind.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <mutex>

#include "form/date_format.h"
#include "form/letter_words.h"
#include "form/text.h"
#include "letters/page_rules.h"
#include "letters/template_check.h"

namespace tulvex::letters {

namespace {

// Larger files are no description or template of ours.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024;
constexpr qint64 kMaxTemplateBytes = 1024 * 1024;

// The file at `path`, at most `limit` bytes; nullopt with why in `problem` otherwise.
std::optional<QByteArray> read_limited(const QString& path, qint64 limit, std::optional<Problem>* problem)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *problem = Problem{
            KindFault::Unreadable,
            QStringLiteral("%1 cannot be read: %2")
                .arg(name, QFileInfo(path).isFile() ? file.errorString() : QStringLiteral("no such file"))};
        return std::nullopt;
    }
    // One byte more than the limit is asked for, so a file that is too large shows itself without
    // being read whole. With 64 KB up to 65537 bytes are read; a file of exactly 65536 passes.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit) {
        *problem = Problem{KindFault::TooLarge,
                           QStringLiteral("%1 is larger than %2 KB").arg(name).arg(limit / 1024)};
        return std::nullopt;
    }
    return bytes;
}

// What a check found, kept by what it checked: a template's bytes and what its kind's description
// asks of it. Shared by every thread; a handful of kinds, so it is only ever emptied when full.
class CheckedCache {
public:
    // The outer optional tells whether a result is kept, the inner one what it was: an outer value
    // holding nullopt means the template was checked and no problem was found.
    std::optional<std::optional<Problem>> find(const QByteArray& key)
    {
        const std::lock_guard lock(mutex_);
        const auto found = results_.constFind(key);
        if (found == results_.constEnd())
            return std::nullopt;
        return *found;
    }
    // Emptying the full cache loses nothing but time, as a dropped result is worked out again. Two
    // threads may miss the same key and both check it; the second then overwrites the first's
    // entry.
    void keep(const QByteArray& key, const std::optional<Problem>& result)
    {
        const std::lock_guard lock(mutex_);
        if (results_.size() >= kKept)
            results_.clear();
        results_.insert(key, result);
    }

private:
    static constexpr qsizetype kKept = 64;
    std::mutex mutex_;
    QHash<QByteArray, std::optional<Problem>> results_;
};

CheckedCache& checked_cache()
{
    static CheckedCache cache;
    return cache;
}

QByteArray digest_of(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// What a template is checked against: a kind's fields (their keys, kinds and whether required),
// or the general letter's page rules alone.
QByteArray rules_of(const LetterKind& kind)
{
    // The general letter's is the shipped page file, not a kind folder's template.
    if (kind.id == kGeneralKind && QFileInfo(kind.template_path).fileName() != kTemplateFile)
        return QByteArrayLiteral("general");
    // Each field adds its key, its kind's number and ":r" when required, so a change to one of
    // these gives a new cache key. If the check comes to depend on more of a field, that must be
    // added here too, or a kept result would be reused for different rules.
    QByteArray rules = "kind";
    for (const form::ExtraField& field : kind.fields)
        rules += '|' + field.key.toUtf8() + ':' + QByteArray::number(static_cast<int>(field.kind)) +
                 (field.required ? ":r" : "");
    return rules;
}

// The check itself runs without the cache's lock, so a slow one does not hold up other threads.
// The digest has a fixed length, so digest and rules can be joined without a separator. A pass is
// kept as well as a problem.
std::optional<Problem> check_bytes(const LetterKind& kind, const QByteArray& bytes, const QByteArray& digest)
{
    const QByteArray rules = rules_of(kind);
    const QByteArray key = digest + rules;
    if (auto kept = checked_cache().find(key))
        return *kept;
    std::optional<Problem> found;
    if (rules == QByteArrayLiteral("general"))
        found = page_reading_problem(bytes, QFileInfo(kind.template_path).fileName());
    else
        found = template_problem(bytes, Description{kind.title, kind.fields});
    checked_cache().keep(key, found);
    return found;
}

}  // namespace

bool is_kind_id(const QString& id)
{
    // One letter and up to 39 more characters, so an id has 1 to 40.
    static const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9_-]{0,39}$"));
    return form.match(id).hasMatch();
}

// Stops at the first problem and returns the kind with it. The id, the title and the template's
// path are set before anything can fail, so a faulty kind can still be listed, under its id as
// title until the description has been read.
LetterKind read_kind(const QString& id, const QString& folder, TemplateCheck when)
{
    LetterKind kind;
    kind.id = id;
    kind.title = id;
    const QDir dir(folder);
    kind.template_path = dir.filePath(kTemplateFile);
    if (!is_kind_id(id)) {
        kind.problem = Problem{
            KindFault::FolderName,
            QStringLiteral("\"%1\": a kind's folder name is a-z, 0-9, _ and -, starting with a letter")
                .arg(id)};
        return kind;
    }
    const auto description_bytes =
        read_limited(dir.filePath(kDescriptionFile), kMaxDescriptionBytes, &kind.problem);
    if (!description_bytes)
        return kind;
    Problem problem;
    const auto description = parse_description(*description_bytes, &problem);
    if (!description) {
        kind.problem = problem;
        return kind;
    }
    kind.title = description->title;
    kind.fields = description->fields;
    // Without the check the digest stays empty, so the first checked_template for this kind checks
    // the template then.
    return when == TemplateCheck::Now ? with_checked_template(kind) : kind;
}

LetterKind general_kind(const QString& template_path, const QString& title, TemplateCheck when)
{
    LetterKind kind;
    kind.id = kGeneralKind;
    kind.title = title;
    kind.template_path = template_path;
    // An operator may edit this template too: its page obeys the same rules. A missing one is told
    // when a letter is made, as "Template missing".
    if (when == TemplateCheck::Now && QFileInfo(template_path).isFile())
        kind = with_checked_template(kind);
    return kind;
}

LetterKind with_checked_template(const LetterKind& kind)
{
    LetterKind checked = kind;
    const CheckedTemplate now = checked_template(kind);
    checked.problem = now.problem;
    // The digest is kept only for a template that passed. It is what lets checked_template skip
    // the check while the file stays the same.
    checked.template_digest = now.problem ? QByteArray() : digest_of(now.bytes);
    return checked;
}

// Reads the file anew at each call, so an edit made since the kind was listed is noticed. Use the
// bytes returned here and do not read the file again, as it may have changed in between; they are
// empty when there is a problem.
CheckedTemplate checked_template(const LetterKind& kind)
{
    CheckedTemplate out;
    std::optional<Problem> unreadable;
    const auto bytes = read_limited(kind.template_path, kMaxTemplateBytes, &unreadable);
    if (!bytes) {
        out.problem = unreadable;
        return out;
    }
    const QByteArray digest = digest_of(*bytes);
    // An equal digest means that these bytes have passed for this kind. Code that changes a kind's
    // fields must therefore clear its digest, or the old pass would still count.
    if (digest != kind.template_digest || kind.template_digest.isEmpty())
        out.problem = check_bytes(kind, *bytes, digest);
    if (!out.problem)
        out.bytes = *bytes;
    return out;
}

std::vector<LetterKind> list_kinds(const KindFolders& folders, TemplateCheck when)
{
    std::vector<LetterKind> kinds{general_kind(folders.general_template, folders.general_title, when)};
    const auto add_from = [&kinds, when](const QString& folder, bool from_operator) {
        // An empty path has to be skipped, as QDir would take it for the current directory and
        // list its folders as kinds.
        if (folder.isEmpty())
            return;
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            LetterKind kind = read_kind(name, dir.filePath(name), when);
            kind.from_operator = from_operator;
            // Replaced where it stands, so an id occurs once. The new kind's problem is not looked
            // at: a faulty operator's kind also takes the place of a shipped one.
            const auto same = std::find_if(kinds.begin(), kinds.end(),
                                           [&](const LetterKind& k) { return k.id == kind.id; });
            if (same != kinds.end())
                *same = std::move(kind);
            else
                kinds.push_back(std::move(kind));
        }
    };
    // The order decides who wins: the operator's folder comes second, so its kinds replace the
    // shipped ones.
    add_from(folders.shipped, false);
    add_from(folders.operator_kinds, true);
    std::stable_sort(kinds.begin() + 1, kinds.end(),
                     [](const LetterKind& a, const LetterKind& b) { return a.id < b.id; });
    // The general one may itself be replaced, and then sorts first all the same.
    const auto general =
        std::find_if(kinds.begin(), kinds.end(), [](const LetterKind& k) { return k.id == kGeneralKind; });
    // There is a general kind to find in every case, as the list starts with one and a replacement
    // has the same id; `general + 1` is therefore valid.
    std::rotate(kinds.begin(), general, general + 1);
    return kinds;
}

// The pointer is into `kinds`, so it holds only as long as that vector lives and is not changed;
// nullptr when no kind has the id.
const LetterKind* find_kind(const std::vector<LetterKind>& kinds, const QString& id)
{
    const auto found =
        std::find_if(kinds.begin(), kinds.end(), [&](const LetterKind& k) { return k.id == id; });
    return found == kinds.end() ? nullptr : &*found;
}

form::ExtraValues longest_values(const std::vector<form::ExtraField>& fields, const QString& date_format,
                                 const QDateTime& now)
{
    // Wide, dense words, as a long village and tehsil name would be.
    const QString words = form::letter_words::long_words() + u' ';
    form::ExtraValues values;
    for (const form::ExtraField& field : fields) {
        QString text;
        switch (field.kind) {
            case form::ExtraKind::Text:
            case form::ExtraKind::Name: {
                // As many letters as the field takes, each with its marks.
                while (form::letter_count(text) < field.max_length) text += words;
                // The loop above adds whole runs of words and may overshoot, so the text is cut
                // back here. Counting grapheme clusters keeps a letter and its marks together,
                // where a cut by QChar could part them.
                QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
                qsizetype end = 0;
                for (int letter = 0; letter < field.max_length; ++letter) end = clusters.toNextBoundary();
                text = text.left(end);
                // No blank at the end, which normalising would drop.
                if (text.endsWith(u' '))
                    text.chop(1);
                break;
            }
            case form::ExtraKind::Number: text = QString::number(field.max); break;
            case form::ExtraKind::Year:
                // This year, held within the field's range. With 2024 as the year, a range of 1900
                // to 1950 gives 1950 and one of 2030 to 2040 gives 2030.
                text = QString::number(
                    std::max<qint64>(field.min, std::min<qint64>(field.max, now.date().year())));
                break;
            case form::ExtraKind::Amount: text = form::indian_grouping(field.max); break;
            case form::ExtraKind::Date: text = form::format_date(date_format, now).value_or(QString()); break;
            case form::ExtraKind::Choice:
                // Needs at least one choice, as the result of max_element is dereferenced. Length
                // is counted in QChars, not in drawn width, and the first of equally long choices
                // is taken.
                text =
                    *std::max_element(field.choices.begin(), field.choices.end(),
                                      [](const QString& a, const QString& b) { return a.size() < b.size(); });
                break;
        }
        values.insert(field.key, text);
    }
    return values;
}

form::Customer longest_customer(const QString& date_format, const QDateTime& now)
{
    form::Customer customer = form::letter_words::long_customer();
    // The date is written for `now` in the given format, and is empty when format_date gives none.
    customer.date = form::format_date(date_format, now).value_or(QString());
    return customer;
}

}  // namespace tulvex::letters
