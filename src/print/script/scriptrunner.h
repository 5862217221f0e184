#pragma once

#include "scripthost.h"
#include "scriptprogram.h"

#include <QSet>
#include <optional>

// Runs the procedures of a parsed script against a host. Each run may take at most
// ScriptLimits::maxSteps steps; a procedure that goes beyond is stopped there and not run again.
// A statement that fails (an expression that cannot be evaluated, an object that cannot be set)
// is left out and the run goes on. The first problem is kept for the warning.
class ScriptRunner
{
public:
    explicit ScriptRunner(const ScriptProgram &program);

    bool hasProcedure(const QString &name) const;
    // Runs the procedure of that name (without regard to case); false when there is none.
    bool run(const QString &procedure, ScriptHost &host);
    // Runs the main block (begin … end. at the end of the script).
    void runMain(ScriptHost &host);

    // The first statement that failed or stopped, with why.
    const std::optional<ScriptProblem> &problem() const { return m_problem; }

private:
    struct Stop
    {
    };

    void runBlock(const QString &key, const ScriptStatement &block, ScriptHost &host);
    void exec(const ScriptStatement &statement, ScriptHost &host);
    bool condition(const ScriptStatement &statement, ScriptHost &host, bool *value);
    void step(const ScriptStatement &statement);
    void fail(const ScriptStatement &statement, const QString &why);

    const ScriptProgram &m_program;
    QHash<QString, QVariant> m_variables;
    QSet<QString> m_stopped;
    std::optional<ScriptProblem> m_problem;
    int m_steps = 0;
};
