/*
 * Lists the files of one folder that match a mask, with single selection, sorted by name
 * regardless of case. applyFilePath sets the folder and refills; update rebuilds the items, keeps
 * the selected name and sets a minimum width from the widest name. Double-click and Return or
 * Enter both emit listDoubleClicked, and fileName joins the folder with the selected name.
 */
#include "filelistbox.h"
#include "uitext.h"

#include <QCollator>
#include <QDir>
#include <QFileIconProvider>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

FileListBox::FileListBox(const QString &mask, QWidget *parent)
    : QListWidget(parent)
    , m_mask(mask)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No elision: long names stay whole and scroll sideways.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QString FileListBox::applyFilePath(const QString &folder)
{
    m_folder = folder;
    // The list is refilled before the existence check, so a missing folder leaves it empty and
    // also returns the message; an existing folder returns an empty string.
    update();
    if (!QDir(folder).exists())
        return uiText("reports.folderMissing").arg(QDir::toNativeSeparators(folder));
    return {};
}

void FileListBox::update()
{
    // Read before clear() destroys the items, and selected again below if the same name is still
    // there.
    const QString selected
        = selectedItems().isEmpty() ? QString() : selectedItems().constFirst()->text();
    clear();
    if (m_folder.isEmpty())
        return;
    const QDir dir(m_folder);
    // QDir::Files without QDir::Hidden and QDir::System leaves hidden and system files out.
    QFileInfoList files = dir.entryInfoList({ m_mask }, QDir::Files | QDir::NoDotAndDotDot);
    // Locale-aware and case-insensitive, so "a.fr3" sorts before "B.fr3".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(files.begin(), files.end(), [&](const QFileInfo &a, const QFileInfo &b) {
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
    static const QFileIconProvider icons;
    int widest = 0;
    for (const QFileInfo &file : files) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(file.fileName()));
        // Each item is owned by the list and freed by the next clear().
        auto *item = new QListWidgetItem(icons.icon(file), file.fileName(), this);
        item->setToolTip(file.fileName());
        if (file.fileName() == selected) {
            setCurrentItem(item);
            item->setSelected(true);
        }
    }
    // Wide enough for the names of a usual folder of templates; longer ones scroll and show
    // whole in their tooltip.
    const int icon = iconSize().isValid() ? iconSize().width()
                                          : style()->pixelMetric(QStyle::PM_ListViewIconSize);
    const int chrome
        = icon + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    // Example: a widest name of 250 and a chrome of 60 give 310; a widest of 400 stops at 320, and
    // never above maximumWidth().
    setMinimumWidth(std::min({ widest + chrome, 320, maximumWidth() }));
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first, so the clicked item is already selected when the signal reaches
    // fileName.
    QListWidget::mouseDoubleClickEvent(event);
    emit listDoubleClicked();
}

void FileListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return and Enter are consumed here and act as a double-click instead of reaching the
        // base handler.
        event->accept();
        emit listDoubleClicked();
        return;
    }
    QListWidget::keyPressEvent(event);
}

QString FileListBox::fileName() const
{
    const QList<QListWidgetItem *> items = selectedItems();
    // Empty when nothing is selected or no folder has been set.
    if (items.isEmpty() || m_folder.isEmpty())
        return {};
    return QDir(m_folder).filePath(items.constFirst()->text());
}
