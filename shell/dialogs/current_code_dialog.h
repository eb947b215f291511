// "Tiêu chuẩn hiện hành": the inputs of the checks by the current codes
// (materials by class and grade, the factors of R, n, a, S_gh, the
// groundwater) and the settings of the rules whose reading is not settled.
// Like the title dialog it edits a copy: "Nhận" stores it, marking the
// problem modified when something changed, and refuses a value out of its
// range with a message; "Hủy bỏ" and the close box change nothing.
#pragma once

#include <QDialog>

#include "shell/main/app_state.h"
#include "shell/main/help_system.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace fundo {

class CurrentCodeDialog : public QDialog {
    Q_OBJECT
public:
    CurrentCodeDialog(AppState& state, HelpSystem& help, QWidget* parent = nullptr);
    // Shows the problem's inputs and runs the dialog modally; true when confirmed.
    bool Edit();
    // Puts the problem's inputs in the boxes.
    void Refresh();
    // The inputs the boxes hold, or the message of the first that is not a
    // value of its input (then `message` is set and the result is unusable).
    CurrentCodeInputs Read(QString& message) const;

private:
    void accept() override;

    AppState& state_;
    HelpSystem& help_;
    QComboBox *concrete_, *steel_, *gammaB1_, *m1_, *m2_, *ktc_;
    QLineEdit *loadFactor_, *barCentroid_, *allowable_, *groundwater_, *waterWeight_;
    QComboBox *corner_, *punching_, *minSteel_, *coefficients_;
    QCheckBox *partialContact_, *pressureRatio_;
};

}  // namespace fundo
