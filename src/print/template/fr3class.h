#pragma once

#include "fr3attribute.h"

#include <QHash>
#include <QList>
#include <QString>

// The attribute table of one template class (TfrxMemoView, TfrxReportPage, a band, …): every
// attribute the reader understands, with its type and default. The reader takes its fallbacks
// from these tables and the designer generates its property panel from them.
class Fr3Class
{
public:
    // The table of className. Classes the reader does not know by name (charts, rich text,
    // dialog controls, …) are read as plain views: position, size, frame, fill and font.
    static const Fr3Class &of(QStringView className);

    // In the order a property panel would show them.
    const QList<Fr3Attribute> &attributes() const { return m_attributes; }
    // By name or alias, without regard to case; nullptr when the class has no such attribute.
    const Fr3Attribute *find(QStringView attribute) const;

private:
    friend struct Fr3ClassTables;
    explicit Fr3Class(QList<Fr3Attribute> attributes);

    QList<Fr3Attribute> m_attributes;
    QHash<QString, qsizetype> m_index; // by the spelling in the table
};
