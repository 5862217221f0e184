#pragma once

#include "datapanelfield.h"

#include <QStandardItemModel>

// The values of the data panel as a tree: the list's fields under one heading, the system values
// under another. Items drag with DataPanelField's MIME formats; headings do not drag.
class DataPanelModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit DataPanelModel(QObject *parent = nullptr);

    // The value an item stands for; nothing for a heading.
    std::optional<DataPanelField> fieldAt(const QModelIndex &index) const;
    // The item of a list field ("nazev") or a system value ("[Date]"), for tests and the window.
    QModelIndex indexOf(const QString &label) const;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    void addGroup(const QString &title, const QList<DataPanelField> &fields);

    QList<DataPanelField> m_fields;
};
