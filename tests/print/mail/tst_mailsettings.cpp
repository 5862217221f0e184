/*
 * Checks that MailSettings survives a trip through a map and an INI file, and how its password is
 * kept. toMap output is written into a real INI file under the "Mail" group with QSettings, and
 * the bytes are searched for the password. fromMap then reads the file back using the same
 * PasswordCipher. The cipher seals the password only when rememberPassword is set and makes its
 * key file on the first seal. Damaged keys, damaged sealed texts and unreadable values must give
 * an empty password or the defaults, while the other entries survive.
 */
#include "mailsettings.h"
#include "passwordcipher.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

MailSettings sample()
{
    // Every field is set away from its default, and the subject, text and password hold non-ASCII
    // letters, so a round trip shows that each one is stored.
    MailSettings settings;
    settings.to = QStringLiteral("sklad@example.cz; prodejna@example.cz");
    settings.from = QStringLiteral("stitky@example.cz");
    settings.subject = QStringLiteral("Štítky zboží");
    settings.text = QStringLiteral("Dobrý den,\nv příloze jsou štítky.");
    settings.format = ExportFormats::Format::Xlsx;
    settings.server = QStringLiteral("smtp.example.cz");
    settings.port = 587;
    settings.security = MailSettings::Security::StartTls;
    settings.user = QStringLiteral("novak");
    settings.password = QStringLiteral("Tajné-heslo-42");
    settings.timeoutSeconds = 30;
    return settings;
}

// What the engine's settings store writes for the entries: an INI file. Returns its bytes.
QByteArray storedBytes(const QString &path, const QVariantMap &entries)
{
    {
        // The inner block ends ini's life, so its destructor writes the file before the QFile
        // below reads it.
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Mail"));
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.endGroup();
    }
    QFile file(path);
    // An unreadable file gives an empty array, which then fails the searches in the tests.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariantMap readStored(const QString &path)
{
    // Reads back only the keys in the "Mail" group.
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Mail"));
    QVariantMap entries;
    for (const QString &key : ini.childKeys())
        entries.insert(key, ini.value(key));
    return entries;
}

void compareEntries(const MailSettings &read, const MailSettings &written)
{
    // Compares every entry except the password, which each test checks on its own.
    QCOMPARE(read.to, written.to);
    QCOMPARE(read.from, written.from);
    QCOMPARE(read.subject, written.subject);
    QCOMPARE(read.text, written.text);
    QCOMPARE(read.format, written.format);
    QCOMPARE(read.server, written.server);
    QCOMPARE(read.port, written.port);
    QCOMPARE(read.security, written.security);
    QCOMPARE(read.user, written.user);
    QCOMPARE(read.rememberPassword, written.rememberPassword);
    QCOMPARE(read.timeoutSeconds, written.timeoutSeconds);
}

} // namespace

class TestMailSettings : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        // An empty map and a cipher with no key path must give port 25, a 60 s timeout, no
        // security, PDF and no remembered password.
        const MailSettings settings = MailSettings::fromMap({}, PasswordCipher(QString()));
        QCOMPARE(settings.port, 25);
        QCOMPARE(settings.timeoutSeconds, 60);
        QCOMPARE(settings.security, MailSettings::Security::None);
        QCOMPARE(settings.format, ExportFormats::Format::Pdf);
        QVERIFY(!settings.rememberPassword);
        // recipients splits the ';' list and drops the spaces around each address.
        QCOMPARE(sample().recipients(), QStringList({ "sklad@example.cz", "prodejna@example.cz" }));
    }

    void entriesAreRememberedWithoutThePassword()
    {
        QTemporaryDir dir;
        const PasswordCipher cipher(dir.filePath("config/mail.key"));
        const MailSettings written = sample();
        const QString ini = dir.filePath("lemmik-report.ini");
        const QByteArray bytes = storedBytes(ini, written.toMap(cipher));

        // "Tajn" begins the sample password; its absence shows that the password was not written
        // in clear.
        QVERIFY(!bytes.contains("Tajn"));
        // Without rememberPassword nothing is sealed, so no key file may appear.
        QVERIFY(!QFile::exists(cipher.keyPath())); // nothing to seal, no key made
        const MailSettings read = MailSettings::fromMap(readStored(ini), cipher);
        compareEntries(read, written);
        QCOMPARE(read.password, QString());
    }

    void askedForThePasswordIsSealed()
    {
        QTemporaryDir dir;
        const PasswordCipher cipher(dir.filePath("config/mail.key"));
        MailSettings written = sample();
        written.rememberPassword = true;
        const QString ini = dir.filePath("lemmik-report.ini");
        const QByteArray bytes = storedBytes(ini, written.toMap(cipher));

        QVERIFY2(!bytes.contains("Tajn"), bytes.constData());
        // The sealed text must not be plain base64 of the UTF-8 password, though a password entry
        // is written.
        QVERIFY(!bytes.contains(written.password.toUtf8().toBase64()));
        QVERIFY(bytes.contains("password="));
#ifdef Q_OS_UNIX
        // Only the user may read the key (Windows keeps the folder private to the user).
        QCOMPARE(QFile::permissions(cipher.keyPath()),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser);
#endif
        // The key file holds 32 bytes.
        QCOMPARE(QFileInfo(cipher.keyPath()).size(), 32);

        const MailSettings read = MailSettings::fromMap(readStored(ini), cipher);
        compareEntries(read, written);
        QCOMPARE(read.password, written.password);

        // Sealing again uses a fresh nonce and the same key.
        const QByteArray key = [&] {
            QFile f(cipher.keyPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Two seals of the same text differ, which a fresh nonce gives; the key file must stay
        // unchanged.
        QVERIFY(cipher.seal("x") != cipher.seal("x"));
        QFile keyFile(cipher.keyPath());
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        QCOMPARE(keyFile.readAll(), key);
    }

    // A missing or damaged key or sealed text means no remembered password, never a crash; the
    // other entries are still read.
    void damagedPasswordIsForgotten_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("key file deleted") << "deleteKey";
        QTest::newRow("key file truncated") << "truncateKey";
        QTest::newRow("key file replaced") << "otherKey";
        QTest::newRow("sealed text altered") << "flipByte";
        QTest::newRow("sealed text not base64") << "garbage";
        QTest::newRow("sealed text cut short") << "short";
        QTest::newRow("clear text in the file") << "clear";
    }
    void damagedPasswordIsForgotten()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const PasswordCipher cipher(dir.filePath("mail.key"));
        MailSettings written = sample();
        written.rememberPassword = true;
        QVariantMap map = written.toMap(cipher);
        QString sealed = map.value("password").toString();
        // A sealed password is the "sb1:" prefix followed by base64.
        QVERIFY(sealed.startsWith("sb1:"));

        if (damage == u"deleteKey") {
            QVERIFY(QFile::remove(cipher.keyPath()));
        } else if (damage == u"truncateKey") {
            // The key file is cut to 16 of its 32 bytes.
            QVERIFY(QFile::resize(cipher.keyPath(), 16));
        } else if (damage == u"otherKey") {
            QVERIFY(QFile::remove(cipher.keyPath()));
            // With the old key removed, this seal writes a new key, which cannot open the earlier
            // sealed text.
            QVERIFY(cipher.seal("x")); // makes a new key
        } else if (damage == u"flipByte") {
            // Strips the four-character prefix, flips the lowest bit of the last byte, and
            // re-encodes with the prefix so that only the sealed bytes are wrong.
            QByteArray box = QByteArray::fromBase64(sealed.mid(4).toLatin1());
            box[box.size() - 1] = char(box[box.size() - 1] ^ 1);
            map["password"] = QString("sb1:" + box.toBase64());
        } else if (damage == u"garbage") {
            map["password"] = QStringLiteral("sb1:%%%not base64%%%");
        } else if (damage == u"short") {
            // Keeps the prefix and only six characters of the base64.
            map["password"] = sealed.left(10);
        } else {
            // A clear password without the prefix must also be refused, not taken as the password.
            map["password"] = written.password;
        }
        const MailSettings read = MailSettings::fromMap(map, cipher);
        QCOMPARE(read.password, QString());
        compareEntries(read, written);
    }

    void unreadableValuesGiveDefaults()
    {
        // "abc" is not a number, -5 is not a valid timeout, and "exe" and "ssl3" name no known
        // format or security.
        const QVariantMap garbage { { "port", "abc" }, { "timeout", -5 }, { "format", "exe" },
            { "security", "ssl3" } };
        const MailSettings read = MailSettings::fromMap(garbage, PasswordCipher(QString()));
        QCOMPARE(read.port, 25);
        QCOMPARE(read.timeoutSeconds, 60);
        QCOMPARE(read.format, ExportFormats::Format::Pdf);
        QCOMPARE(read.security, MailSettings::Security::None);
        // 70000 is above 65535, the largest TCP port, so it falls back to 25.
        QCOMPARE(MailSettings::fromMap({ { "port", 70000 } }, PasswordCipher(QString())).port, 25);
    }
};

// These tests need no GUI, so the application object is a core one.
QTEST_GUILESS_MAIN(TestMailSettings)
#include "tst_mailsettings.moc"
