/*
 * Bundles the parsed program with its runner for one template and turns their reports into one
 * warning. The runner keeps a reference to the program, so m_program is declared and built before
 * m_runner. takeWarning gives a part the parser left out before a problem the runner met, and
 * after giving either it returns nothing.
 */
#include "templatescript.h"

#include "scriptparser.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TemplateScript", text);
}

} // namespace

TemplateScript::TemplateScript(const QString &script, const QString &fileName)
    : m_fileName(QFileInfo(fileName).fileName())
    , m_program(std::make_unique<ScriptProgram>(ScriptParser::parse(script)))
    , m_runner(*m_program)
{ }

bool TemplateScript::hasHandler(const QString &name) const
{
    return !name.isEmpty() && m_runner.hasProcedure(name);
}

void TemplateScript::run(const QString &handler, ScriptHost &host)
{
    if (!handler.isEmpty())
        m_runner.run(handler, host);
}

void TemplateScript::runMain(ScriptHost &host)
{
    m_runner.runMain(host);
}

QString TemplateScript::takeWarning()
{
    if (m_warned)
        return QString();
    if (!m_program->skipped.isEmpty()) {
        m_warned = true;
        const ScriptProblem &p = m_program->skipped.first();
        return tr("Skript šablony %1, řádek %2: „%3“ program neprovádí.")
            .arg(m_fileName)
            .arg(p.line)
            .arg(p.what);
    }
    if (const auto &p = m_runner.problem()) {
        m_warned = true;
        return tr("Skript šablony %1, řádek %2: %3.").arg(m_fileName).arg(p->line).arg(p->what);
    }
    return QString();
}
