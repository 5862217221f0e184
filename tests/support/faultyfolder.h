#pragma once

#include <QString>

// A folder that behaves like a full disk or a read-only medium, for the tests of what the program
// does when writing fails. Both are real mounts (a small tmpfs, a read-only bind mount), so the
// program meets the operating system's own errors; mounting needs root, so available() says
// whether the test can run here and why not.
class FaultyFolder
{
public:
    // A tmpfs of the given size (in KiB) mounted on a fresh folder.
    static FaultyFolder smallDisk(int kibibytes);
    // The existing folder mounted over itself read-only; its files stay as they are.
    static FaultyFolder readOnly(const QString &folder);

    FaultyFolder(FaultyFolder &&other) noexcept;
    FaultyFolder(const FaultyFolder &) = delete;
    FaultyFolder &operator=(const FaultyFolder &) = delete;
    ~FaultyFolder();

    bool available() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    // The mounted folder, ending with "/".
    QString path() const;
    QString file(const QString &name) const { return path() + name; }

private:
    FaultyFolder() = default;
    bool mount(const QStringList &arguments);

    QString m_path;
    QString m_ownFolder; // created for a small disk, removed afterwards
    bool m_mounted = false;
    QString m_whyNot;
};
