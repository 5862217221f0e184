/*
 * Copies one file into another a block at a time through a single reused buffer. The first failing
 * open, read, write, flush or close becomes a FileCopyError naming the action, the file and Qt's
 * error text.
 */
#include "copyfileblocks.h"

#include <QCoreApplication>
#include <QFile>

namespace {

[[noreturn]] void fail(const QString &what, const QFile &file)
{
    throw FileCopyError(QStringLiteral("%1 %2: %3").arg(what, file.fileName(), file.errorString()));
}

} // namespace

void copyfileblocks(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Nelze otevřít soubor"), in);
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("Nelze vytvořit soubor"), out);

    // The size is taken once, so bytes appended to the source during the copy are not copied.
    qint64 remaining = in.size();
    QByteArray block(copyBlockSize, Qt::Uninitialized);
    while (remaining > 0) {
        const qint64 read = in.read(block.data(), qMin(remaining, copyBlockSize));
        if (read < 0)
            fail(QStringLiteral("Nelze číst ze souboru"), in);
        if (read == 0)
            break; // the source shrank since its size was taken
        remaining -= read;
        if (out.write(block.constData(), read) != read)
            fail(QStringLiteral("Nelze zapisovat do souboru"), out);
        QCoreApplication::processEvents();
    }
    in.close();
    // Flushing first surfaces a failed write of buffered bytes; any close error shows in error()
    // afterwards.
    if (!out.flush())
        fail(QStringLiteral("Nelze zapisovat do souboru"), out);
    out.close();
    if (out.error() != QFileDevice::NoError)
        fail(QStringLiteral("Nelze zavřít soubor"), out);
}
