/*
 * Evaluates template expressions to QVariant values with a recursive-descent parser that computes
 * each value while it parses, without building a tree. The Lexer hands out one token at a time,
 * and the Parser keeps the current token as lookahead. Each precedence level (or/xor, and,
 * comparisons, + -, * / div mod, unary, primary) calls the next tighter level.
 * Expression::evaluate first tries plainField, a shortcut for a bare field reference, and
 * otherwise runs a Parser; when report variables exist it supplies a hash so each variable is
 * computed once per evaluation. Aggregates call Expression::evaluate again on the raw text of
 * their first argument, once per record.
 */
#include "expression.h"

#include "datasource.h"
#include "valueformat.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace {

// Helpers in this anonymous namespace have no class to translate through, so messages are looked
// up under the "Expression" context.
QString tr(const char *text)
{
    return QCoreApplication::translate("Expression", text);
}

// End is both the default kind and what the lexer returns once the text is used up, so every parse
// loop stops on it.
enum class Tok { End, Number, String, Name, Field, Op, LParen, RParen, Comma };

struct Token
{
    Tok kind = Tok::End;
    QString text; // name, operator or string value
    QString field; // for Field: the field name, text holds the data set name
    double number = 0;
    // Offset of the token's first non-space character; aggregate uses it to cut an argument's
    // source text out of the expression.
    qsizetype start = 0; // where it begins in the text
};

// Holds a reference to the text, not a copy, so the string must outlive the lexer; Parser passes
// it the text given to its own constructor.
class Lexer
{
public:
    explicit Lexer(const QString &s)
        : m_s(s)
    { }

    Token next()
    {
        // Leading whitespace is skipped before start is taken, so start points at the token itself
        // and never at the spaces before it.
        skipSpace();
        const qsizetype start = m_i;
        Token t = nextAfterSpace();
        t.start = start;
        return t;
    }

    const QString &text() const { return m_s; }

private:
    Token nextAfterSpace()
    {
        Token t;
        if (m_i >= m_s.size())
            return t;
        const QChar c = m_s[m_i];
        // A dot starts a number only when a digit follows, so ".5" is the number 0.5.
        if (c.isDigit() || (c == u'.' && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit()))
            return number();
        if (c == u'\'')
            return quoted();
        // '<' is tried as a field before it is treated as an operator: "<ds.\"kod\">" becomes a
        // field, while "x<y+1" stays a comparison because '+' ends looksLikeField's scan.
        if (c == u'<' && looksLikeField())
            return angleField();
        if (c.isLetter() || c == u'_')
            return name();
        // The position is advanced before the switch, so the two-character operators below can
        // read the following character at m_i.
        ++m_i;
        switch (c.unicode()) {
        case '(':
            t.kind = Tok::LParen;
            return t;
        case ')':
            t.kind = Tok::RParen;
            return t;
        case ',':
            t.kind = Tok::Comma;
            return t;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
            t.kind = Tok::Op;
            t.text = c;
            return t;
        case '<':
        case '>':
            t.kind = Tok::Op;
            t.text = c;
            // Only "<=", ">=" and "<>" join into one token; "><" stays two operators.
            if (m_i < m_s.size() && (m_s[m_i] == u'=' || (c == u'<' && m_s[m_i] == u'>')))
                t.text += m_s[m_i++];
            return t;
        default:
            throw ExpressionError(tr("nečekaný znak „%1“").arg(c));
        }
    }

private:
    void skipSpace()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }

    Token number()
    {
        const qsizetype start = m_i;
        while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == u'.'))
            ++m_i;
        if (m_i < m_s.size() && (m_s[m_i] == u'e' || m_s[m_i] == u'E')) {
            ++m_i;
            if (m_i < m_s.size() && (m_s[m_i] == u'+' || m_s[m_i] == u'-'))
                ++m_i;
            while (m_i < m_s.size() && m_s[m_i].isDigit())
                ++m_i;
        }
        Token t;
        t.kind = Tok::Number;
        bool ok = false;
        t.number = m_s.mid(start, m_i - start).toDouble(&ok);
        if (!ok)
            throw ExpressionError(tr("chybné číslo „%1“").arg(m_s.mid(start, m_i - start)));
        return t;
    }

    // Pascal-style string literal: a doubled quote inside stands for one, so 'it''s' gives it's.
    // Reaching the end of the text before the closing quote throws.
    Token quoted()
    {
        Token t;
        t.kind = Tok::String;
        ++m_i;
        while (true) {
            if (m_i >= m_s.size())
                throw ExpressionError(tr("neukončený řetězec"));
            if (m_s[m_i] == u'\'') {
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == u'\'') {
                    t.text += u'\'';
                    m_i += 2;
                    continue;
                }
                ++m_i;
                return t;
            }
            t.text += m_s[m_i++];
        }
    }

    // <ds."field">, <ds.field> or <Variable>: an angle bracket that closes before any operator.
    bool looksLikeField() const
    {
        // The character after '<' must be a letter or underscore. After that, double quotes toggle
        // a span in which anything is allowed; outside such a span only letters, digits, _ . # and
        // spaces may appear before '>'.
        qsizetype i = m_i + 1;
        bool inQuote = false;
        if (i >= m_s.size() || !(m_s[i].isLetter() || m_s[i] == u'_'))
            return false;
        for (; i < m_s.size(); ++i) {
            const QChar c = m_s[i];
            if (c == u'"')
                inQuote = !inQuote;
            else if (!inQuote && c == u'>')
                return true;
            else if (!inQuote
                && !(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'#' || c == u' '))
                return false;
        }
        // The text ended without a closing '>', so the '<' is a less-than operator.
        return false;
    }

    Token angleField()
    {
        // Only reached after looksLikeField found a closing '>' outside quotes, so close always
        // stops on it, and m_i then moves just past it.
        ++m_i; // <
        qsizetype close = m_i;
        bool inQuote = false;
        for (; close < m_s.size(); ++close) {
            if (m_s[close] == u'"')
                inQuote = !inQuote;
            else if (!inQuote && m_s[close] == u'>')
                break;
        }
        const QString inner = m_s.mid(m_i, close - m_i).trimmed();
        m_i = close + 1;
        return fieldToken(inner);
    }

    // With no dot, the bracket held a variable such as <Page#> or <Var>, which becomes a Name
    // token resolved later by name(). Otherwise the text is split at the first dot: <ds."kod">
    // gives text "ds" and field "kod", with the quotes removed.
    static Token fieldToken(const QString &inner)
    {
        Token t;
        const qsizetype dot = inner.indexOf(u'.');
        if (dot < 0) {
            t.kind = Tok::Name;
            t.text = inner;
            return t;
        }
        t.kind = Tok::Field;
        t.text = inner.left(dot).trimmed();
        QString field = inner.mid(dot + 1).trimmed();
        if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
            field = field.mid(1, field.size() - 2);
        t.field = field;
        return t;
    }

    Token name()
    {
        const qsizetype start = m_i;
        // '#' counts as part of a word so that system names such as Page# and Line# come out as
        // one token.
        while (m_i < m_s.size()
            && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_' || m_s[m_i] == u'#'))
            ++m_i;
        QString word = m_s.mid(start, m_i - start);
        // Data set names may contain spaces and the field comes in double quotes: ds."Field".
        qsizetype j = m_i;
        // Only spaces between the word and the dot are skipped. If no field form follows, m_i
        // stays just after the word and the spaces are left for next().
        while (j < m_s.size() && m_s[j] == u' ')
            ++j;
        if (j + 1 < m_s.size() && m_s[j] == u'.' && m_s[j + 1] == u'"') {
            // The quoted field name runs to the next double quote with no escape, so such a field
            // name cannot contain '"'.
            const qsizetype close = m_s.indexOf(u'"', j + 2);
            if (close < 0)
                throw ExpressionError(tr("neukončený název pole"));
            Token t;
            t.kind = Tok::Field;
            t.text = word;
            t.field = m_s.mid(j + 2, close - j - 2);
            m_i = close + 1;
            return t;
        }
        if (j < m_s.size() && m_s[j] == u'.' && j + 1 < m_s.size() && m_s[j + 1].isLetter()) {
            // ds.Field without quotes
            qsizetype k = j + 1;
            while (k < m_s.size() && (m_s[k].isLetterOrNumber() || m_s[k] == u'_'))
                ++k;
            Token t;
            t.kind = Tok::Field;
            t.text = word;
            t.field = m_s.mid(j + 1, k - j - 1);
            m_i = k;
            return t;
        }
        Token t;
        t.kind = Tok::Name;
        t.text = word;
        return t;
    }

    // A reference to the caller's string; it must stay alive while tokens are read.
    const QString &m_s;
    qsizetype m_i = 0;
};

// Only the numeric metatypes count here. Bools and numeric text do not, which is why compare and
// parseAdditive check them separately.
bool isNumber(const QVariant &v)
{
    const int id = v.typeId();
    return id == QMetaType::Double || id == QMetaType::Int || id == QMetaType::LongLong
        || id == QMetaType::Float || id == QMetaType::UInt || id == QMetaType::ULongLong;
}

// Null converts to 0 and a bool to 1 or 0. Anything else goes through ValueFormat::toNumber
// (numeric text, for example), and a value it rejects throws.
double toDouble(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    double d = 0;
    if (ValueFormat::toNumber(v, &d))
        return d;
    throw ExpressionError(tr("„%1“ není číslo").arg(v.toString()));
}

QVariant numberResult(double d)
{
    // Whole results below 9e15 in magnitude become qlonglong, so 2*3 yields 6 rather than 6.0.
    // That bound stays under 2^53, below which a double holds every integer exactly.
    if (std::fabs(d) < 9e15 && d == std::floor(d))
        return QVariant(qlonglong(d));
    return QVariant(d);
}

// Bools are taken as they are and numbers are true when non-zero. Any other value is true only for
// the text "true" in any letter case, so "yes", "1" as text and null are all false.
bool truth(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    const QString s = v.toString();
    return s.compare(u"true", Qt::CaseInsensitive) == 0;
}

// Result order for comparisons, of which only the sign is used. Two numbers compare numerically,
// and a number against null treats null as 0. If either side is a bool, both are compared as truth
// values (false before true). Everything else compares as text, so 2 < 10 holds but '2' > '10'.
int compare(const QVariant &a, const QVariant &b)
{
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if ((isNumber(a) && b.isNull()) || (a.isNull() && isNumber(b))) {
        const double x = toDouble(a), y = toDouble(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return int(truth(a)) - int(truth(b));
    return QString::compare(ValueFormat::toText(a), ValueFormat::toText(b));
}

// Whole numbers from any double: NaN gives 0, values beyond the type's range its nearest end, so
// Copy(x, 1, 1e300) is a long copy rather than undefined behaviour.
template<typename Int> Int clampedWhole(double value)
{
    if (std::isnan(value))
        return 0;
    // For qlonglong, double(max) rounds up to 2^63, so this >= also catches values that would
    // overflow the conversion below.
    if (value >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (value <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return Int(value);
}

// Expressions nest through parentheses, signs and "not"; each level costs stack, so a template
// with thousands of them is refused instead of overflowing it.
constexpr int maxNesting = 200;

// Every parse function starts with m_tok on its first token and leaves m_tok on the first token it
// did not use. The constructor primes that lookahead. Comparisons bind tighter than and/or, so "a
// = 1 and b = 2" groups as (a = 1) and (b = 2).
class Parser
{
public:
    Parser(const QString &text, const ExpressionContext &ctx)
        : m_lexer(text)
        , m_ctx(ctx)
    {
        advance();
    }

    QVariant parseAll()
    {
        QVariant v = parseOr();
        // Leftover tokens after a complete expression, as in "1 2", are an error rather than being
        // ignored.
        if (m_tok.kind != Tok::End)
            throw ExpressionError(tr("nečekaný zbytek výrazu"));
        return v;
    }

private:
    void advance() { m_tok = m_lexer.next(); }

    bool isWord(const char *word) const
    {
        // Keywords arrive as Name tokens and match in any letter case, so AND, And and and all
        // work.
        return m_tok.kind == Tok::Name
            && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char *op) const
    {
        return m_tok.kind == Tok::Op && m_tok.text == QLatin1String(op);
    }

    QVariant parseOr()
    {
        QVariant left = parseAnd();
        while (isWord("or") || isWord("xor")) {
            const bool x = isWord("xor");
            advance();
            const QVariant right = parseAnd();
            // xor compares the two truth values, so the result is always a bool, even for numeric
            // operands.
            left = x ? truth(left) != truth(right) : truth(left) || truth(right);
        }
        return left;
    }

    QVariant parseAnd()
    {
        QVariant left = parseComparison();
        while (isWord("and")) {
            advance();
            const QVariant right = parseComparison();
            left = truth(left) && truth(right);
        }
        return left;
    }

    QVariant parseComparison()
    {
        QVariant left = parseAdditive();
        // Left-associative, so "1 < 2 < 3" computes true < 3. compare then takes the bool branch
        // with truth(3) true, giving 0, and the result is false.
        while (m_tok.kind == Tok::Op
            && (m_tok.text == u"=" || m_tok.text == u"<>" || m_tok.text == u"<"
                || m_tok.text == u">" || m_tok.text == u"<=" || m_tok.text == u">=")) {
            const QString op = m_tok.text;
            advance();
            const int c = compare(left, parseAdditive());
            if (op == u"=")
                left = c == 0;
            else if (op == u"<>")
                left = c != 0;
            else if (op == u"<")
                left = c < 0;
            else if (op == u">")
                left = c > 0;
            else if (op == u"<=")
                left = c <= 0;
            else
                left = c >= 0;
        }
        return left;
    }

    // '+' joins as text when the operands are not both numbers and either one is text or null.
    // Once joining has started, every later '+' appends, so 'a' + 1 + 2 gives "a12". A '-' ends
    // the text and converts it: '1' + '2' - 1 gives 12 - 1 = 11.
    QVariant parseAdditive()
    {
        QVariant left = parseTerm();
        // A text that grows by + is kept here and appended to, not copied for every term.
        QString text;
        bool growing = false;
        while (isOp("+") || isOp("-")) {
            const bool plus = isOp("+");
            advance();
            const QVariant right = parseTerm();
            if (plus
                && (growing
                    || (!(isNumber(left) && isNumber(right))
                        && (left.typeId() == QMetaType::QString
                            || right.typeId() == QMetaType::QString || left.isNull()
                            || right.isNull())))) {
                if (!growing) {
                    text = ValueFormat::toText(left);
                    growing = true;
                }
                text += ValueFormat::toText(right);
                continue;
            }
            if (growing) {
                left = text;
                growing = false;
            }
            left = numberResult(
                plus ? toDouble(left) + toDouble(right) : toDouble(left) - toDouble(right));
        }
        return growing ? QVariant(text) : left;
    }

    QVariant parseTerm()
    {
        QVariant left = parseUnary();
        while (isOp("*") || isOp("/") || isWord("div") || isWord("mod")) {
            const QString op = m_tok.text.toLower();
            advance();
            const double a = toDouble(left), b = toDouble(parseUnary());
            if (op == u"*") {
                left = numberResult(a * b);
            } else {
                if (b == 0)
                    throw ExpressionError(tr("dělení nulou"));
                // '/' always gives a double, so 6/2 is 3.0 while 6 div 2 is 3.
                if (op == u"/")
                    left = a / b;
                else if (op == u"div")
                    left = clampedWhole<qlonglong>(std::trunc(a / b));
                else
                    left = clampedWhole<qlonglong>(std::fmod(std::trunc(a), std::trunc(b)));
            }
        }
        return left;
    }

    QVariant parseUnary()
    {
        // A scope guard: the constructor counts one level and throws beyond maxNesting, and the
        // destructor gives the level back even while an exception unwinds. Every nesting path runs
        // through parseUnary (parentheses reach it via parseOr), so counting here alone is enough.
        struct Level
        {
            int &depth;
            explicit Level(int &d)
                : depth(d)
            {
                if (++depth > maxNesting)
                    throw ExpressionError(
                        tr("výraz je vnořený příliš hluboko (nejvýše %1 úrovní)").arg(maxNesting));
            }
            ~Level() { --depth; }
        } level(m_nesting);
        if (isOp("-")) {
            advance();
            // Unary minus always converts to a number, so -'5' is -5 and -'a' throws.
            return numberResult(-toDouble(parseUnary()));
        }
        if (isOp("+")) {
            advance();
            return parseUnary();
        }
        if (isWord("not")) {
            advance();
            // "not" binds tighter than comparisons, so "not a = b" means (not a) = b.
            return !truth(parseUnary());
        }
        return parsePrimary();
    }

    QVariant parsePrimary()
    {
        // The token is copied first because advance() overwrites m_tok.
        Token t = m_tok;
        switch (t.kind) {
        case Tok::Number:
            advance();
            return numberResult(t.number);
        case Tok::String:
            advance();
            return t.text;
        case Tok::Field:
            advance();
            return field(t.text, t.field);
        case Tok::LParen: {
            advance();
            QVariant v = parseOr();
            expect(Tok::RParen, ")");
            return v;
        }
        case Tok::Name: {
            advance();
            // Aggregates are checked before ordinary calls because their first argument must not
            // be evaluated here; aggregate reads its raw text and evaluates it once per record.
            if (m_tok.kind == Tok::LParen && isAggregate(t.text)) {
                advance();
                return aggregate(t.text);
            }
            if (m_tok.kind == Tok::LParen) {
                advance();
                QVariantList args;
                if (m_tok.kind != Tok::RParen) {
                    args.append(parseOr());
                    while (m_tok.kind == Tok::Comma) {
                        advance();
                        args.append(parseOr());
                    }
                }
                expect(Tok::RParen, ")");
                return call(t.text, args);
            }
            return name(t.text);
        }
        default:
            throw ExpressionError(tr("chybí hodnota"));
        }
    }

    static bool isAggregate(const QString &fn)
    {
        // Case-insensitive, so Sum, SUM and sum are all aggregates.
        for (const char *name : { "sum", "count", "avg", "min", "max" })
            if (fn.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // SUM(expr[, band[, flags]]), AVG, MIN, MAX and COUNT(band): the first argument is evaluated
    // once for every record the band aggregates (see ExpressionContext); the band and the flags
    // are the template's and need nothing here. Records where the value is empty are left out.
    QVariant aggregate(const QString &fn)
    {
        // The first argument's text, up to the comma or parenthesis that ends it.
        const qsizetype start = m_tok.start;
        // The argument tokens are skipped, not evaluated, while nested parentheses are counted.
        // The first top-level comma ends the first argument's text, and later arguments are passed
        // over. For SUM(ds."price" * 2, Band1) the text is ds."price" * 2.
        qsizetype end = start;
        int depth = 0;
        QStringList args;
        while (m_tok.kind != Tok::End && !(depth == 0 && m_tok.kind == Tok::RParen)) {
            if (m_tok.kind == Tok::LParen)
                ++depth;
            else if (m_tok.kind == Tok::RParen)
                --depth;
            else if (depth == 0 && m_tok.kind == Tok::Comma && args.isEmpty())
                args.append(m_lexer.text().mid(start, m_tok.start - start));
            advance();
            // After each token, end moves to the start of the next one, so at the closing
            // parenthesis it marks where that parenthesis begins.
            end = m_tok.start;
        }
        // If the text ended without a closing parenthesis, this throws.
        expect(Tok::RParen, ")");
        if (args.isEmpty())
            args.append(m_lexer.text().mid(start, end - start));
        const QString f = fn.toLower();
        std::vector<int> current;
        const int *rows = m_ctx.aggregateRows;
        qsizetype count = m_ctx.aggregateCount;
        // The records are the context's aggregate rows, or else just the current record, or none
        // when there is no current record either.
        if (!rows && m_ctx.row >= 0) {
            current.push_back(m_ctx.row);
            rows = current.data();
            count = 1;
        }
        // COUNT returns the number of records as a double without evaluating its argument, so it
        // also counts records whose value would be empty.
        if (f == u"count")
            return double(count);
        // Each record gets a copy of the context with the aggregate rows cleared, so a nested
        // aggregate in the argument sees only that one record.
        ExpressionContext each = m_ctx;
        each.aggregateRows = nullptr;
        each.aggregateCount = 0;
        each.variableValues = nullptr; // another record: the variables are evaluated anew
        double sum = 0;
        int seen = 0;
        QVariant best;
        for (qsizetype i = 0; i < count; ++i) {
            each.row = rows[i];
            const QVariant v = Expression::evaluate(args.front(), each);
            // Null values and empty text are skipped and left out of seen. For 3, '' and 5, SUM is
            // 8, AVG is 4 and MIN is 3.
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                continue;
            ++seen;
            if (f == u"sum" || f == u"avg") {
                sum += toDouble(v);
            } else if (!best.isValid()
                || (f == u"min" ? compare(v, best) < 0 : compare(v, best) > 0)) {
                best = v;
            }
        }
        if (f == u"sum")
            return numberResult(sum);
        // With no non-empty value, AVG gives 0.0 and MIN/MAX give an invalid QVariant.
        if (f == u"avg")
            return seen ? numberResult(sum / seen) : QVariant(0.0);
        return best;
    }

    void expect(Tok kind, const char *what)
    {
        // The message names the missing token, such as ")"; on success the token is consumed.
        if (m_tok.kind != kind)
            throw ExpressionError(tr("chybí „%1“").arg(QLatin1String(what)));
        advance();
    }

    QVariant field(const QString &dataSet, const QString &fieldName) const
    {
        // Only the context's own data set is known, matched in any letter case. Unknown sets and
        // fields throw UnknownNameError, which callers can catch apart from other expression
        // errors.
        if (dataSet.compare(m_ctx.dataSetName, Qt::CaseInsensitive) != 0 || !m_ctx.data)
            throw UnknownNameError(tr("datová sada „%1“ neexistuje").arg(dataSet));
        const int index = m_ctx.data->fieldIndex(fieldName);
        if (index < 0)
            throw UnknownNameError(
                tr("pole „%1“ v datové sadě „%2“ neexistuje").arg(fieldName, dataSet));
        // A row outside the data gives null rather than an error, so a field evaluates to null
        // when no record is current.
        if (m_ctx.row < 0 || m_ctx.row >= m_ctx.data->rowCount())
            return {};
        return m_ctx.data->value(m_ctx.row, index);
    }

    QVariant name(const QString &word) const
    {
        const QString n = word.toLower();
        // System names are checked first and in any letter case, with or without '#'. A report
        // variable with one of these names is therefore never reached.
        if (n == u"page#" || n == u"page")
            return m_ctx.page;
        if (n == u"totalpages#" || n == u"totalpages")
            return m_ctx.totalPages;
        if (n == u"line#" || n == u"line")
            return m_ctx.line;
        if (n == u"date")
            return m_ctx.now.date();
        if (n == u"time")
            return m_ctx.now.time();
        if (n == u"now")
            return m_ctx.now;
        if (n == u"copyname#")
            return QString();
        if (n == u"true")
            return true;
        if (n == u"false")
            return false;
        if (n == u"null")
            return QVariant();
        if (m_ctx.variables) {
            for (const auto &v : *m_ctx.variables) {
                // Variables match by trimmed name, ignoring letter case. Their values are cached
                // under the lowercased name, and the cache entry is added only after evaluation,
                // so a self-reference never finds itself in the cache.
                if (v.first.trimmed().compare(word, Qt::CaseInsensitive) == 0) {
                    if (m_ctx.variableValues) {
                        const auto known = m_ctx.variableValues->constFind(n);
                        if (known != m_ctx.variableValues->constEnd())
                            return *known;
                    }
                    // Each nested variable evaluation adds 1 to depth. A variable that names
                    // itself therefore fails once depth reaches 17, and so does any honest chain
                    // that nests deeper than that.
                    if (m_ctx.depth > 16)
                        throw ExpressionError(tr("proměnná „%1“ odkazuje sama na sebe").arg(word));
                    ExpressionContext inner = m_ctx;
                    ++inner.depth;
                    // A variable with a blank expression is null rather than raising the
                    // empty-expression error.
                    const QVariant value = v.second.trimmed().isEmpty()
                        ? QVariant()
                        : Expression::evaluate(v.second, inner);
                    if (m_ctx.variableValues)
                        m_ctx.variableValues->insert(n, value);
                    return value;
                }
            }
        }
        throw UnknownNameError(tr("neznámý název „%1“").arg(word));
    }

    static void needArgs(const QString &fn, const QVariantList &args, int min, int max)
    {
        // Both bounds are inclusive; Copy, for example, accepts 2 or 3 arguments.
        if (args.size() < min || args.size() > max)
            throw ExpressionError(tr("funkce %1 má špatný počet parametrů").arg(fn));
    }

    QVariant call(const QString &fn, const QVariantList &a) const
    {
        const QString f = fn.toLower();
        // Names match in any letter case. All arguments are already evaluated when call runs, so
        // IIF evaluates both branches, and an error in the unused one still throws.
        auto text = [&](int i) { return ValueFormat::toText(a[i]); };
        if (f == u"iif") {
            needArgs(fn, a, 3, 3);
            return truth(a[0]) ? a[1] : a[2];
        }
        if (f == u"formatmasktext") {
            needArgs(fn, a, 2, 2);
            return formatMaskText(text(0), text(1));
        }
        if (f == u"copy") {
            needArgs(fn, a, 2, 3);
            const QString s = text(0);
            // 1-based as in Pascal: Copy('abcdef', 2, 3) gives "bcd". Without a count the rest of
            // the text is taken, and a start past the end gives empty text.
            const int from = clampedWhole<int>(toDouble(a[1]));
            const int count = a.size() > 2 ? clampedWhole<int>(toDouble(a[2])) : int(s.size());
            if (from < 1 || count <= 0)
                return QString();
            return s.mid(from - 1, count);
        }
        if (f == u"trim") {
            needArgs(fn, a, 1, 1);
            return text(0).trimmed();
        }
        if (f == u"uppercase" || f == u"ansiuppercase") {
            needArgs(fn, a, 1, 1);
            return text(0).toUpper();
        }
        if (f == u"lowercase" || f == u"ansilowercase") {
            needArgs(fn, a, 1, 1);
            return text(0).toLower();
        }
        if (f == u"length") {
            needArgs(fn, a, 1, 1);
            return qlonglong(text(0).size());
        }
        if (f == u"pos") {
            needArgs(fn, a, 2, 2);
            // 1-based position of the first occurrence of the first argument in the second, or 0
            // when it is absent (indexOf's -1 plus 1). Pos('c', 'abc') is 3.
            return qlonglong(text(1).indexOf(text(0)) + 1);
        }
        if (f == u"round") {
            needArgs(fn, a, 1, 1);
            // Delphi rounds halves to even.
            return clampedWhole<qlonglong>(std::nearbyint(toDouble(a[0])));
        }
        if (f == u"trunc" || f == u"int") {
            needArgs(fn, a, 1, 1);
            return clampedWhole<qlonglong>(std::trunc(toDouble(a[0])));
        }
        if (f == u"abs") {
            needArgs(fn, a, 1, 1);
            return numberResult(std::fabs(toDouble(a[0])));
        }
        if (f == u"inttostr") {
            needArgs(fn, a, 1, 1);
            // Truncates first, so IntToStr(3.9) gives "3".
            return QString::number(clampedWhole<qlonglong>(std::trunc(toDouble(a[0]))));
        }
        if (f == u"floattostr") {
            needArgs(fn, a, 1, 1);
            return ValueFormat::toText(QVariant(toDouble(a[0])));
        }
        if (f == u"strtofloat" || f == u"strtoint") {
            needArgs(fn, a, 1, 1);
            double d = 0;
            if (!ValueFormat::toNumber(QVariant(text(0)), &d))
                throw ExpressionError(tr("„%1“ není číslo").arg(text(0)));
            // StrToInt truncates through the conversion in clampedWhole, so StrToInt('3.7') is 3;
            // both functions throw on text that is not a number.
            return f == u"strtoint" ? QVariant(clampedWhole<qlonglong>(d)) : QVariant(d);
        }
        if (f == u"formatfloat") {
            needArgs(fn, a, 2, 2);
            return ValueFormat::formatFloat(text(0), toDouble(a[1]));
        }
        if (f == u"format") {
            needArgs(fn, a, 2, 2);
            return ValueFormat::formatDelphi(text(0), a[1]);
        }
        if (f == u"formatdatetime") {
            needArgs(fn, a, 2, 2);
            // The value goes through toDateTime, so dates, times, date-times and Delphi day
            // numbers are all accepted.
            return ValueFormat::formatDateTime(text(0), toDateTime(a[1]));
        }
        if (f == u"datetostr") {
            needArgs(fn, a, 1, 1);
            return ValueFormat::formatDateTime(QStringLiteral("d.m.yyyy"), toDateTime(a[0]));
        }
        if (f == u"encodedate") {
            needArgs(fn, a, 3, 3);
            const QDate d(clampedWhole<int>(toDouble(a[0])), clampedWhole<int>(toDouble(a[1])),
                clampedWhole<int>(toDouble(a[2])));
            // Impossible dates such as month 13 or 30 February throw instead of returning a null
            // date.
            if (!d.isValid())
                throw ExpressionError(tr("neplatné datum"));
            return d;
        }
        // Date(), Now() and Time() written with parentheses give the same values as the bare
        // names.
        if (f == u"date" || f == u"now" || f == u"time")
            return name(fn);
        throw ExpressionError(tr("neznámá funkce %1").arg(fn));
    }

    // An edit mask as templates write them, "999.999.999-99;0;_": the first part's placeholders
    // (0 9 # L l A a C c) take the value's characters in turn, everything else is printed as it
    // stands ("\\" prints the next character as it stands, ! > < only steer input and print
    // nothing). Placeholders the value does not reach print the blank character, the third part.
    static QString formatMaskText(const QString &maskText, const QString &value)
    {
        // Only the first part serves as the mask, and the blank is a space unless a third part
        // gives one. Mask "999-99;0;_" with value "1234" gives "123-4_". Value characters beyond
        // the last placeholder are dropped, and any character fills any placeholder kind.
        const QStringList parts = maskText.split(u';');
        const QString mask = parts.value(0);
        const QChar blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2][0] : QChar(u' ');
        QString out;
        qsizetype next = 0;
        for (qsizetype i = 0; i < mask.size(); ++i) {
            const QChar m = mask[i];
            // A backslash that ends the mask fails this test and is printed itself by the last
            // branch.
            if (m == u'\\' && i + 1 < mask.size()) {
                out += mask[++i];
            } else if (QStringView(u"09#LlAaCc").contains(m)) {
                out += next < value.size() ? value[next++] : blank;
            } else if (m != u'!' && m != u'>' && m != u'<') {
                out += m;
            }
        }
        return out;
    }

    static QDateTime toDateTime(const QVariant &v)
    {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        // A bare time is placed on day zero of the numeric scheme below, so times and day
        // fractions agree.
        if (v.typeId() == QMetaType::QTime)
            return QDateTime(QDate(1899, 12, 30), v.toTime());
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime();
        double d = 0;
        if (ValueFormat::toNumber(v, &d)) // Delphi TDateTime: days since 1899-12-30
            return QDate(1899, 12, 30).startOfDay().addMSecs(qint64(d * 86400000.0));
        throw ExpressionError(tr("„%1“ není datum").arg(v.toString()));
    }

    Lexer m_lexer;
    // A reference, so the context must outlive the parser. Nested evaluations get copies of it,
    // not this reference.
    const ExpressionContext &m_ctx;
    int m_nesting = 0; // levels of parseUnary on the stack
    Token m_tok;
};

// The value of an expression that is nothing but a field of the bound data set,
// ds."field" or <ds."field">, as the parser would give it; false for anything else (other forms,
// another data set, an unknown field), which the parser then evaluates or reports. Most texts of
// a label are such a field, and this spares parsing them once per label.
bool plainField(const QString &expression, const ExpressionContext &context, QVariant *value)
{
    // Only plain spaces are trimmed. Tabs, an unquoted field (ds.kod) or anything after the
    // closing quote send the text to the parser, which gives the same value more slowly.
    if (!context.data)
        return false;
    const QStringView s(expression);
    qsizetype i = 0, end = s.size();
    const auto isSpace = [](QChar c) { return c == u' '; };
    while (i < end && isSpace(s[i]))
        ++i;
    while (end > i && isSpace(s[end - 1]))
        --end;
    if (end - i >= 2 && s[i] == u'<' && s[end - 1] == u'>') {
        ++i;
        --end;
    }
    const qsizetype nameStart = i;
    if (i >= end || !(s[i].isLetter() || s[i] == u'_'))
        return false;
    while (i < end && (s[i].isLetterOrNumber() || s[i] == u'_'))
        ++i;
    const QStringView dataSet = s.mid(nameStart, i - nameStart);
    // The name must be followed directly by ." and the trimmed text must end with a double quote.
    if (i + 2 >= end || s[i] != u'.' || s[i + 1] != u'"' || s[end - 1] != u'"')
        return false;
    const QStringView fieldName = s.mid(i + 2, end - 1 - (i + 2));
    // A quote inside the field name means more than one reference, as in ds."a" + ds."b", which
    // the parser must handle.
    if (fieldName.contains(u'"') || dataSet.compare(context.dataSetName, Qt::CaseInsensitive) != 0)
        return false;
    const int index = context.data->fieldIndex(fieldName.toString());
    if (index < 0)
        return false;
    *value = context.row < 0 || context.row >= context.data->rowCount()
        ? QVariant()
        : context.data->value(context.row, index);
    return true;
}

} // namespace

// The field shortcut runs first; blank text fails it and reaches the empty check below.
QVariant Expression::evaluate(const QString &expression, const ExpressionContext &context)
{
    if (QVariant value; plainField(expression, context, &value))
        return value;
    if (expression.trimmed().isEmpty())
        throw ExpressionError(tr("prázdný výraz"));
    // The cache is created only at the outermost call and lives in this frame for the length of
    // the parse. Nested variable evaluations reuse it through their copied context, and aggregate
    // clears the pointer so each record's evaluation builds a fresh one here.
    if (context.variables && !context.variables->isEmpty() && !context.variableValues) {
        QHash<QString, QVariant> values;
        ExpressionContext remembering = context;
        remembering.variableValues = &values;
        Parser parser(expression, remembering);
        return parser.parseAll();
    }
    Parser parser(expression, context);
    return parser.parseAll();
}
