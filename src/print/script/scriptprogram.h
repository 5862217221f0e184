#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// One statement of the script subset the program runs.
struct ScriptStatement
{
    enum Kind {
        Assign, // target := expression
        If, // if expression then body[0] else body[1]
        While, // while expression do body[0]
        Block, // begin body… end
        Skipped, // outside the subset: reported, never run
    };
    Kind kind = Block;
    int line = 0;
    QStringList target; // Assign: Memo1, Memo, Text
    QString expression; // Assign: the value; If, While: the condition
    std::vector<ScriptStatement> body;
};

// A part of the script the program leaves out, for the warning.
struct ScriptProblem
{
    int line = 0;
    QString what;
};

// A parsed script: its procedures (by lower-case name), the main block that runs before the
// report, its variables, and the first part that was left out (if any).
struct ScriptProgram
{
    QHash<QString, ScriptStatement> procedures;
    ScriptStatement main;
    QStringList variables; // lower-case names of global and local variables
    QList<ScriptProblem> skipped; // at most the first

    bool isEmpty() const { return procedures.isEmpty() && main.body.empty(); }
};
