#pragma once

#include <QTextEdit>

// The multi-line field text5re. It gives back exactly what the user typed: no-break spaces stay
// no-break spaces, and line breaks come back as CR LF, the line end of the program's list files
// and of the lists it imports, or as LF when the text put in used LF.
class MemoEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit MemoEdit(QWidget *parent = nullptr);

    void setMemo(const QString &text);
    QString memo() const;

private:
    QString m_lineEnd = QStringLiteral("\r\n");
};
