// Writes the files of the import comparison into a folder:
//   prijemka.txt  a Money S3 goods-receipt export of COUNT item lines (windows-1250, 81 fields)
//   seznam.txt    the program's list file of the same COUNT items (UTF-8 with BOM)
//   rows.txt      the rows both imports store (id first, ";" between fields), for the sqlite3
//                 shell's .import
//   lemmik.ini    one label a line, no count dialog
// Usage: makeimportfiles FOLDER COUNT
#include "../import/moneyexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeimportfiles FOLDER COUNT\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int count = QString::fromLocal8Bit(argv[2]).toInt();

    QString list, rows;
    for (int item = 0; item < count; ++item) {
        // The import drops the ";" inside the quoted name and keeps the point of the price.
        const QString code = BenchFiles::itemCode(item);
        const QString name = BenchFiles::itemName(item).remove(QLatin1Char(';'));
        const QString price = BenchFiles::itemPrice(item);
        const QString catalogue = BenchFiles::itemCatalogue(item);
        list += code + u';' + code + u';' + name + u';' + price + QStringLiteral(";ks;") + catalogue
            + QStringLiteral(";;;;\r\n");
        rows += QString::number(item + 1) + u';' + code + u';' + code + u';' + name + u';' + price
            + QStringLiteral(";ks;") + catalogue + QStringLiteral(";;;\n");
    }
    const bool ok
        = writeFile(folder.filePath(QStringLiteral("prijemka.txt")), BenchFiles::moneyExport(count))
        && writeFile(folder.filePath(QStringLiteral("seznam.txt")),
            QByteArray("\xEF\xBB\xBF") + list.toUtf8())
        && writeFile(folder.filePath(QStringLiteral("rows.txt")), rows.toUtf8())
        && writeFile(folder.filePath(QStringLiteral("lemmik.ini")),
            "[setup]\r\ndialogmoneychb=0\r\npoctyprijemchb=0\r\npoctyskladchb=0\r\n");
    if (!ok) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
