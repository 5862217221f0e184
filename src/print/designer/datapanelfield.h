#pragma once

#include <QList>
#include <QString>
#include <optional>

class QMimeData;

// One value a template can print from the data panel: a field of the label list (frxDBDataset1)
// or a system value ([Page#], [Date] …), in the two spellings a template uses, and what a drag of
// it carries.
//
// Drag format. A drag from the data panel carries two formats:
// - "application/x-lemmik-designer-field": UTF-8 JSON, one object:
//     {"text": "[frxDBDataset1.\"cena\"]",        the text of a new text object
//      "expression": "<frxDBDataset1.\"cena\">",  the data of a bar code (an expression)
//      "dataSet": "frxDBDataset1", "field": "cena",  empty for system values
//      "format": "price"}                        present only when the value wants a display
//                                                format: "price" (PropertyModel's preset id)
//   The members may come in any order; unknown members are to be ignored.
// - "text/plain": the text, so a drop into any text field inserts [frxDBDataset1."cena"].
// A drop on a band makes a text object of "text" (with the format preset, if any); a drop on a
// bar code makes "expression" its data. DataPanelField::fromMimeData reads the first format back.
struct DataPanelField
{
    static const char *const mimeType;

    QString label; // what the panel shows: the field's name or the system value
    QString description; // Czech, what the value is
    QString text; // in a text: [frxDBDataset1."nazev"], [Page#]
    QString expression; // in an expression: <frxDBDataset1."nazev">, Page#
    QString dataSet; // frxDBDataset1, empty for a system value
    QString field; // nazev, empty for a system value
    QString format; // display format preset id, empty for none

    // The fields of the label list in their order: id, kod, kods, nazev, cena, text1 … text5.
    static QList<DataPanelField> listFields();
    // [Page#], [TotalPages#], [Line#], [Date], [Time].
    static QList<DataPanelField> systemValues();

    // A new QMimeData carrying this value in both formats; the caller owns it.
    QMimeData *toMimeData() const;
    // The value a drag carries; nothing when it carries no field of ours or the JSON is broken.
    static std::optional<DataPanelField> fromMimeData(const QMimeData *data);
};
