#pragma once

#include <QString>
#include <vector>

// One word of a template's script.
struct ScriptToken
{
    enum Kind {
        End,
        Name, // identifier or keyword
        Number, // 12, 1.5, $FF
        String, // 'text' with '' for a quote
        Field, // <frxDBDataset1."kod">, <Page#>
        Quoted, // "Field Name" after a data set name
        Symbol, // := ; . , ( ) [ ] : + - * / = <> < > <= >= @ ^
    };
    Kind kind = End;
    QString text; // as written (a String's value without its quotes)
    qsizetype start = 0; // offset in ScriptLexer::source()
    qsizetype end = 0;
    int line = 1;

    bool is(const char *word) const; // a Name or Symbol spelled so, without regard to case
};

// Splits a script into tokens. Comments ({ }, (* *), //) are blanked out of source() first, so
// the text between two tokens can be handed to the expression evaluator as it stands.
class ScriptLexer
{
public:
    explicit ScriptLexer(const QString &script);

    const QString &source() const { return m_source; }
    const std::vector<ScriptToken> &tokens() const { return m_tokens; }

private:
    void blankComments();
    void tokenize();
    bool angleFieldAt(qsizetype i, qsizetype *close) const;

    QString m_source;
    std::vector<ScriptToken> m_tokens;
};
