#pragma once

#include <QtGlobal>

// How far a template's script may make the program go: a script comes with the template, from
// anyone, and these bound the time and memory it can take.
namespace ScriptLimits {

// Statements and conditions one handler may run for one placement before it is stopped.
constexpr int maxSteps = 10000;
// Nested blocks, ifs and loops; deeper statements are left out.
constexpr int maxNesting = 64;
// Characters of a text a script may make.
constexpr qsizetype maxTextLength = 100000;

}
