/*
 * Turns a script into a ScriptProgram in one forward pass over the lexer's tokens. program()
 * dispatches on each top-level word, procedure() and compound() build statement trees, and
 * statement() recognises only blocks, if, while and assignments. Expressions are not parsed:
 * expression() cuts out the source text up to a word that ends it. Everything else is stepped over
 * by skipStatement(), skipBlock() or skipPast(), and skip() records only the first such part. All
 * of them share one cursor, m_p, which advance() never moves past an End token.
 */
#include "scriptparser.h"

#include "scriptlexer.h"
#include "scriptlimits.h"

namespace {

// Words that end an expression inside a statement.
bool endsExpression(const ScriptToken &t)
{
    static const char *const words[]
        = { ";", ":=", "then", "else", "do", "end", "of", "to", "downto", "until", "begin" };
    for (const char *w : words)
        if (t.is(w))
            return true;
    return t.kind == ScriptToken::End;
}

// These words need a matching end (until for repeat) before the text around them goes on, so
// skipBlock and skipStatement count them as depth.
bool opensBlock(const ScriptToken &t)
{
    return t.is("begin") || t.is("case") || t.is("try") || t.is("asm") || t.is("record")
        || t.is("repeat");
}

bool isKeyword(const ScriptToken &t)
{
    static const char *const words[] = { "begin", "end", "if", "then", "else", "while", "do", "for",
        "case", "repeat", "until", "try", "with", "procedure", "function", "var", "const", "type",
        "uses", "not", "and", "or", "div", "mod", "exit" };
    if (t.kind != ScriptToken::Name)
        return false;
    for (const char *w : words)
        if (t.is(w))
            return true;
    return false;
}

class Parser
{
public:
    Parser(const ScriptLexer &lexer, ScriptProgram &out)
        : m_t(lexer.tokens())
        , m_src(lexer.source())
        , m_out(out)
    { }

    void program()
    {
        // Each branch consumes at least one token or returns, so the loop always reaches End or
        // the main block.
        while (!atEnd()) {
            if (at("uses")) {
                skipPast(";");
            } else if (at("var")) {
                advance();
                variables();
            } else if (at("procedure")) {
                procedure();
            } else if (at("begin")) {
                m_out.main = compound();
                return; // "end." closes the program
            } else if (at(";")) {
                advance();
            } else if (at("function")) {
                // left out with its declarations and body
                const size_t from = m_p;
                while (!atEnd() && !at("begin"))
                    advance();
                skipBlock();
                skip(from);
            } else {
                // const, type …: left out up to the next part the program knows
                const size_t from = m_p;
                advance();
                while (
                    !atEnd() && !at("procedure") && !at("function") && !at("begin") && !at("var"))
                    advance();
                skip(from);
            }
        }
    }

private:
    const ScriptToken &tok() const { return m_t[m_p]; }
    bool at(const char *word) const { return tok().is(word); }
    bool atEnd() const { return tok().kind == ScriptToken::End; }
    void advance()
    {
        if (!atEnd())
            ++m_p;
    }

    void skipBlock()
    {
        // Counts opening words against end and until and stops after the token that brings the
        // count back to zero. For begin if x then begin y end end; the count runs 1, 2, 1, 0,
        // because if does not count.
        int depth = 0;
        do {
            if (opensBlock(tok()))
                ++depth;
            else if (at("end") || at("until"))
                --depth;
            advance();
        } while (!atEnd() && depth > 0);
        if (at(";"))
            advance();
    }

    void skipPast(const char *symbol)
    {
        while (!atEnd() && !at(symbol))
            advance();
        advance();
    }

    QString textBetween(size_t from, size_t to) const
    {
        if (to <= from)
            return QString();
        // The lexer has already blanked the comments, so this slice from the start of token from
        // to the end of token to - 1 holds script text only.
        return m_src.mid(m_t[from].start, m_t[to - 1].end - m_t[from].start);
    }

    // Records tokens [from, current) as left out; the warning names only the first.
    void skip(size_t from)
    {
        // Only the first left-out part is kept. At least one token is named even when the caller
        // consumed nothing, and a long text is cut to 57 characters plus the ellipsis.
        if (!m_out.skipped.isEmpty())
            return;
        QString what = textBetween(from, std::max(m_p, from + 1)).simplified();
        if (what.size() > 60)
            what = what.left(57) + QStringLiteral("…");
        m_out.skipped.append({ m_t[from].line, what });
    }

    // name, name: Type; … up to the next section.
    void variables()
    {
        // Each outer pass reads one declaration: the names up to the colon are taken lower-cased,
        // and skipPast drops the type and its semicolon. A keyword such as begin ends the section.
        // For var a, b: Integer; c: String; begin the names a, b and c are added.
        while (tok().kind == ScriptToken::Name && !isKeyword(tok())) {
            while (tok().kind == ScriptToken::Name && !isKeyword(tok())) {
                m_out.variables.append(tok().text.toLower());
                advance();
                if (!at(","))
                    break;
                advance();
            }
            skipPast(";");
        }
    }

    void procedure()
    {
        // The parameter list is passed by counting parentheses, so parameters are never recorded.
        // A procedure without a name, or whose body does not start with begin, has only its header
        // reported, and program() handles what follows. A later procedure of the same name
        // replaces an earlier one in the hash.
        const size_t from = m_p;
        advance();
        const QString name = tok().kind == ScriptToken::Name ? tok().text.toLower() : QString();
        advance();
        if (at("(")) {
            int depth = 0;
            do {
                if (at("("))
                    ++depth;
                else if (at(")"))
                    --depth;
                advance();
            } while (!atEnd() && depth > 0);
        }
        if (at(";"))
            advance();
        if (at("var")) {
            advance();
            variables();
        }
        if (!at("begin") || name.isEmpty()) {
            skip(from);
            return;
        }
        m_out.procedures.insert(name, compound());
        if (at(";"))
            advance();
    }

    ScriptStatement compound()
    {
        ScriptStatement block;
        block.kind = ScriptStatement::Block;
        block.line = tok().line;
        advance(); // begin
        while (!atEnd() && !at("end")) {
            if (at(";")) {
                advance();
                continue;
            }
            block.body.push_back(statement());
            if (!at(";") && !at("end") && !atEnd()) {
                const size_t from = m_p;
                skipStatement();
                // skipStatement does not move on an else or until at depth zero. Without this
                // step, the loop would call statement() on the same token for ever.
                if (m_p == from)
                    advance(); // a stray "else" or "until"
                skip(from);
            }
        }
        advance(); // end
        return block;
    }

    ScriptStatement statement()
    {
        // Level keeps m_depth equal to the number of statement() calls in progress and lowers it
        // on every return path. Past maxNesting a statement is skipped rather than parsed, which
        // bounds the recursion.
        struct Level
        {
            int &depth;
            explicit Level(int &d)
                : depth(d)
            {
                ++depth;
            }
            ~Level() { --depth; }
        } level(m_depth);

        ScriptStatement s;
        s.line = tok().line;
        const size_t from = m_p;
        if (at(";") || at("end") || at("else") || atEnd())
            return s; // the empty statement
        if (m_depth > ScriptLimits::maxNesting) {
            skipStatement();
            return skipped(from);
        }
        if (at("begin"))
            return compound();
        if (at("if")) {
            advance();
            s.kind = ScriptStatement::If;
            s.expression = expression();
            if (!at("then")) {
                skipStatement();
                return skipped(from);
            }
            advance();
            s.body.push_back(statement());
            // With nested ifs, the inner call meets an else first, so the else belongs to the
            // innermost if.
            if (at("else")) {
                advance();
                s.body.push_back(statement());
            }
            return s;
        }
        if (at("while")) {
            advance();
            s.kind = ScriptStatement::While;
            s.expression = expression();
            if (!at("do")) {
                skipStatement();
                return skipped(from);
            }
            advance();
            s.body.push_back(statement());
            return s;
        }
        if (tok().kind == ScriptToken::Name && !isKeyword(tok())) {
            QStringList target { tok().text };
            advance();
            // A dot joins the target only when a Name follows. Memo1.Memo.Text gives three parts,
            // while Memo1.Items[0] stops at the bracket and is skipped.
            while (at(".") && m_t[m_p + 1].kind == ScriptToken::Name) {
                advance();
                target.append(tok().text);
                advance();
            }
            if (at(":=")) {
                advance();
                s.kind = ScriptStatement::Assign;
                s.target = target;
                s.expression = expression();
                // The assignment is kept only with a value and when the scan stopped on a word
                // other than := that can end a statement. a := b := c stops on the second := and
                // is skipped whole.
                if (!s.expression.isEmpty() && endsExpression(tok()) && !at(":="))
                    return s;
            }
        }
        skipStatement();
        return skipped(from);
    }

    ScriptStatement skipped(size_t from)
    {
        skip(from);
        ScriptStatement s;
        s.kind = ScriptStatement::Skipped;
        s.line = m_t[from].line;
        return s;
    }

    // The text of an expression up to the word that ends it, outside parentheses.
    QString expression()
    {
        // Brackets are counted so that an ending word inside them does not end the expression. For
        // Copy(s, 1, 2) + 'x' then the scan stops on then with the depth back at zero.
        const size_t from = m_p;
        int depth = 0;
        while (!atEnd()) {
            if (at("(") || at("["))
                ++depth;
            else if ((at(")") || at("]")) && depth > 0)
                --depth;
            else if (depth == 0 && endsExpression(tok()))
                break;
            advance();
        }
        return textBetween(from, m_p).trimmed();
    }

    // Steps over a statement outside the subset, nested blocks and all, up to the ";", "end" or
    // "else" that ends it.
    void skipStatement()
    {
        // Only ifs at depth zero are counted, so in if a then x else y the else stays inside the
        // skipped statement. An else with no open if, or an until, ; or end at depth zero, ends
        // the statement for the caller.
        int depth = 0;
        int openIfs = 0;
        while (!atEnd()) {
            if (depth == 0 && (at(";") || at("end") || at("until")))
                return;
            if (depth == 0 && at("else")) {
                if (openIfs == 0)
                    return;
                --openIfs;
            }
            if (opensBlock(tok()))
                ++depth;
            else if ((at("end") || at("until")) && depth > 0)
                --depth;
            else if (depth == 0 && at("if"))
                ++openIfs;
            advance();
        }
    }

    // These references to the lexer's tokens and source and to the output must outlive the Parser,
    // as they do in parse().
    const std::vector<ScriptToken> &m_t;
    const QString &m_src;
    ScriptProgram &m_out;
    size_t m_p = 0;
    int m_depth = 0;
};

} // namespace

ScriptProgram ScriptParser::parse(const QString &script)
{
    ScriptProgram program;
    program.main.kind = ScriptStatement::Block;
    const ScriptLexer lexer(script);
    Parser(lexer, program).program();
    // The var sections of every procedure and of the program add to one list, so a name declared
    // twice appears once.
    program.variables.removeDuplicates();
    return program;
}
