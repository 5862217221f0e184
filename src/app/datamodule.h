#pragma once

#include "lexicon.h"

// The program's shared module, created before the main window: the message catalogue (and
// the report engine once printing is in place).
struct DataModule
{
    Lexicon lexicon;
};
