#include "text_window.h"

#include <QPlainTextEdit>

namespace fundo {

Tfrm_text::Tfrm_text(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), help_(help), editor_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("Tfrm_text"));
}

void Tfrm_text::EditDataFile(const QString&) {}
void Tfrm_text::ViewReport(const QString&) {}
void Tfrm_text::EditLibrary(const QString&) {}

}  // namespace fundo
