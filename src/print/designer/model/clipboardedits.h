#pragma once

#include "fr3document.h"

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>

class QMimeData;

// Objects on the clipboard: an .fr3 fragment (the objects' elements as the file holds them,
// under a report element that marks the fragment as ours), so objects paste between templates
// and between running copies of the program.
namespace TemplateEdits {

// The clipboard's own type for the fragment; it also travels as plain text.
QString clipboardMimeType();

// The named objects as a fragment; empty when none of the names is an object.
QByteArray copyObjects(const Fr3Document &document, const QStringList &names);

// Clipboard data for a fragment (the caller owns it), and the fragment in clipboard data
// (empty when there is none).
QMimeData *toMimeData(const QByteArray &fragment);
QByteArray fragmentFrom(const QMimeData &data);

// Adds the fragment's objects to the band or page named container, moved by offset (template
// pixels). An object keeps its name where the template does not use it yet and otherwise gets
// the next free one of its kind (Memo1 → Memo2); *names receives the names pasted. Numbers and
// colours are written in the template's own style, and a fragment showing fields of the label
// list names the list in the template. A fragment that is not ours, or holds no objects, is
// refused without a change.
bool pasteObjects(Fr3Document &document, const QString &container, const QByteArray &fragment,
    const QPointF &offset = {}, QStringList *names = nullptr);

}
