#pragma once

#include "dialogs.h"

#include <QStringList>

// The dialogs of an import that runs without a window: the question about the previous items
// is answered by the caller's choice, a count dialog keeps its initial value, and the texts of
// warnings and errors are collected for the caller to print.
class HeadlessDialogs : public Dialogs
{
public:
    explicit HeadlessDialogs(bool replace)
        : m_replace(replace)
    { }

    QStringList errors() const { return m_errors; }

    void message(const QString &caption, const QString &text, Icon icon) override;
    bool question(const QString &caption, const QString &text, Icon icon, bool defaultYes) override;
    std::optional<QString> inputText(
        const QString &caption, const QString &prompt, const QString &value) override;
    QString openFile(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &caption, const QString &folder, const QString &filter,
        const QString &defaultSuffix) override;

private:
    bool m_replace;
    QStringList m_errors;
};
