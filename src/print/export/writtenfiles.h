#pragma once

#include <QStringList>

// The files an export of several files has written so far. Unless the export finishes and calls
// keep(), they are removed again, so a failed or cancelled export leaves none of its files behind.
class WrittenFiles
{
public:
    WrittenFiles() = default;
    WrittenFiles(const WrittenFiles &) = delete;
    WrittenFiles &operator=(const WrittenFiles &) = delete;
    ~WrittenFiles();

    void add(const QString &path) { m_paths.append(path); }
    // The export is complete: the files stay. Returns them in the order written.
    QStringList keep();

private:
    QStringList m_paths;
    bool m_kept = false;
};
