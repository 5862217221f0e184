#pragma once

#include "preparedreport.h"

#include <QAbstractListModel>

// The preview's outline: one entry per page, naming the labels it holds ("Strana 2: štítky
// 11–20"). Entries are made as the list shows them, so ten thousand pages cost nothing upfront.
class OutlineModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit OutlineModel(QObject *parent = nullptr);
    void setPrepared(const PreparedReport *prepared);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QString entry(int page) const;

    const PreparedReport *m_prepared = nullptr;
};
