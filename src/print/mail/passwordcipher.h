#pragma once

#include <QString>
#include <optional>

// Keeps a remembered mail password out of the settings file in clear text: the password is
// sealed (encrypted and authenticated) under a random key that lives in a file of its own in the
// user's configuration folder, readable only by the user. The settings file holds only the sealed
// text, so copying the program folder does not copy the password.
class PasswordCipher
{
public:
    // The key file in the user's configuration folder (outside the program folder).
    static QString defaultKeyPath();

    explicit PasswordCipher(const QString &keyPath = defaultKeyPath());

    QString keyPath() const { return m_keyPath; }

    // The password sealed as printable text; creates the key file on first use (and replaces a
    // damaged one). Nothing when no key can be written: then the password is not remembered.
    std::optional<QString> seal(const QString &password) const;
    // The password of a sealed text; nothing when the key file is missing or damaged or the text
    // was not sealed under this key.
    std::optional<QString> open(const QString &sealed) const;

private:
    QString m_keyPath;
};
