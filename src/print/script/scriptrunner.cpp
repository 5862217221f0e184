/*
 * Interprets the statement trees of a ScriptProgram against a ScriptHost, which evaluates
 * expression text and sets objects. runBlock starts each run with a fresh step count, and exec
 * walks the tree, calling step() for every statement and every loop turn. When the step limit or
 * the text length is passed, exec throws Stop, which runBlock catches to mark that key as stopped.
 * Declared variables live in m_variables across runs and go to every evaluation; only the first
 * failure is kept.
 */
#include "scriptrunner.h"

#include "scriptlimits.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ScriptRunner", text);
}

bool truth(const QVariant &v)
{
    // Bool counts as itself, and Int, LongLong and Double are true when not zero. Anything else is
    // true only when its text is "true" in any case, so an empty value is false.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble() != 0;
    default:
        return v.toString().compare(u"true", Qt::CaseInsensitive) == 0;
    }
}

bool tooLong(const QVariant &v)
{
    return v.typeId() == QMetaType::QString && v.toString().size() > ScriptLimits::maxTextLength;
}

} // namespace

ScriptRunner::ScriptRunner(const ScriptProgram &program)
    : m_program(program)
{ }

bool ScriptRunner::hasProcedure(const QString &name) const
{
    return m_program.procedures.contains(name.toLower());
}

bool ScriptRunner::run(const QString &procedure, ScriptHost &host)
{
    const QString key = procedure.toLower();
    const auto it = m_program.procedures.constFind(key);
    if (it == m_program.procedures.cend())
        return false;
    runBlock(key, *it, host);
    return true;
}

void ScriptRunner::runMain(ScriptHost &host)
{
    runBlock(QString(), m_program.main, host);
}

void ScriptRunner::runBlock(const QString &key, const ScriptStatement &block, ScriptHost &host)
{
    // A handler that was stopped once never runs again; the main block uses the empty key. The
    // budget resets per call, not per script.
    if (m_stopped.contains(key))
        return;
    m_steps = 0;
    try {
        exec(block, host);
    } catch (const Stop &) {
        m_stopped.insert(key);
    }
}

void ScriptRunner::step(const ScriptStatement &statement)
{
    if (++m_steps > ScriptLimits::maxSteps) {
        fail(statement, tr("skript byl zastaven po %1 krocích").arg(ScriptLimits::maxSteps));
        throw Stop();
    }
}

void ScriptRunner::fail(const ScriptStatement &statement, const QString &why)
{
    if (!m_problem)
        m_problem = ScriptProblem { statement.line, why };
}

bool ScriptRunner::condition(const ScriptStatement &statement, ScriptHost &host, bool *value)
{
    QVariant v;
    QString error;
    if (!host.evaluate(statement.expression, m_variables, &v, &error)) {
        fail(statement, error);
        return false;
    }
    *value = truth(v);
    return true;
}

void ScriptRunner::exec(const ScriptStatement &statement, ScriptHost &host)
{
    step(statement);
    switch (statement.kind) {
    case ScriptStatement::Block:
        for (const ScriptStatement &s : statement.body)
            exec(s, host);
        return;
    case ScriptStatement::If: {
        bool yes = false;
        if (!condition(statement, host, &yes))
            return;
        if (yes)
            exec(statement.body.at(0), host);
        else if (statement.body.size() > 1)
            exec(statement.body.at(1), host);
        return;
    }
    case ScriptStatement::While: {
        bool yes = false;
        // Each turn costs one step besides those of the body, so while true do begin end stops
        // after about 5000 turns with maxSteps at 10000. An evaluation error ends the loop.
        while (condition(statement, host, &yes) && yes) {
            exec(statement.body.at(0), host);
            step(statement);
        }
        return;
    }
    case ScriptStatement::Assign: {
        QVariant value;
        QString error;
        if (!host.evaluate(statement.expression, m_variables, &value, &error)) {
            fail(statement, error);
            return;
        }
        // Overlong text stops the whole run rather than the statement, since a loop could keep
        // growing it.
        if (tooLong(value)) {
            fail(statement, tr("text je delší než %1 znaků").arg(ScriptLimits::maxTextLength));
            throw Stop();
        }
        const QString name = statement.target.first().toLower();
        // Only a single-part target declared in a var section stays in the runner; dotted or
        // undeclared targets go to the host.
        if (statement.target.size() == 1 && m_program.variables.contains(name)) {
            m_variables.insert(name, value);
            return;
        }
        if (!host.assign(statement.target, value, &error))
            fail(statement, error);
        return;
    }
    case ScriptStatement::Skipped:
        return; // the parser reported it
    }
}
