#pragma once

#include <QListWidget>

// A list of the files of one folder that match a mask ("*.fr3"): bare names with extension,
// sorted without regard to case, a file-type picture before each, one selected at a time.
// Folders, hidden files and sub-folders' contents are not listed. A name too long for the list
// shows whole in its tooltip and can be scrolled to.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(const QString &mask, QWidget *parent = nullptr);

    // Makes folder the list's folder and fills the list. Returns an error text when the folder
    // does not exist (the list is then empty and the folder is not created), else an empty text.
    QString applyFilePath(const QString &folder);
    // Reads the folder again, keeping folder and mask.
    void update();

    QString folder() const { return m_folder; }
    // The full path of the selected file, empty when nothing is selected.
    QString fileName() const;

signals:
    // A double-click anywhere in the list, on an item or on the empty space below the items, or
    // Enter pressed in the list: what the list's command is done with.
    void listDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_mask;
    QString m_folder;
};
