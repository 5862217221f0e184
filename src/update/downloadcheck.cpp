/*
 * Checks a downloaded update file step by step. The answer's digest and signature must be
 * well-formed, the public key must have the Ed25519 length, the file's SHA-256 must equal the
 * stated digest, and the signature must cover the local name and that digest. Each step returns a
 * failed Outcome with a Czech reason, so each later step sees only input that passed the earlier
 * ones.
 */
#include "downloadcheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <sodium.h>

namespace {

QByteArray signatureBytes(const QString &podpisBase64)
{
    // Strict decoding: any character outside Base64 yields an empty array, which the length check
    // in malformedCheck then refuses.
    const auto decoded = QByteArray::fromBase64Encoding(
        podpisBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

} // namespace

QByteArray signedMessage(const QString &localName, const QByteArray &sha256)
{
    // toHex gives lower-case digits, matching the lower-case form the signed message specifies.
    return localName.toUtf8() + '\n' + sha256.toHex();
}

Outcome malformedCheck(const VersionFile &file)
{
    // Exactly 64 hex digits of either case, which is 32 bytes once decoded with fromHex below.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hex.match(file.sha256).hasMatch())
        return Outcome::failed(
            QStringLiteral("Odpověď serveru neuvádí platný otisk SHA-256 souboru „%1“.")
                .arg(file.nazev));
    if (signatureBytes(file.podpis).size() != crypto_sign_BYTES)
        return Outcome::failed(
            QStringLiteral("Odpověď serveru neuvádí platný podpis souboru „%1“.").arg(file.nazev));
    return Outcome::done();
}

Outcome checkDownload(const QString &path, const QString &localName, const VersionFile &expected,
    const QByteArray &publicKey)
{
    if (const Outcome malformed = malformedCheck(expected); !malformed)
        return malformed;
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return Outcome::failed(
            QStringLiteral("Program nemá nastaven veřejný klíč pro ověření aktualizací."));
    // The digest is taken from the file as it lies on disk, which is what will be used.
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file to its end through the device; a read error makes it return false.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return Outcome::failed(
            QStringLiteral("Nelze číst ze souboru %1: %2").arg(path, file.errorString()));
    const QByteArray digest = hash.result();
    // Compares raw bytes, so a digest stated in upper case still matches.
    if (digest != QByteArray::fromHex(expected.sha256.toLatin1()))
        return Outcome::failed(
            QStringLiteral("Stažený soubor „%1“ neodpovídá otisku SHA-256 z odpovědi serveru.")
                .arg(expected.nazev));
    // sodium_init may be called more than once; only a negative result means libsodium could not
    // start.
    if (sodium_init() < 0)
        return Outcome::failed(QStringLiteral("Nelze spustit ověřování podpisů."));
    const QByteArray signature = signatureBytes(expected.podpis);
    const QByteArray message = signedMessage(localName, digest);
    // Any nonzero result means the signature does not match this exact name and digest under the
    // key.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
            reinterpret_cast<const unsigned char *>(message.constData()),
            static_cast<unsigned long long>(message.size()),
            reinterpret_cast<const unsigned char *>(publicKey.constData()))
        != 0)
        return Outcome::failed(QStringLiteral("Stažený soubor „%1“ nemá platný podpis vydavatele.")
                                   .arg(expected.nazev));
    return Outcome::done();
}
