/*
 * Answers dialogs without a window. Only errors and warnings are kept, prefixed with their caption
 * when it is not empty. Every question returns the replace choice given at construction, text
 * input returns its initial value, and both file pickers return an empty path.
 */
#include "headlessdialogs.h"

void HeadlessDialogs::message(const QString &caption, const QString &text, Icon icon)
{
    if (icon == Icon::Error || icon == Icon::Warning)
        m_errors.append(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
}

bool HeadlessDialogs::question(const QString &, const QString &, Icon, bool)
{
    return m_replace;
}

std::optional<QString> HeadlessDialogs::inputText(
    const QString &, const QString &, const QString &value)
{
    return value;
}

QString HeadlessDialogs::openFile(const QString &, const QString &, const QString &)
{
    return {};
}

QString HeadlessDialogs::saveFile(
    const QString &, const QString &, const QString &, const QString &)
{
    return {};
}
