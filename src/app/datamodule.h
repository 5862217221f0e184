#pragma once

#include "languageengine.h"
#include "lexicon.h"

#include <QString>

// The program's shared module, created before the main window: the language engine, which starts
// in the design language, and the message catalogue that follows it.
struct DataModule
{
    explicit DataModule(const QString &programFolder)
        : LangManEngine1(programFolder)
        , lexicon(&LangManEngine1)
    { }

    LanguageEngine LangManEngine1;
    Lexicon lexicon;
};
