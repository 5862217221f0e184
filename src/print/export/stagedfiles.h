#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// A set of files that an export writes beside the files they replace and puts in their places
// together, only when the whole set is written: all or none. Until then no file of the set has
// its final name and an earlier file of that name stays as it was; a set dropped without
// commit() leaves nothing behind. A new file gets the user's usual mode (what the umask leaves),
// a replaced one keeps the mode it had, as with every other file the program saves. The files
// may be written from several threads at once.
class StagedFiles
{
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;
    // Removes the files not committed.
    ~StagedFiles();

    // Writes bytes as the new content of target. Throws TemplateError naming target.
    void write(const QString &target, const QByteArray &bytes);
    // An empty new file for target, for a writer that opens files itself (a printer's output);
    // returns its path. Throws TemplateError naming target.
    QString reserve(const QString &target);

    // Puts every file in the place of its target, each replacing an earlier file in one step.
    // Should one fail, the ones already placed are put back as they were and TemplateError is
    // thrown. Returns the targets in the order they were staged.
    QStringList commit();

private:
    struct Staged
    {
        QString target;
        QString file;
    };
    QString create(const QString &target);

    QMutex m_mutex;
    QList<Staged> m_staged;
};
