#pragma once

#include <QString>
#include <QStringList>

#include <utility>

class QWidget;

namespace tulvex::platform {

// Every message box and chooser the program shows goes through this seam, so tests can record
// what would have been shown and script the user's answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void show_error(QWidget* owner, const QString& title, const QString& text) = 0;
    virtual void show_warning(QWidget* owner, const QString& title, const QString& text) = 0;
    virtual void show_info(QWidget* owner, const QString& title, const QString& text) = 0;
    virtual bool ask_yes_no(QWidget* owner, const QString& title, const QString& text) = 0;

    // `filters` in Qt's notation ("Images (*.png *.jpg)"); an empty result means cancelled.
    virtual QString choose_open_file(QWidget* owner, const QString& title, const QString& start_dir,
                                     const QStringList& filters) = 0;
    // Several files at once; an empty list means cancelled. Where only one can be chosen, that one.
    virtual QStringList choose_open_files(QWidget* owner, const QString& title, const QString& start_dir,
                                          const QStringList& filters)
    {
        const QString one = choose_open_file(owner, title, start_dir, filters);
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    virtual QString choose_folder(QWidget* owner, const QString& title, const QString& start_dir) = 0;
};

// Production implementation: QMessageBox and QFileDialog, modal to the owner.
class QtDialogs final : public Dialogs {
public:
    // The question boxes' two buttons say `yes` and `no`.
    QtDialogs(QString yes, QString no) : yes_(std::move(yes)), no_(std::move(no)) {}

    void show_error(QWidget* owner, const QString& title, const QString& text) override;
    void show_warning(QWidget* owner, const QString& title, const QString& text) override;
    void show_info(QWidget* owner, const QString& title, const QString& text) override;
    bool ask_yes_no(QWidget* owner, const QString& title, const QString& text) override;
    QString choose_open_file(QWidget* owner, const QString& title, const QString& start_dir,
                             const QStringList& filters) override;
    QStringList choose_open_files(QWidget* owner, const QString& title, const QString& start_dir,
                                  const QStringList& filters) override;
    QString choose_folder(QWidget* owner, const QString& title, const QString& start_dir) override;

private:
    QString yes_;
    QString no_;
};

}  // namespace tulvex::platform
