/*
 * Splits script source into tokens. The constructor first overwrites comments with spaces in its
 * copy of the source, keeping line ends, then scans once into m_tokens. Each token has a kind,
 * text, start and end offsets and a line number, and the list ends with an End token. Blanking
 * keeps the length, so offsets still index the text as written.
 */
#include "scriptlexer.h"

// Matches case-insensitively and only names and symbols, so is("begin") matches BEGIN but never
// the string 'begin'.
bool ScriptToken::is(const char *word) const
{
    return (kind == Name || kind == Symbol)
        && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

ScriptLexer::ScriptLexer(const QString &script)
    : m_source(script)
{
    blankComments();
    tokenize();
}

// Comments become spaces (line ends stay), strings are left alone.
void ScriptLexer::blankComments()
{
    QString &s = m_source;
    const qsizetype n = s.size();
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (s[k] != u'\n' && s[k] != u'\r')
                s[k] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        // Single-quoted strings are skipped, so "//" or "{" inside them stays; an unclosed quote
        // ends the scan.
        if (c == u'\'') {
            const qsizetype close = s.indexOf(u'\'', i + 1);
            i = close < 0 ? n : close + 1;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            qsizetype e = s.indexOf(u'\n', i);
            e = e < 0 ? n : e;
            blank(i, e);
            i = e;
        } else if (c == u'{') {
            qsizetype e = s.indexOf(u'}', i);
            e = e < 0 ? n : e + 1;
            blank(i, e);
            i = e;
        } else if (c == u'(' && i + 1 < n && s[i + 1] == u'*') {
            qsizetype e = s.indexOf(QLatin1String("*)"), i + 2);
            e = e < 0 ? n : e + 2;
            blank(i, e);
            i = e;
        } else {
            ++i;
        }
    }
}

// <Name."Field"> or <Name>: an angle bracket that closes before anything but a name, a dot or a
// quoted field; otherwise '<' is the operator.
bool ScriptLexer::angleFieldAt(qsizetype i, qsizetype *close) const
{
    // Example: <Data."Name"> and <Total> are fields, while "a < b" and "x<5" are operators because
    // no letter follows '<'. A line end ends the search even inside quotes.
    const QString &s = m_source;
    qsizetype k = i + 1;
    if (k >= s.size() || !(s[k].isLetter() || s[k] == u'_'))
        return false;
    bool inQuote = false;
    for (; k < s.size(); ++k) {
        const QChar c = s[k];
        if (c == u'"') {
            inQuote = !inQuote;
        } else if (!inQuote && c == u'>') {
            *close = k;
            return true;
        } else if (!inQuote
            && !(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'#' || c == u' ')) {
            return false;
        } else if (c == u'\n') {
            return false;
        }
    }
    return false;
}

void ScriptLexer::tokenize()
{
    const QString &s = m_source;
    const qsizetype n = s.size();
    int line = 1;
    qsizetype i = 0;
    auto push = [&](ScriptToken::Kind kind, qsizetype from, qsizetype to, QString text) {
        m_tokens.push_back({ kind, std::move(text), from, to, line });
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\n') {
            ++line;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        if (c.isLetter() || c == u'_') {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_'))
                ++i;
            push(ScriptToken::Name, start, i, s.mid(start, i - start));
        } else if (c.isDigit() || c == u'$') {
            ++i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.'))
                ++i;
            push(ScriptToken::Number, start, i, s.mid(start, i - start));
        } else if (c == u'\'') {
            QString value;
            ++i;
            while (i < n) {
                if (s[i] == u'\'') {
                    // A doubled quote gives one quote in the value. The token text excludes the
                    // outer quotes, and an unclosed string runs to the end.
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Line ends inside a string still count, so later tokens keep their line numbers.
                if (s[i] == u'\n')
                    ++line;
                value += s[i++];
            }
            push(ScriptToken::String, start, i, value);
        } else if (c == u'"') {
            qsizetype close = s.indexOf(u'"', i + 1);
            close = close < 0 ? n : close;
            i = std::min(n, close + 1);
            push(ScriptToken::Quoted, start, i, s.mid(start + 1, close - start - 1));
        } else if (qsizetype close = 0; c == u'<' && angleFieldAt(i, &close)) {
            i = close + 1;
            // Field tokens keep their angle brackets.
            push(ScriptToken::Field, start, i, s.mid(start, i - start));
        } else {
            ++i;
            if (i < n) {
                const QChar d = s[i];
                // Only :=, <>, <= and >= become two-character symbols; everything else is one
                // character.
                if ((c == u':' && d == u'=') || (c == u'<' && (d == u'>' || d == u'='))
                    || (c == u'>' && d == u'='))
                    ++i;
            }
            push(ScriptToken::Symbol, start, i, s.mid(start, i - start));
        }
    }
    // A reader that looks one token ahead always finds this End token past the last real one.
    m_tokens.push_back({ ScriptToken::End, QString(), n, n, line });
}
