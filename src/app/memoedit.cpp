#include "memoedit.h"

#include <QTextDocument>

MemoEdit::MemoEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
}

void MemoEdit::setMemo(const QString &text)
{
    // The document keeps no line ends of its own; remember which kind the text came with.
    if (text.contains(QLatin1String("\r\n")))
        m_lineEnd = QStringLiteral("\r\n");
    else if (text.contains(QLatin1Char('\n')))
        m_lineEnd = QStringLiteral("\n");
    setPlainText(text);
}

QString MemoEdit::memo() const
{
    // toPlainText() would turn no-break spaces into plain ones; the raw text keeps them and marks
    // line breaks with the Unicode separators.
    QString text = document()->toRawText();
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            result += m_lineEnd;
        else
            result += c;
    }
    return result;
}
