/*
 * Keeps a test running where a real dialog would wait for a person. A call first appends its
 * record to `shown`; a message box then runs `while_shown` if it is set, while the question and
 * the choosers take the next answer from the queue of their own kind. Answers go out in the order
 * they were queued, so a test queues them before the program asks.
 */
#include "support/fake_dialogs.h"

namespace tulvex::testing {

void FakeDialogs::show_error(QWidget* owner, const QString& title, const QString& text)
{
    // Recorded before the callback runs, so `while_shown` finds this box as the last entry of
    // `shown`.
    shown.append({QStringLiteral("error"), owner, title, text, {}});
    if (while_shown)
        while_shown(owner);
}

void FakeDialogs::show_warning(QWidget* owner, const QString& title, const QString& text)
{
    shown.append({QStringLiteral("warning"), owner, title, text, {}});
    if (while_shown)
        while_shown(owner);
}

void FakeDialogs::show_info(QWidget* owner, const QString& title, const QString& text)
{
    shown.append({QStringLiteral("info"), owner, title, text, {}});
    if (while_shown)
        while_shown(owner);
}

bool FakeDialogs::ask_yes_no(QWidget* owner, const QString& title, const QString& text)
{
    shown.append({QStringLiteral("yes_no"), owner, title, text, {}});
    // With only `true` queued, the first question gets true and the second false; dequeue() itself
    // must not be called on an empty queue.
    return yes_no_answers.isEmpty() ? false : yes_no_answers.dequeue();
}

QString FakeDialogs::choose_open_file(QWidget* owner, const QString& title, const QString& start_dir,
                                      const QStringList& filters)
{
    shown.append({QStringLiteral("open_file"), owner, title, start_dir, filters});
    return file_answers.isEmpty() ? QString() : file_answers.dequeue();
}

QStringList FakeDialogs::choose_open_files(QWidget* owner, const QString& title, const QString& start_dir,
                                           const QStringList& filters)
{
    shown.append({QStringLiteral("open_files"), owner, title, start_dir, filters});
    return files_answers.isEmpty() ? QStringList() : files_answers.dequeue();
}

QString FakeDialogs::choose_folder(QWidget* owner, const QString& title, const QString& start_dir)
{
    shown.append({QStringLiteral("folder"), owner, title, start_dir, {}});
    return folder_answers.isEmpty() ? QString() : folder_answers.dequeue();
}

}  // namespace tulvex::testing
