#pragma once

#include <QString>
#include <optional>

class QMimeData;

// A value dragged from the data panel onto the canvas. The panel sends
// "application/x-lemmik-designer-field" (JSON: text, expression, dataSet, field, format); a plain
// "application/x-lemmik-field" carrying the text alone ([frxDBDataset1."nazev"]) is taken too.
struct CanvasDrop
{
    QString text; // for a new text object: [frxDBDataset1."nazev"]
    QString expression; // for a bar code's data: <frxDBDataset1."nazev">
    QString dataSet, field, format;

    static bool carriesField(const QMimeData *data);
    static std::optional<CanvasDrop> from(const QMimeData *data);
};
