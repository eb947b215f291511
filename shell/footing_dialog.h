// The footing and loads dialog: problem kind, column section, footing sizes
// and eccentricity, foundation depth and the five loads, edited in place on
// the problem, with a small oblique sketch of the footing block.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "model/user_interface.h"
#include "shell/app_state.h"
#include "shell/help_system.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fundo {

class Tfrmmong : public QDialog {
    Q_OBJECT
public:
    Tfrmmong(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // Shows the current problem and runs the dialog modally.
    void Edit();
    // Puts the current problem into the controls and opens or closes the
    // boxes for it (done each time the dialog is shown).
    void Refresh();
    // Wipes the sketch to white (a new or opened problem has none).
    void ClearSketch();
    // Draws the sketch from the current sizes, as the button does.
    void DrawSketch();

    const QImage& sketch() const { return sketch_; }

    static constexpr int kSketchWidth = 198;
    static constexpr int kSketchHeight = 249;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TextBinding {
        QLineEdit* edit;
        std::function<std::string&(Problem&)> field;
    };

    QLineEdit* AddEdit(const char* name, std::function<std::string&(Problem&)> field);
    void ApplyRules();
    void SetModeFromButton(bool design);
    void SetEccentric(bool design, bool ticked);
    void ShowSketch();

    AppState& state_;
    UserInterface& ui_;
    HelpSystem& help_;
    bool refreshing_ = false;
    std::vector<TextBinding> texts_;

    QLineEdit* depth_ = nullptr;
    QLineEdit* aspect_ = nullptr;
    QLineEdit* bxc_ = nullptr;
    QLineEdit* ayc_ = nullptr;
    QLineEdit* dzc_ = nullptr;
    QLineEdit* bxm_ = nullptr;
    QLineEdit* aym_ = nullptr;
    QLineEdit* hzm_ = nullptr;
    QLineEdit* dmong_ = nullptr;
    QLineEdit* offsetX_ = nullptr;
    QLineEdit* offsetY_ = nullptr;
    QRadioButton* design_ = nullptr;
    QRadioButton* check_ = nullptr;
    QCheckBox* eccDesign_ = nullptr;
    QCheckBox* eccCheck_ = nullptr;
    QGroupBox* sides_ = nullptr;
    QButtonGroup* sideButtons_ = nullptr;
    QGroupBox* footingGroup_ = nullptr;
    QGroupBox* offsetGroup_ = nullptr;
    QLabel* picture_ = nullptr;
    QPushButton* view_ = nullptr;
    QImage sketch_;
};

}  // namespace fundo
