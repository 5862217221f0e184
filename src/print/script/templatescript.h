#pragma once

#include "scripthost.h"
#include "scriptprogram.h"
#include "scriptrunner.h"

#include <memory>

// The script of one template, ready to run its event handlers (OnBeforePrint …) while the
// labels are laid out. Only a small, safe part of the script language runs (see ScriptParser);
// whatever is left out or fails gives one warning for the template, naming the file and the
// line, and printing goes on.
class TemplateScript
{
public:
    TemplateScript(const QString &script, const QString &fileName);
    TemplateScript(const TemplateScript &) = delete;
    TemplateScript &operator=(const TemplateScript &) = delete;

    // Nothing to run: no procedure and an empty main block.
    bool isEmpty() const { return m_program->isEmpty(); }
    bool hasHandler(const QString &name) const;
    // Runs the handler of that name, if the script has it.
    void run(const QString &handler, ScriptHost &host);
    // Runs the main block, which the report runs once before it starts.
    void runMain(ScriptHost &host);

    // The warning about this template's script, once: empty when there is nothing to say or it
    // was taken already.
    QString takeWarning();

private:
    QString m_fileName;
    std::unique_ptr<ScriptProgram> m_program; // the runner points into it
    ScriptRunner m_runner;
    bool m_warned = false;
};
