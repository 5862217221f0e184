/*
 * Seals and opens passwords with libsodium's secretbox under a key kept in its own file. seal
 * reads the key, or creates it when it cannot be read, puts a random nonce in front of the
 * ciphertext and returns the prefix plus Base64. open reverses each step and gives nothing for
 * input that does not fit. Both wipe their copy of the key from memory after use.
 */
#include "passwordcipher.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sodium.h>

namespace {

// Marks the format of a sealed text, so that a later change of the scheme can tell old texts.
const QByteArray sealedPrefix = QByteArrayLiteral("sb1:");

// sodium_init runs once, on the first call; the function-local static makes that thread-safe and
// keeps a failure for good.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads one byte more than a key holds, so that a longer file is refused as well as a shorter
    // one: only exactly KEYBYTES bytes count as a key.
    const QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

std::optional<QByteArray> createKey(const QString &path)
{
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return std::nullopt;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a
    // half-written key never takes the place of an existing file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    // Only the user may read the key; the rights are set before the key is written.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return std::nullopt;
    if (file.write(key) != key.size() || !file.commit())
        return std::nullopt;
    return key;
}

} // namespace

QString PasswordCipher::defaultKeyPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("mail.key"));
}

PasswordCipher::PasswordCipher(const QString &keyPath)
    : m_keyPath(keyPath)
{ }

std::optional<QString> PasswordCipher::seal(const QString &password) const
{
    if (!sodiumReady())
        return std::nullopt;
    std::optional<QByteArray> key = readKey(m_keyPath);
    if (!key)
        key = createKey(m_keyPath);
    if (!key)
        return std::nullopt;
    const QByteArray plain = password.toUtf8();
    // The layout is the nonce followed by the MAC and ciphertext from crypto_secretbox_easy. A
    // 5-byte password gives 24 + 16 + 5 = 45 bytes before Base64.
    QByteArray box(
        crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char *>(plain.constData()), size_t(plain.size()), nonce,
        reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(key->data(), size_t(key->size()));
    return QString::fromLatin1(sealedPrefix + box.toBase64());
}

std::optional<QString> PasswordCipher::open(const QString &sealed) const
{
    const QByteArray text = sealed.toLatin1();
    if (!sodiumReady() || !text.startsWith(sealedPrefix))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        text.mid(sealedPrefix.size()), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray &box = *decoded;
    // Anything shorter than nonce plus MAC cannot hold even an empty password, and it would make
    // the sizes computed below negative.
    if (box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    // open never creates a key: without a key file, nothing could have been sealed under it.
    std::optional<QByteArray> key = readKey(m_keyPath);
    if (!key)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const qsizetype cipherSize = box.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const int result = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
        nonce + crypto_secretbox_NONCEBYTES, size_t(cipherSize), nonce,
        reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(key->data(), size_t(key->size()));
    // A non-zero result means authentication failed: wrong key or altered text.
    if (result != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}
