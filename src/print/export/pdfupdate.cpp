#include "pdfupdate.h"

#include <QDateTime>
#include <QFileDevice>
#include <QRegularExpression>
#include <optional>

namespace PdfUpdate {

namespace {

constexpr double pointsPerMm = 72 / 25.4;

// The bytes of the file from offset up to and including the next "endobj"; empty when there is
// none before the end of the file. Read in growing steps: a page is a few hundred bytes, the page
// tree of a long document lists every page.
QByteArray objectAt(QIODevice &file, qint64 offset)
{
    if (!file.seek(offset))
        return {};
    QByteArray bytes;
    for (qint64 step = 4096; !file.atEnd(); step = std::min<qint64>(step * 2, 16 << 20)) {
        const qsizetype searchFrom = std::max<qsizetype>(0, bytes.size() - 5);
        bytes += file.read(step);
        const qsizetype end = bytes.indexOf("endobj", searchFrom);
        if (end >= 0)
            return bytes.left(end + 6);
    }
    return {};
}

// A text string as PDF keeps any text: UTF-16 with a byte-order mark, in hexadecimal.
QByteArray textString(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (const QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 4);
}

struct Trailer
{
    qint64 xrefOffset = -1;
    int size = 0;
    QByteArray root;
};

std::optional<Trailer> readTrailer(QIODevice &file)
{
    const qint64 tailSize = std::min<qint64>(file.size(), 2048);
    if (!file.seek(file.size() - tailSize))
        return std::nullopt;
    const QByteArray tail = file.read(tailSize);
    static const QRegularExpression startxref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const qsizetype at = tail.lastIndexOf("trailer");
    if (at < 0)
        return std::nullopt;
    const QString trailer = QString::fromLatin1(tail.mid(at));
    const auto m = startxref.match(trailer), s = size.match(trailer), r = root.match(trailer);
    if (!m.hasMatch() || !s.hasMatch() || !r.hasMatch())
        return std::nullopt;
    return Trailer { m.captured(1).toLongLong(), s.captured(1).toInt(), r.captured(1).toLatin1() };
}

// The offsets of the objects by number, from the cross-reference table at offset.
std::optional<std::vector<qint64>> readXref(QIODevice &file, qint64 offset, int size)
{
    if (size <= 0 || size > 50'000'000 || !file.seek(offset) || file.readLine().trimmed() != "xref")
        return std::nullopt;
    std::vector<qint64> offsets(size_t(size), -1);
    for (int done = 0; done < size;) {
        const QList<QByteArray> head = file.readLine().trimmed().split(' ');
        if (head.size() != 2)
            return std::nullopt;
        const int first = head[0].toInt(), count = head[1].toInt();
        if (first < 0 || count <= 0 || first + count > size)
            return std::nullopt;
        for (int i = 0; i < count; ++i) {
            const QByteArray entry = file.read(20);
            if (entry.size() != 20)
                return std::nullopt;
            if (entry[17] == 'n')
                offsets[size_t(first + i)] = entry.left(10).toLongLong();
        }
        done += count;
    }
    return offsets;
}

int referencedNumber(const QByteArray &object, const char *key)
{
    const QRegularExpression pattern(QLatin1String(key) + QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
    const auto m = pattern.match(QString::fromLatin1(object));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

bool apply(QFileDevice &file, const DocumentInfo &info, const std::vector<QSizeF> &pagesMm)
{
    const std::optional<Trailer> trailer = readTrailer(file);
    if (!trailer)
        return false;
    const std::optional<std::vector<qint64>> offsets
        = readXref(file, trailer->xrefOffset, trailer->size);
    if (!offsets)
        return false;
    const auto object = [&](int number) {
        return number > 0 && number < trailer->size && (*offsets)[size_t(number)] >= 0
            ? objectAt(file, (*offsets)[size_t(number)])
            : QByteArray();
    };

    const QByteArray catalog = object(trailer->root.split(' ').first().toInt());
    const QByteArray pages = object(referencedNumber(catalog, "/Pages"));
    const qsizetype kidsAt = pages.indexOf("/Kids");
    if (kidsAt < 0)
        return false;
    const QString kids
        = QString::fromLatin1(pages.mid(kidsAt, pages.indexOf(']', kidsAt) - kidsAt));
    static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+0\\s+R"));
    std::vector<int> pageNumbers;
    for (const QRegularExpressionMatch &m : reference.globalMatch(kids))
        pageNumbers.push_back(m.captured(1).toInt());
    if (pageNumbers.size() != pagesMm.size())
        return false;

    // The changed pages, each a copy of the writer's page object with its exact box, appended
    // to the file as they are made: only their offsets are kept, however many pages there are.
    // The writer turns its pages upside down about their rounded height, so the box keeps that
    // top edge.
    const qint64 writerEnd = file.size();
    std::vector<std::pair<int, qint64>> written; // object number, offset
    QByteArray pending = "\n";
    qint64 pendingAt = writerEnd;
    const auto flush = [&] {
        if (!file.seek(pendingAt) || file.write(pending) != pending.size())
            return false;
        pendingAt += pending.size();
        pending.clear();
        return true;
    };
    const auto append = [&](int number, const QByteArray &body) {
        written.push_back({ number, pendingAt + pending.size() });
        pending += QByteArray::number(number) + " 0 obj" + body + "endobj\n";
        return pending.size() < (1 << 20) || flush();
    };
    // Anything not as expected: the file is cut back to what the writer wrote.
    const auto giveUp = [&] {
        file.resize(writerEnd);
        return false;
    };
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    for (size_t k = 0; k < pageNumbers.size(); ++k) {
        const QByteArray page = object(pageNumbers[k]);
        const qsizetype bodyAt = page.indexOf("obj");
        if (bodyAt < 0)
            return giveUp();
        QString body = QString::fromLatin1(page.mid(bodyAt + 3, page.size() - bodyAt - 9));
        const auto m = mediaBox.match(body);
        if (!m.hasMatch())
            return giveUp();
        const double top = m.captured(2).toDouble();
        const double width = pagesMm[k].width() * pointsPerMm;
        const double height = pagesMm[k].height() * pointsPerMm;
        body.replace(m.capturedStart(), m.capturedLength(),
            QStringLiteral("/MediaBox [0 %1 %2 %3]")
                .arg(QString::fromLatin1(number(top - height)), QString::fromLatin1(number(width)),
                    QString::fromLatin1(number(top))));
        if (!append(pageNumbers[k], body.toLatin1()))
            return giveUp();
    }

    const int infoNumber = trailer->size;
    QByteArray infoBody = "\n<<\n";
    const auto add = [&](const char *key, const QString &text) {
        if (!text.isEmpty())
            infoBody += QByteArray(key) + ' ' + textString(text) + '\n';
    };
    add("/Title", info.title);
    add("/Author", info.author);
    add("/Subject", info.subject);
    add("/Keywords", info.keywords);
    add("/Creator", info.creator);
    add("/Producer", QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    infoBody += "/CreationDate (D:"
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
        + "Z)\n>>\n";
    if (!append(infoNumber, infoBody))
        return giveUp();

    // The cross-reference section of the appended objects and a trailer that points back to the
    // writer's one.
    const qint64 xrefAt = pendingAt + pending.size();
    pending += "xref\n";
    for (const auto &[objectNumber, offset] : written) {
        pending += QByteArray::number(objectNumber) + " 1\n"
            + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        if (pending.size() >= (1 << 20) && !flush())
            return giveUp();
    }
    pending += "trailer\n<<\n/Size " + QByteArray::number(infoNumber + 1) + "\n/Root "
        + trailer->root + "\n/Info " + QByteArray::number(infoNumber) + " 0 R\n/Prev "
        + QByteArray::number(trailer->xrefOffset) + "\n>>\nstartxref\n"
        + QByteArray::number(xrefAt) + "\n%%EOF\n";
    if (!flush())
        return giveUp();
    // "%PDF-1.6" becomes "%PDF-1.7": the same length, so no offset moves.
    if (!file.seek(5) || file.write("1.7") != 3)
        return giveUp();
    return true;
}

}
