#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

namespace tulvex::platform {

namespace {

// Every box's text is plain text: it may name a file, a scanner or a letter kind, or quote what a
// program said, and Qt would otherwise guess whether it is markup.
void show_box(QMessageBox::Icon icon, QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void QtDialogs::show_error(QWidget* owner, const QString& title, const QString& text)
{
    show_box(QMessageBox::Critical, owner, title, text);
}

void QtDialogs::show_warning(QWidget* owner, const QString& title, const QString& text)
{
    show_box(QMessageBox::Warning, owner, title, text);
}

void QtDialogs::show_info(QWidget* owner, const QString& title, const QString& text)
{
    show_box(QMessageBox::Information, owner, title, text);
}

bool QtDialogs::ask_yes_no(QWidget* owner, const QString& title, const QString& text)
{
    // The buttons speak the program's language, with the English word as everywhere else.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(yes_);
    box.button(QMessageBox::No)->setText(no_);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::choose_open_file(QWidget* owner, const QString& title, const QString& start_dir,
                                    const QStringList& filters)
{
    return QFileDialog::getOpenFileName(owner, title, start_dir, filters.join(QStringLiteral(";;")));
}

QStringList QtDialogs::choose_open_files(QWidget* owner, const QString& title, const QString& start_dir,
                                         const QStringList& filters)
{
    return QFileDialog::getOpenFileNames(owner, title, start_dir, filters.join(QStringLiteral(";;")));
}

QString QtDialogs::choose_folder(QWidget* owner, const QString& title, const QString& start_dir)
{
    return QFileDialog::getExistingDirectory(owner, title, start_dir);
}

}  // namespace tulvex::platform
