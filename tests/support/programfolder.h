#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh, empty program folder for one test; removed with the object.
class ProgramFolder
{
public:
    ProgramFolder();
    // The folder's path, ending with "/" as the program's folder always does.
    QString path() const;
    QString file(const QString &name) const;
    // Writes bytes to a file of the folder (creating sub-folders) and returns its path.
    QString write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};
