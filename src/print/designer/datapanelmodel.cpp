/*
 * Holds the panel's values in two heading rows, each with its values as two-column children: label
 * and description. Both cells of a value row store that value's index in m_fields under FieldRole.
 * fieldAt reads the index back for activation and for mimeData, which puts the first selected
 * value into a drag.
 */
#include "datapanelmodel.h"

#include "designertexts.h"

namespace {
// Where an item keeps the index of its value in m_fields.
constexpr int FieldRole = Qt::UserRole + 1;
}

DataPanelModel::DataPanelModel(QObject *parent)
    : QStandardItemModel(parent)
{
    setColumnCount(2);
    addGroup(designerText("data.listGroup"), DataPanelField::listFields());
    addGroup(designerText("data.systemGroup"), DataPanelField::systemValues());
}

void DataPanelModel::addGroup(const QString &title, const QList<DataPanelField> &fields)
{
    auto *group = new QStandardItem(title);
    // A heading is only enabled, not selectable or draggable, and it has no FieldRole, so fieldAt
    // gives nothing for it.
    group->setFlags(Qt::ItemIsEnabled);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    for (const DataPanelField &field : fields) {
        auto *label = new QStandardItem(field.label);
        auto *description = new QStandardItem(field.description);
        for (QStandardItem *item : { label, description }) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            // The index is the position the field will take when appended below, so the setData
            // must come before m_fields.append.
            item->setData(int(m_fields.size()), FieldRole);
            item->setToolTip(field.text);
        }
        group->appendRow({ label, description });
        m_fields.append(field);
    }
    appendRow({ group, new QStandardItem });
    // The heading's empty second cell is likewise made not selectable.
    item(rowCount() - 1, 1)->setFlags(Qt::ItemIsEnabled);
}

std::optional<DataPanelField> DataPanelModel::fieldAt(const QModelIndex &index) const
{
    const QVariant i = index.data(FieldRole);
    if (!i.isValid())
        return std::nullopt;
    // QList::value returns a default, empty DataPanelField for an index outside m_fields, not
    // nothing.
    return m_fields.value(i.toInt());
}

QModelIndex DataPanelModel::indexOf(const QString &label) const
{
    // Only the label column of value rows is searched, and the first match wins; headings are
    // never matched.
    for (int g = 0; g < rowCount(); ++g) {
        const QStandardItem *group = item(g);
        for (int r = 0; r < group->rowCount(); ++r)
            if (group->child(r)->text() == label)
                return group->child(r)->index();
    }
    return {};
}

QStringList DataPanelModel::mimeTypes() const
{
    return { QString::fromLatin1(DataPanelField::mimeType), QStringLiteral("text/plain") };
}

QMimeData *DataPanelModel::mimeData(const QModelIndexList &indexes) const
{
    // One value per drag: the first item that stands for one.
    for (const QModelIndex &index : indexes)
        if (const auto field = fieldAt(index))
            return field->toMimeData();
    // nullptr when the selection holds only headings.
    return nullptr;
}
