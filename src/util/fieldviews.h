#pragma once

#include <QStringView>
#include <vector>

// A line cut into fields by the rule of parsestring (parsestring.h), as views into the line
// instead of copies: a large import cuts a hundred thousand lines and uses a few of their
// fields. The separators' positions are kept from one line to the next. The views hold as long
// as the line does.
class FieldViews
{
public:
    void cut(QStringView line, QChar separator);
    qsizetype size() const { return m_size; }
    QStringView at(qsizetype field) const;
    // The last field, as parsestring(…).constLast() gives it.
    QStringView last() const { return at(m_size - 1); }

private:
    QStringView m_line;
    std::vector<qsizetype> m_separators;
    qsizetype m_size = 0;
};
