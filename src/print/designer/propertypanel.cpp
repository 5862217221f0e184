/*
 * Builds the property panel around a PropertyModel. The tree view edits values in place through
 * PropertyEditors. A bold caption follows the model's captionChanged signal. A red message line
 * shows the model's refusals and is cleared by any document change. Group rows span both columns,
 * and after every model reset they are folded or unfolded again from m_collapsed, a set of group
 * keys that the view's collapsed and expanded signals keep up to date, so a fold survives a change
 * of selection.
 */
#include "propertypanel.h"

#include "designertexts.h"
#include "propertyeditors.h"
#include "propertymodel.h"
#include "templatedocument.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

PropertyPanel::PropertyPanel(
    TemplateDocument &document, DesignerSelection &selection, QWidget *parent)
    : QWidget(parent)
    , m_model(new PropertyModel(document, selection, this))
    , m_view(new QTreeView(this))
    , m_caption(new QLabel(this))
    , m_message(new QLabel(this))
{
    // Rarely needed properties start folded away.
    m_collapsed.insert(QStringLiteral("group.more"));

    m_view->setObjectName(QStringLiteral("propertyTree"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new PropertyEditors(m_view));
    // Every trigger opens the delegate's editor, including a change of the current row, so a value
    // can be typed without first clicking its row again.
    m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setAlternatingRowColors(true);
    m_view->setUniformRowHeights(true);
    m_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_view->header()->setStretchLastSection(true);

    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_caption->setObjectName(QStringLiteral("propertyCaption"));
    m_message->setObjectName(QStringLiteral("propertyMessage"));
    m_message->setWordWrap(true);
    QPalette red = m_message->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_message->setPalette(red);
    m_message->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_message);

    m_caption->setText(m_model->caption());
    connect(m_model, &PropertyModel::captionChanged, m_caption, &QLabel::setText);
    connect(m_model, &PropertyModel::refused, this, [this](const QString &message) {
        m_message->setText(message);
        m_message->show();
    });
    connect(&document, &TemplateDocument::changed, this, [this] {
        m_message->clear();
        m_message->hide();
    });
    // A reset rebuilds the group rows and the view loses their expanded state; restoreGroups puts
    // back the user's folds.
    connect(m_model, &QAbstractItemModel::modelReset, this, &PropertyPanel::restoreGroups);
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        m_collapsed.insert(index.data(PropertyModel::KeyRole).toString());
    });
    connect(m_view, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        m_collapsed.remove(index.data(PropertyModel::KeyRole).toString());
    });
    restoreGroups();
}

QString PropertyPanel::message() const
{
    return m_message->text();
}

void PropertyPanel::setPageIndex(int page)
{
    m_model->setPageIndex(page);
}

void PropertyPanel::restoreGroups()
{
    const QSet<QString> collapsed = m_collapsed; // expand() below reports back into m_collapsed
    for (int g = 0; g < m_model->rowCount(); ++g) {
        const QModelIndex group = m_model->index(g, 0);
        // Group rows carry their title across both columns.
        m_view->setFirstColumnSpanned(g, QModelIndex(), true);
        m_view->setExpanded(
            group, !collapsed.contains(group.data(PropertyModel::KeyRole).toString()));
    }
    // Keys of groups that this selection does not have stay in the set, so a fold holds again when
    // such a group comes back with another selection.
    m_collapsed = collapsed;
}
