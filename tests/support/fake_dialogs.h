#pragma once

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

#include "platform/dialogs.h"

namespace tulvex::testing {

// Records every dialog the program asks for and answers from a script, so no test ever blocks.
class FakeDialogs final : public platform::Dialogs {
public:
    struct Shown {
        QString kind;  // "error", "warning", "info", "yes_no", "open_file", "open_files", "folder"
        QWidget* owner = nullptr;
        QString title;
        QString text;         // message text, or the starting folder for choosers
        QStringList filters;  // a file chooser's
    };

    QList<Shown> shown;
    QQueue<bool> yes_no_answers;        // empty queue answers "no"
    QQueue<QString> file_answers;       // empty queue answers "cancelled"
    QQueue<QStringList> files_answers;  // several files at once; likewise
    QQueue<QString> folder_answers;
    // Run while a message box is "open", with its owner: a real box hands the keyboard back to its
    // owner when it closes, which a test can imitate here.
    std::function<void(QWidget* owner)> while_shown;

    // Nothing recorded, nothing queued.
    void reset()
    {
        shown.clear();
        yes_no_answers.clear();
        file_answers.clear();
        files_answers.clear();
        folder_answers.clear();
        while_shown = nullptr;
    }

    void show_error(QWidget* owner, const QString& title, const QString& text) override;
    void show_warning(QWidget* owner, const QString& title, const QString& text) override;
    void show_info(QWidget* owner, const QString& title, const QString& text) override;
    bool ask_yes_no(QWidget* owner, const QString& title, const QString& text) override;
    QString choose_open_file(QWidget* owner, const QString& title, const QString& start_dir,
                             const QStringList& filters) override;
    QStringList choose_open_files(QWidget* owner, const QString& title, const QString& start_dir,
                                  const QStringList& filters) override;
    QString choose_folder(QWidget* owner, const QString& title, const QString& start_dir) override;
};

}  // namespace tulvex::testing
