/*
 * Places recorded pictures inline in a text document: a character format carries an index and a
 * size, which layout and painting later read back through the handler registered for the object
 * type.
 */
#include "output/dossier_picture.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include "output/figure_files.h"

namespace fundo {

namespace {

constexpr int kPictureObjectType = QTextFormat::UserObject + 1;
constexpr int kPictureIndex = QTextFormat::UserProperty + 10;
constexpr int kPictureSize = QTextFormat::UserProperty + 11;

}  // namespace

QTextCharFormat PictureObjects::Format(const Picture& picture, QSizeF size) {
    QTextCharFormat f;
    f.setObjectType(kPictureObjectType);
    // The index is taken before the push, so the first picture gets 0; only its address is stored.
    f.setProperty(kPictureIndex, static_cast<int>(pictures_.size()));
    f.setProperty(kPictureSize, size);
    pictures_.push_back(&picture);
    return f;
}

QSizeF PictureObjects::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    return format.property(kPictureSize).toSizeF();
}

void PictureObjects::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) {
    const int index = format.property(kPictureIndex).toInt();
    if (index < 0 || static_cast<std::size_t>(index) >= pictures_.size()) {
        return;
    }
    painter->save();
    painter->translate(rect.topLeft());
    // One scale factor keeps the proportions: an 800 × 600 picture in a 400 × 400 rect scales by
    // 0.5 and fills 400 × 300 from the top-left.
    ReplayPictureFittedAsTextRuns(*painter, rect.size().toSize(), *pictures_[index], metrics_);
    painter->restore();
}

PictureObjects* CreatePictureObjects(QTextDocument& document, const TextMetrics& metrics) {
    // The handler keeps a reference to `metrics`, which must therefore outlive the document's
    // painting.
    return new PictureObjects(metrics, &document);
}

void RegisterPictureObjects(QTextDocument& document, PictureObjects* handler) {
    document.documentLayout()->registerHandler(kPictureObjectType, handler);
}

}  // namespace fundo
