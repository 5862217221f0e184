#pragma once

#include "labelstock.h"

#include <QList>
#include <QString>
#include <QStringList>

// The label stock a user can pick from: the common sheets and rolls of Czech and Slovak shops,
// built in, and the products of the glabels-data package where its files are installed. The
// package's files are read at the first look into the catalogue, not before.
class LabelStockCatalogue
{
public:
    // Where the glabels-data package keeps its files.
    static QString defaultFolder();
    explicit LabelStockCatalogue(const QString &folder = defaultFolder());

    // The built-in sheets and rolls, labels centred on the paper.
    static QList<LabelStock> builtIn();

    // Every product, the built-in ones first.
    const QList<LabelStock> &products();
    // The products that match every word of query in their brand, part number or description;
    // a size such as "70x37" or "70 × 37" matches labels of that size (in mm, either way round,
    // within half a millimetre). An empty query gives every product.
    QList<LabelStock> search(const QString &query);
    // The files and products of the package that were skipped, and why.
    const QStringList &warnings();

private:
    void load();

    QString m_folder;
    bool m_loaded = false;
    QList<LabelStock> m_products;
    QStringList m_warnings;
};
