#pragma once

#include <QTranslator>

// Answers the translation calls of the report engine's code (the preview, its dialogs, the
// template reader, expressions) from the report texts, so that those windows and messages follow
// the texts loaded for the current language. Installed once on the application.
class ReportTranslator : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText,
        const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};
