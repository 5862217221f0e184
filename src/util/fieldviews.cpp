/*
 * Finds every separator of a line once and hands out fields as views between them, by the rule
 * parsestring applies; at() relies on cut() having set the line, positions and count.
 */
#include "fieldviews.h"

void FieldViews::cut(QStringView line, QChar separator)
{
    m_line = line;
    m_separators.clear();
    const char16_t *text = line.utf16();
    const char16_t s = separator.unicode();
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (text[i] == s)
            m_separators.push_back(i);
    }
    const auto count = qsizetype(m_separators.size());
    // Example: "a;b;" has separators at 1 and 3, the last one closing the line, so two fields "a"
    // and "b"; "a;" stays one field.
    const bool closed = count > 0 && m_separators.back() == line.size() - 1;
    if (count == 0 || (count == 1 && closed))
        m_size = 1; // no separator before the last character: the line stays one field
    else
        m_size = closed ? count : count + 1;
}

QStringView FieldViews::at(qsizetype field) const
{
    if (m_size == 1)
        return m_line;
    const qsizetype start = field == 0 ? 0 : m_separators[size_t(field - 1)] + 1;
    const qsizetype end
        = size_t(field) < m_separators.size() ? m_separators[size_t(field)] : m_line.size();
    return m_line.sliced(start, end - start);
}
