#pragma once

#include "scriptprogram.h"

// Reads the Pascal-like script of a template into the subset the program runs: procedures and
// the main block with begin … end, assignments, if … then … else and while … do. Expressions
// are kept as text for the template's expression evaluator. Everything else (calls, for, case,
// with, try, functions, type declarations) is recorded in ScriptProgram::skipped and left out;
// parsing never fails.
namespace ScriptParser {
ScriptProgram parse(const QString &script);
}
