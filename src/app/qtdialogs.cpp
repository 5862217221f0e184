/*
 * Implements the Dialogs interface with Qt's message box, input dialog and file dialogs. Each call
 * builds a modal dialog, runs it to the end and maps Qt's result back to the interface's plain
 * types. Every dialog is owned by whatever parentWindow returns at call time. The Yes, No and
 * Cancel captions come from uiText, so they follow the program's own texts.
 */
#include "qtdialogs.h"
#include "uitext.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Dialogs::Icon::None, and any value not listed, falls through to NoIcon.
QMessageBox::Icon messageIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QWidget *QtDialogs::parentWindow() const
{
    // Over the preview or another modal window, not behind it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_parent;
}

void QtDialogs::message(const QString &caption, const QString &text, Icon icon)
{
    QMessageBox box(messageIcon(icon), caption, text, QMessageBox::Ok, parentWindow());
    box.exec();
}

bool QtDialogs::question(const QString &caption, const QString &text, Icon icon, bool defaultYes)
{
    QMessageBox box(
        messageIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No, parentWindow());
    box.button(QMessageBox::Yes)->setText(uiText("dialogs.yes"));
    box.button(QMessageBox::No)->setText(uiText("dialogs.no"));
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Escape counts as No, so only an explicit Yes returns true.
    return box.exec() == QMessageBox::Yes;
}

Dialogs::Choice QtDialogs::questionWithCancel(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentWindow());
    box.button(QMessageBox::Yes)->setText(uiText("dialogs.yes"));
    box.button(QMessageBox::No)->setText(uiText("dialogs.no"));
    box.button(QMessageBox::Cancel)->setText(uiText("dialogs.cancel"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // Any result other than Yes or No counts as Cancel, including Escape and closing the window.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Choice::Yes;
    case QMessageBox::No:
        return Choice::No;
    default:
        return Choice::Cancel;
    }
}

std::optional<QString> QtDialogs::inputText(
    const QString &caption, const QString &prompt, const QString &value)
{
    bool ok = false;
    const QString text
        = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    // A cancelled dialog gives nullopt, so callers can tell it apart from an accepted empty
    // string.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::openFile(const QString &caption, const QString &folder, const QString &filter)
{
    // An empty string means the user cancelled.
    return QFileDialog::getOpenFileName(parentWindow(), caption, folder, filter);
}

QString QtDialogs::saveFile(const QString &caption, const QString &folder, const QString &filter,
    const QString &defaultSuffix)
{
    // A dialog object is built here so that a default suffix can be set. A name typed without an
    // extension gets that suffix appended.
    QFileDialog dialog(parentWindow(), caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
