#include "programfiles.h"

#include <QRegularExpression>
#include <QStringList>

namespace programfiles {

QString executable()
{
#ifdef Q_OS_WIN
    return QStringLiteral("lemmik.exe");
#else
    return QStringLiteral("lemmik");
#endif
}

QString handOver()
{
#ifdef Q_OS_WIN
    return QStringLiteral("lemmika.exe");
#else
    return QStringLiteral("lemmika");
#endif
}

} // namespace programfiles

Outcome checkPlainName(const QString &name)
{
    if (name.isEmpty())
        return Outcome::failed(QStringLiteral("Odpověď serveru obsahuje prázdný název souboru."));
    const auto refused = [&name](const QString &why) {
        return Outcome::failed(
            QStringLiteral("Název souboru „%1“ v odpovědi serveru není povolen: %2")
                .arg(name, why));
    };
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return refused(QStringLiteral("obsahuje složku."));
    if (name.contains(QLatin1String("..")))
        return refused(QStringLiteral("obsahuje „..“."));
    if (name.contains(QLatin1Char(':')))
        return refused(QStringLiteral("obsahuje označení disku."));
    if (name.startsWith(QLatin1Char('.')))
        return refused(QStringLiteral("začíná tečkou."));
    for (const QChar ch : name) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return refused(QStringLiteral("obsahuje řídicí znak."));
    }
    if (name != name.trimmed() || name.endsWith(QLatin1Char('.')))
        return refused(QStringLiteral("končí nebo začíná mezerou či tečkou."));
    // Windows opens a device, not a file, under these names, whatever the extension.
    static const QRegularExpression device(
        QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch())
        return refused(QStringLiteral("jde o vyhrazený název zařízení."));
    return Outcome::done();
}

Outcome checkFurtherFileName(const QString &name, const QString &runningExecutableName)
{
    if (const Outcome plain = checkPlainName(name); !plain)
        return plain;
    const QString refused
        = QStringLiteral("Název souboru „%1“ v odpovědi serveru není povolen: ").arg(name);
    // Replacing these would bypass the executable's signature or destroy the user's list and
    // settings; file systems on Windows ignore letter case, so neither does the comparison.
    const QStringList own = { QStringLiteral("lemmik"), QStringLiteral("lemmika"),
        QStringLiteral("lemmik.exe"), QStringLiteral("lemmika.exe"), programfiles::backup(),
        QStringLiteral("lemmik.ini"), runningExecutableName };
    for (const QString &ownName : own) {
        if (!ownName.isEmpty() && name.compare(ownName, Qt::CaseInsensitive) == 0)
            return Outcome::failed(refused + QStringLiteral("jde o soubor samotného programu."));
    }
    // The list database and the files its engine keeps beside it while it runs ("-journal",
    // "-wal", "-shm", "-mj…"): a foreign one would corrupt or replace the user's list.
    if (name.startsWith(programfiles::database(), Qt::CaseInsensitive))
        return Outcome::failed(refused + QStringLiteral("jde o databázi seznamu."));
    return Outcome::done();
}
