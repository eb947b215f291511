// Recorded pictures as inline objects of a QTextDocument: drawn by
// replaying the picture on whatever the document is painted on, so on a PDF
// page they stay vector, each text one searchable glyph run.
#pragma once

#include <QObject>
#include <QSizeF>
#include <QTextObjectInterface>

#include <vector>

#include "drawing/canvas.h"
#include "drawing/picture.h"

class QTextDocument;

namespace fundo {

class PictureObjects : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    PictureObjects(const TextMetrics& metrics, QObject* parent) : QObject(parent), metrics_(metrics) {}

    // The format of one object showing `picture` (which must outlive the
    // document's painting) at `size` document units.
    QTextCharFormat Format(const Picture& picture, QSizeF size);

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

private:
    const TextMetrics& metrics_;
    std::vector<const Picture*> pictures_;
};

// A handler owned by `document`; it draws once registered (Register), which
// is best done when the document is built, so that building lays nothing out.
PictureObjects* CreatePictureObjects(QTextDocument& document, const TextMetrics& metrics);
void RegisterPictureObjects(QTextDocument& document, PictureObjects* handler);

}  // namespace fundo
