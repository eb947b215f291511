// The plain-text window for data files, reports and library files.
#pragma once

#include <QDialog>

#include "app_state.h"
#include "help_system.h"
#include "user_interface.h"

class QPlainTextEdit;

namespace fundo {

class Tfrm_text : public QDialog {
    Q_OBJECT
public:
    Tfrm_text(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // Each shows the window modally and returns when it has closed.
    void EditDataFile(const QString& path);
    void ViewReport(const QString& path);
    void EditLibrary(const QString& path);

    QPlainTextEdit* editor() const { return editor_; }
    QString shownFile() const { return shownFile_; }

private:
    AppState& state_;
    UserInterface& ui_;
    HelpSystem& help_;
    QPlainTextEdit* editor_ = nullptr;
    QString shownFile_ = QStringLiteral("khongten");
};

}  // namespace fundo
