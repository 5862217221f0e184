#pragma once

#include "labelstock.h"
#include "labelstockedits.h"

#include <QImage>
#include <QWidget>

// The sheet as it will print: the template made for the stock and the starter layout, laid out
// by the label engine over sample goods and painted by its page painter, with the outlines of
// the label places drawn under it. Stock that cannot be printed shows an empty grey area.
class LabelStockPicture : public QWidget
{
    Q_OBJECT
public:
    explicit LabelStockPicture(QWidget *parent = nullptr);

    void showStock(const LabelStock &stock, TemplateEdits::StarterLayout layout);
    // The first page of the sheet scaled to fit size; a null image for stock that cannot print.
    static QImage render(
        const LabelStock &stock, TemplateEdits::StarterLayout layout, const QSize &size);

    QSize sizeHint() const override { return { 260, 340 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    LabelStock m_stock;
    TemplateEdits::StarterLayout m_layout = TemplateEdits::StarterLayout::NamePriceEan13;
    bool m_valid = false;
    QImage m_image;
};
