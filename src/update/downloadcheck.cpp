#include "downloadcheck.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <sodium.h>

namespace {

QByteArray signatureBytes(const QString &podpisBase64)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        podpisBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

} // namespace

QString malformedCheck(const QString &name, const QString &sha256Hex, const QString &podpisBase64)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hex.match(sha256Hex).hasMatch())
        return QStringLiteral("Odpověď serveru neuvádí platný otisk SHA-256 souboru „%1“.")
            .arg(name);
    if (signatureBytes(podpisBase64).size() != crypto_sign_BYTES)
        return QStringLiteral("Odpověď serveru neuvádí platný podpis souboru „%1“.").arg(name);
    return {};
}

QString checkDownload(const QString &name, const QByteArray &bytes, const QString &sha256Hex,
    const QString &podpisBase64, const QByteArray &publicKey)
{
    if (const QString malformed = malformedCheck(name, sha256Hex, podpisBase64);
        !malformed.isEmpty())
        return malformed;
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return QStringLiteral("Program nemá nastaven veřejný klíč pro ověření aktualizací.");
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (digest != QByteArray::fromHex(sha256Hex.toLatin1()))
        return QStringLiteral("Stažený soubor „%1“ neodpovídá otisku SHA-256 z odpovědi serveru.")
            .arg(name);
    if (sodium_init() < 0)
        return QStringLiteral("Nelze spustit ověřování podpisů.");
    const QByteArray signature = signatureBytes(podpisBase64);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
            reinterpret_cast<const unsigned char *>(bytes.constData()),
            static_cast<unsigned long long>(bytes.size()),
            reinterpret_cast<const unsigned char *>(publicKey.constData()))
        != 0)
        return QStringLiteral("Stažený soubor „%1“ nemá platný podpis vydavatele.").arg(name);
    return {};
}
