// The footing and loads dialog: problem kind, column section, footing sizes
// and eccentricity, foundation depth and the five loads, edited in place on
// the problem, with a small oblique sketch of the footing block.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/user_interface.h"
#include "shell/dialogs/unit_text.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace fundo {

class FootingDialog : public QDialog {
    Q_OBJECT
public:
    FootingDialog(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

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

    // A box bound to a text of the problem: what is typed goes straight in.
    QLineEdit* AddEdit(const char* name, std::function<std::string&(Problem&)> field);
    // The label after `box` that shows its unit in the problem's units.
    QLabel* AddUnit(QLineEdit* box, Quantity quantity);

    // The groups of controls, made by the constructor in the order Tab
    // visits them.
    QHBoxLayout* BuildDepthRow();
    QGroupBox* BuildLoadsGroup();
    // The design-mode radio button, the aspect ratio (its row is returned),
    // the eccentric column box and the side of the column.
    QHBoxLayout* BuildDesignEntries();
    QGroupBox* BuildColumnGroup();
    // The check-mode radio button, the footing sizes and the offsets.
    void BuildCheckEntries();
    QVBoxLayout* BuildSketchColumn();
    QHBoxLayout* BuildButtonRow();
    void LayOut(QHBoxLayout* depthRow, QGroupBox* loads, QHBoxLayout* aspectRow, QGroupBox* column, QVBoxLayout* sketch,
                QHBoxLayout* buttons);
    void ConnectEntries();

    void ApplyRules();
    void SetModeFromButton(bool design);
    void SetEccentric(bool design, bool ticked);
    void ShowSketch();

    AppState& state_;
    UserInterface& ui_;
    HelpSystem& help_;
    bool refreshing_ = false;
    std::vector<TextBinding> textBindings_;
    std::vector<std::pair<QLabel*, Quantity>> unitLabels_;

    QLineEdit* depthEdit_ = nullptr;
    QLineEdit* aspectRatioEdit_ = nullptr;
    QLineEdit* bxcEdit_ = nullptr;
    QLineEdit* aycEdit_ = nullptr;
    QLineEdit* dzcEdit_ = nullptr;
    QLineEdit* bxmEdit_ = nullptr;
    QLineEdit* aymEdit_ = nullptr;
    QLineEdit* hzmEdit_ = nullptr;
    QLineEdit* diameterEdit_ = nullptr;
    QLineEdit* offsetXEdit_ = nullptr;
    QLineEdit* offsetYEdit_ = nullptr;
    QRadioButton* designMode_ = nullptr;
    QRadioButton* checkMode_ = nullptr;
    QCheckBox* eccentricDesign_ = nullptr;
    QCheckBox* eccentricCheck_ = nullptr;
    QGroupBox* offsetSideGroup_ = nullptr;
    QButtonGroup* offsetSideButtons_ = nullptr;
    QGroupBox* footingGroup_ = nullptr;
    QGroupBox* offsetGroup_ = nullptr;
    QLabel* sketchLabel_ = nullptr;
    QPushButton* drawSketchButton_ = nullptr;
    QImage sketch_;
};

}  // namespace fundo
