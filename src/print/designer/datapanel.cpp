/*
 * Lays out the data panel: a tree view of DataPanelModel above a wrapping hint label. It relays
 * activation of a value as fieldActivated. Dragging works through the model's MIME methods, since
 * the view is set to drag only. sizeHint widens the panel so that both columns fit without being
 * cut.
 */
#include "datapanel.h"

#include "datapanelmodel.h"
#include "designertexts.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

DataPanel::DataPanel(QWidget *parent)
    : QWidget(parent)
    , m_model(new DataPanelModel(this))
    , m_view(new QTreeView(this))
{
    m_view->setObjectName(QStringLiteral("dataTree"));
    m_view->setModel(m_model);
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(false);
    m_view->setDragEnabled(true);
    m_view->setDragDropMode(QAbstractItemView::DragOnly);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    // Heading rows span both columns, so a long heading is not clipped to the name column.
    for (int g = 0; g < m_model->rowCount(); ++g)
        m_view->setFirstColumnSpanned(g, QModelIndex(), true);
    m_view->expandAll();
    m_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_view->header()->setStretchLastSection(true);

    auto *hint = new QLabel(designerText("data.hint"), this);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addWidget(hint);

    connect(m_view, &QTreeView::activated, this, [this](const QModelIndex &index) {
        // Headings carry no value, so fieldAt returns nothing for them and activating one emits
        // nothing.
        if (const auto field = m_model->fieldAt(index))
            emit fieldActivated(*field);
    });
}

QSize DataPanel::sizeHint() const
{
    // The widest name and the widest description, as the view lays its items out.
    int widths[2] = { 0, 0 };
    // Only the value rows under each heading are measured; the headings span both columns and are
    // left out.
    for (int group = 0; group < m_model->rowCount(); ++group) {
        const QModelIndex parent = m_model->index(group, 0);
        for (int row = 0; row < m_model->rowCount(parent); ++row)
            for (int column : { 0, 1 })
                widths[column] = std::max(widths[column],
                    m_view->sizeHintForIndex(m_model->index(row, column, parent)).width());
    }
    // For example, names up to 80 px wide, descriptions up to 200, an indentation of 20, a frame
    // of 1 and a scroll bar of 15 give 80 + 200 + 20 + 2 + 15 = 317.
    const int columns = widths[0] + widths[1] + m_view->indentation();
    const int chrome = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width();
    // It is never narrower than QWidget's own hint, and its height is left as QWidget gives it.
    return { std::max(QWidget::sizeHint().width(), columns + chrome), QWidget::sizeHint().height() };
}
