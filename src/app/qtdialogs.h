/*
 * Declares the Qt-backed Dialogs implementation, which keeps a guarded pointer to the window set
 * through setParentWindow. Each override shows a modal dialog, and parentWindow picks its owner at
 * call time.
 */
#pragma once

#include "dialogs.h"

#include <QPointer>
#include <QWidget>

// The program's dialogs, shown with Qt's message boxes, input box and file dialogs.
class QtDialogs : public Dialogs
{
public:
    void setParentWindow(QWidget *parent) { m_parent = parent; }

    void message(const QString &caption, const QString &text, Icon icon) override;
    bool question(const QString &caption, const QString &text, Icon icon, bool defaultYes) override;
    Choice questionWithCancel(const QString &caption, const QString &text) override;
    std::optional<QString> inputText(
        const QString &caption, const QString &prompt, const QString &value) override;
    QString openFile(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &caption, const QString &folder, const QString &filter,
        const QString &defaultSuffix) override;

private:
    QWidget *parentWindow() const;

    // QPointer becomes null when the window is destroyed. parentWindow then returns null, and
    // dialogs open without a parent.
    QPointer<QWidget> m_parent;
};
