/*
 * Turns the bytes of a report template into an Fr3Element tree and back. parse rejects
 * non-templates by their first bytes and uses legacyOf to work out whether bytes that are not
 * UTF-8 belong to a single-byte code page. It decodes the file with such bytes kept as marks,
 * repairs bare ampersands and control characters with cleanUp, and reads the XML into nested
 * elements, recording each attribute value that held marked bytes. serialize writes the tree with
 * the same declaration and line ends, putting the recorded values back as their original bytes.
 * setAttribute edits one attribute through the class tables, writing numbers in the file's decimal
 * style and dropping values equal to their fallback.
 */
#include "fr3document.h"

#include "codepage.h"
#include "fr3class.h"
#include "fr3values.h"
#include "templateerror.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace {

// Gives 1 for ASCII, the length of a sequence whose lead byte and continuation bytes have the
// right form, and 0 otherwise. C3 A1 gives 2, while a lone E1 at the end, or E1 followed by 41,
// gives 0, as do lead bytes 80 to C1 and F5 up.
int utf8SequenceLength(const QByteArray &bytes, qsizetype i)
{
    const auto b = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        length = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        length = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        length = 4;
    else
        return 0;
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool startsReference(const QString &text, qsizetype amp)
{
    // &#nn; &#xhh; or &name;
    qsizetype i = amp + 1;
    // The numeric form needs at least one digit and the semicolon: &#38; and &#x26; pass, while
    // &#; and &#12 without a semicolon do not.
    if (i < text.size() && text[i] == u'#') {
        ++i;
        bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        while (i < text.size() && (hex ? isxdigit(text[i].unicode()) : text[i].isDigit()))
            ++i;
        return i > digits && i < text.size() && text[i] == u';';
    }
    const qsizetype start = i;
    // A name may have at most ten letters or digits before its semicolon, so &amp; passes, while
    // an ampersand before a space or a longer word is not a reference.
    while (i < text.size() && text[i].isLetterOrNumber() && i - start < 10)
        ++i;
    return i > start && i < text.size() && text[i] == u';';
}

QString escapeAttribute(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (QChar c : value) {
        // Quotes and markup characters are written as numeric references. CR, LF and tab must be
        // too, because an XML reader turns literal ones in an attribute value into spaces.
        switch (c.unicode()) {
        case '"':
            out += u"&#34;";
            break;
        case '&':
            out += u"&#38;";
            break;
        case '<':
            out += u"&#60;";
            break;
        case '>':
            out += u"&#62;";
            break;
        case '\r':
            out += u"&#13;";
            break;
        case '\n':
            out += u"&#10;";
            break;
        case '\t':
            out += u"&#9;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Carries the line end and the stray-byte map down the recursion, and records whether any value
// came from the map so that serialize knows to write marks as raw bytes.
struct WriteContext
{
    const QString &newline;
    const QHash<QString, QString> &strayBytes;
    bool wroteStrayBytes = false;
};

bool isStrayByteMark(QChar c)
{
    // A mark is strayByteMark plus the byte's value, for bytes 0x80 to 0xFF only, so subtracting
    // strayByteMark gives the byte back.
    return c.unicode() >= Fr3Text::strayByteMark + 0x80
        && c.unicode() <= Fr3Text::strayByteMark + 0xFF;
}

// UTF-8, except that each stray byte mark becomes the byte it stands for.
QByteArray encodeKeepingStrayBytes(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype runStart = 0;
    // Each run between marks goes to UTF-8 in one piece, and each mark becomes a single raw byte.
    // Example: x, the mark for 0xE1 and y become the bytes 78 E1 79.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isStrayByteMark(text[i]))
            continue;
        out += QStringView(text).mid(runStart, i - runStart).toUtf8();
        out += char(text[i].unicode() - Fr3Text::strayByteMark);
        runStart = i + 1;
    }
    out += QStringView(text).mid(runStart).toUtf8();
    return out;
}

// A value read with stray bytes marked, with each run of marks decoded in the code page the
// file's stray bytes fit.
QString decodeStrayBytes(const QString &marked, const QByteArray &codePage)
{
    QString out;
    out.reserve(marked.size());
    QByteArray run;
    // Consecutive marks are collected and decoded together once an ordinary character or the end
    // closes the run. std::exchange hands over the run and leaves it empty for the next one.
    for (QChar c : marked) {
        if (isStrayByteMark(c)) {
            run += char(c.unicode() - Fr3Text::strayByteMark);
            continue;
        }
        if (!run.isEmpty())
            out += CodePage::decode(std::exchange(run, {}), codePage);
        out += c;
    }
    if (!run.isEmpty())
        out += CodePage::decode(run, codePage);
    return out;
}

void writeElement(const Fr3Element &element, int depth, WriteContext &context, QString &out)
{
    const QString &newline = context.newline;
    out += QString(depth * 2, u' ');
    out += u'<';
    out += element.name;
    for (const auto &a : element.attributes) {
        out += u' ';
        out += a.first;
        out += QLatin1String("=\"");
        // Each value is looked up by its decoded text. When it matches a value that held stray
        // bytes on reading, the marked original is written instead, so those bytes go out as they
        // came in; this applies to any attribute whose text equals such a value.
        const auto stray = context.strayBytes.isEmpty() ? context.strayBytes.cend()
                                                        : context.strayBytes.constFind(a.second);
        if (stray != context.strayBytes.cend()) {
            out += escapeAttribute(*stray);
            context.wroteStrayBytes = true;
        } else {
            out += escapeAttribute(a.second);
        }
        out += u'"';
    }
    // An element without children is closed in place, and each level of nesting indents by two
    // spaces.
    if (element.children.isEmpty()) {
        out += QLatin1String("/>");
        out += newline;
        return;
    }
    out += u'>';
    out += newline;
    for (const auto &c : element.children)
        writeElement(c, depth + 1, context, out);
    out += QString(depth * 2, u' ');
    out += QLatin1String("</");
    out += element.name;
    out += u'>';
    out += newline;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("Fr3Document", text);
}

// Counts how the file writes the fractions of the lengths that every page, band and object has.
void countSeparators(const Fr3Element &element, int &commas, int &points)
{
    // Only these length attributes vote, and a value holding both a comma and a point counts as a
    // comma.
    static const QSet<QString> lengths = { "Left", "Top", "Width", "Height", "PaperWidth",
        "PaperHeight", "LeftMargin", "RightMargin", "TopMargin", "BottomMargin" };
    for (const auto &a : element.attributes) {
        if (!lengths.contains(a.first))
            continue;
        if (a.second.contains(u','))
            ++commas;
        else if (a.second.contains(u'.'))
            ++points;
    }
}

} // namespace

namespace {

// How a file's bytes that are not UTF-8 are read: the code page they fit, and whether the whole
// file is in it (every byte above 0x7F) or only single stray bytes in a UTF-8 file are.
struct Legacy
{
    QByteArray codePage; // empty: the file is UTF-8
    bool wholeFile = false;
};

Legacy legacyOf(const QByteArray &bytes)
{
    // valid counts multi-byte sequences only, so ASCII bytes count for neither side.
    qsizetype valid = 0, stray = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0)
            ++stray;
        else if (length > 1)
            ++valid;
        i += std::max(1, length);
    }
    if (stray == 0)
        return {};
    // Text written in a single-byte page has a few bytes that happen to make UTF-8 sequences
    // (a capital letter before a symbol); a UTF-8 file may have a few stray bytes among them.
    const bool wholeFile = stray > 4 * valid;
    // Example: 10 stray bytes against 2 valid sequences is more than four times as many, so the
    // whole file is read in the guessed page. With 10 against 3 it is not, and only the stray
    // bytes are.
    if (wholeFile)
        return { CodePage::guess(bytes), true };
    // Only the stray bytes are judged; a valid sequence stands as a plain letter, so that the
    // words around them keep their shape.
    QByteArray judged;
    judged.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(bytes, i);
        // Each valid sequence shrinks to one ASCII letter while stray and ASCII bytes stay, so a
        // word with a proper UTF-8 letter and a stray byte reaches the guesser as one word with
        // one high byte.
        judged += length > 1 ? 'a' : bytes[i];
        i += std::max(1, length);
    }
    return { CodePage::guess(judged), false };
}

// UTF-8, with each byte that legacy reads in a code page either decoded in it or, with
// markStrayBytes, kept as its mark.
QString decode(const QByteArray &bytes, bool markStrayBytes, const Legacy &legacy)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    // A UTF-8 byte-order mark is not part of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    qsizetype runStart = i;
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            out += QString::fromUtf8(bytes.constData() + runStart, end - runStart);
    };
    while (i < bytes.size()) {
        // When the whole file is in a code page, every byte from 0x80 up is legacy, even where it
        // would form a UTF-8 sequence. Otherwise only bytes that start no valid sequence are.
        const int length = legacy.wholeFile && static_cast<unsigned char>(bytes[i]) >= 0x80
            ? 0
            : utf8SequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        // Pending UTF-8 text is flushed first, so characters keep their order around the legacy
        // byte.
        flush(i);
        // A mark keeps the raw byte for an exact write-back. Without marks, the byte is decoded on
        // its own in the guessed page.
        if (markStrayBytes)
            out += QChar(char16_t(Fr3Text::strayByteMark + uchar(bytes[i])));
        else
            out += CodePage::decode(bytes.mid(i, 1), legacy.codePage);
        ++i;
        runStart = i;
    }
    flush(i);
    return out;
}

} // namespace

QString Fr3Text::decodeLenient(const QByteArray &bytes)
{
    return decode(bytes, false, legacyOf(bytes));
}

QString Fr3Text::cleanUp(const QString &input)
{
    QString text = input;
    // Anything after the last closing root tag is dropped; 13 is the length of that tag.
    const qsizetype end = text.lastIndexOf(QLatin1String("</TfrxReport>"), -1, Qt::CaseInsensitive);
    if (end >= 0)
        text.truncate(end + 13);

    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A bare ampersand, which XML rejects, becomes &#38; unless it starts a reference by
        // startsReference's rules.
        if (c == u'&' && !startsReference(text, i)) {
            out += u"&#38;";
        } else if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') {
            // Control characters are not allowed in XML 1.0; keep them as the space they held.
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

Fr3Document Fr3Document::parse(const QByteArray &bytes, const QString &fileName)
{
    const auto fail = [&](const QString &why) {
        return TemplateError(tr("Šablonu %1 nelze načíst: %2").arg(fileName, why));
    };
    // The size limit is checked before any decoding.
    if (bytes.size() > maxFileSize)
        throw fail(tr("soubor je větší než %1 MB.").arg(maxFileSize / (1024 * 1024)));
    // Only the first 64 bytes after a UTF-8 byte-order mark, trimmed of whitespace, decide what
    // kind of file this is.
    const QByteArray head
        = (bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3, 64) : bytes.left(64)).trimmed();
    if (head.isEmpty())
        throw fail(tr("soubor je prázdný."));
    if (bytes.startsWith("rij"))
        throw fail(tr("šablona je zašifrovaná heslem."));
    // 1F 8B is the gzip header.
    if (bytes.startsWith("\x1F\x8B"))
        throw fail(tr("šablona je komprimovaná, takovou program neumí číst."));
    if (head.startsWith('['))
        throw fail(tr("soubor není šablona sestavy (vypadá jako soubor nastavení INI)."));
    if (!head.startsWith('<'))
        throw fail(tr("soubor není šablona sestavy."));

    Fr3Document document;
    const Legacy legacy = legacyOf(bytes);
    document.legacyCodePage = legacy.codePage;
    // Stray bytes are kept as marks so that serialize can write them back unchanged; cleanUp then
    // makes the text acceptable to the XML reader.
    const QString text = Fr3Text::cleanUp(decode(bytes, true, legacy));
    // A single CRLF anywhere makes the whole file be written back with CRLF.
    document.crlf = text.contains(QLatin1String("\r\n"));

    QXmlStreamReader xml(text);
    QList<Fr3Element> stack;
    bool haveRoot = false;
    int commas = 0, points = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartDocument) {
            const qsizetype close = text.indexOf(QLatin1String("?>"));
            // The declaration is kept as written, up to its ?>, and serialize puts it back
            // verbatim.
            if (text.startsWith(QLatin1String("<?xml")) && close > 0)
                document.declaration = text.left(close + 2);
        } else if (token == QXmlStreamReader::StartElement) {
            // Depth is checked before pushing, so at most maxDepth elements are open at once.
            if (stack.size() == maxDepth)
                throw fail(tr("prvky jsou vnořené hlouběji než %1 úrovní.").arg(maxDepth));
            Fr3Element element;
            element.name = xml.name().toString();
            for (const auto &a : xml.attributes()) {
                QString value = a.value().toString();
                // A value with marks is stored decoded for the reader, and strayBytes maps that
                // decoded text back to the marked form for serialize.
                if (std::any_of(value.cbegin(), value.cend(), isStrayByteMark)) {
                    const QString decoded = decodeStrayBytes(value, legacy.codePage);
                    document.strayBytes.insert(decoded, value);
                    value = decoded;
                }
                // qualifiedName keeps any namespace prefix as written.
                element.attributes.append({ a.qualifiedName().toString(), std::move(value) });
            }
            countSeparators(element, commas, points);
            stack.append(std::move(element));
        } else if (token == QXmlStreamReader::EndElement) {
            // Elements are built bottom-up: a closed element is appended to its parent, which is
            // still on the stack.
            Fr3Element done = stack.takeLast();
            if (stack.isEmpty()) {
                document.root = std::move(done);
                haveRoot = true;
                // Reading stops at the root's end tag, so whatever follows it is never parsed.
                break;
            }
            stack.last().children.append(std::move(done));
        }
    }
    // More commas than points among lengths means the file writes decimal commas. A tie, including
    // none of either, means points.
    document.decimalComma = commas > points;
    // An XML error fails the parse only if it came before the root closed.
    if (xml.hasError() && !haveRoot)
        throw fail(tr("chyba XML na řádku %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!haveRoot)
        throw fail(tr("soubor není úplný."));
    // An inherited template (root "inherited") is merged with its parent by the reader.
    if (document.root.name != u"TfrxReport"
        && document.root.name.compare(u"inherited", Qt::CaseInsensitive) != 0)
        throw fail(tr("soubor není šablona sestavy (kořenový prvek %1).").arg(document.root.name));
    return document;
}

QByteArray Fr3Document::serialize() const
{
    const QString newline = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out = declaration + newline;
    WriteContext context { newline, strayBytes };
    writeElement(root, 0, context, out);
    // The output is plain UTF-8 unless some value went out in marked form, which needs the
    // mark-aware encoder.
    return context.wroteStrayBytes ? encodeKeepingStrayBytes(out) : out.toUtf8();
}

bool Fr3Document::argbColours() const
{
    return Fr3Values::toBool(root.value(u"ReportOptions.IsFMXReport"), false);
}

const Fr3Element *Fr3Document::styleOf(const Fr3Element &element) const
{
    // Only classes whose Style attribute is text link to a named style, so a gradient, whose Style
    // is an enum, gets nullptr.
    const Fr3Attribute *link = Fr3Class::of(element.name).find(u"Style");
    if (!link || link->type != Fr3Attribute::Text)
        return nullptr;
    const QString name = element.value(u"Style");
    const Fr3Element *styles = root.child(u"Styles");
    if (name.isEmpty() || !styles)
        return nullptr;
    // The first item whose Name matches under sameName wins.
    for (const Fr3Element &item : styles->children)
        if (Fr3Element::sameName(item.value(u"Name"), name))
            return &item;
    return nullptr;
}

bool Fr3Document::setAttribute(
    const ElementPath &path, QStringView attributeName, const QVariant &value)
{
    // The element, its class table and the formatted text are settled first; a missing element, an
    // unknown attribute or a value that format rejects returns false with nothing changed.
    const Fr3Element *current = std::as_const(root).at(path);
    if (!current)
        return false;
    const Fr3Class &table = Fr3Class::of(current->name);
    const Fr3Attribute *attribute = table.find(attributeName);
    if (!attribute)
        return false;
    const bool argb = argbColours();
    bool ok = false;
    const QString text = attribute->format(value, decimalComma, argb, &ok);
    if (!ok)
        return false;
    // The value as a reader will see it, so that comparisons do not depend on how it was given.
    const QVariant wanted = attribute->parse(text, argb);

    // This is the value the element would show without the attribute: the linked style's own value
    // if the style sets one, otherwise the table default.
    QVariant fallback = attribute->defaultValue;
    if (const Fr3Element *style = styleOf(*current); style && style->has(attribute->name))
        fallback = attribute->parse(style->value(attribute->name), argb);
    const QString *spelt = attribute->spellingIn(*current);
    const QString spelling = spelt ? *spelt : attribute->name;
    // Unchanged means already present with an equal value. Then nothing is written, and the file's
    // spelling and text stay as they are.
    const bool unchanged
        = spelt && attribute->same(attribute->parse(current->value(spelling), argb), wanted);
    const bool isFont = attribute->name.startsWith(u"Font.");

    Fr3Element &element = *root.at(path);
    if (!unchanged) {
        // Example: WordWrap defaults to true, so setting true on a memo removes WordWrap and any
        // alias, while setting false writes it. Attributes marked writeDefault are written even
        // when equal to the fallback.
        if (!attribute->writeDefault && attribute->same(wanted, fallback)) {
            element.remove(attribute->name);
            for (const QString &alias : attribute->aliases)
                element.remove(alias);
        } else {
            // The attribute is written under the spelling already in the element, or under the
            // canonical name when absent, so older spellings survive edits.
            element.set(spelling, text);
        }
    }
    // Changing any Font.* attribute sets ParentFont to false by the same path, so that the
    // element's own font counts. ParentFont is not a font attribute, so the recursion stops there;
    // classes without ParentFont, such as pages, skip this.
    if (isFont && !unchanged && table.find(u"ParentFont"))
        setAttribute(path, u"ParentFont", false);
    return true;
}
