#pragma once

#include "datapanelfield.h"

#include <QWidget>

class DataPanelModel;
class QTreeView;

// The data panel: the fields of the label list and the system values a template can print. The
// user drags one onto the page (DataPanelField describes what a drag carries) or double-clicks
// it, which the window turns into an insertion.
class DataPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DataPanel(QWidget *parent = nullptr);

    DataPanelModel *model() const { return m_model; }
    QTreeView *view() const { return m_view; }
    // Wide enough for every field's name and its whole description.
    QSize sizeHint() const override;

signals:
    // A value was double-clicked (or chosen with Enter).
    void fieldActivated(const DataPanelField &field);

private:
    DataPanelModel *m_model;
    QTreeView *m_view;
};
