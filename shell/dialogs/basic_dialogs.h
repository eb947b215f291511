// The three small dialogs: problem type, units and other parameters. Each
// works directly on the problem: every change is written at once, there is
// no cancel, "Nhận" only closes, and no value is checked. Each is created once; Edit() shows the
// current problem's values and runs the dialog modally.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/dialogs/unit_text.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace fundo {

class ConcreteLibraryPicker;
class SteelLibraryPicker;

// One option of ProblemOptions as a choice box sees it: as its code, which
// is the position of the choice in the box.
struct OptionCodeAccess {
    int (*get)(const ProblemOptions&);
    void (*set)(ProblemOptions&, int);
};

// "Xác lập kiểu bài toán": the ProblemOptions choices.
class ProblemTypeDialog : public QDialog {
    Q_OBJECT
public:
    ProblemTypeDialog(AppState& state, HelpSystem& help, QWidget* parent = nullptr);
    void Edit();
    // Shows the problem's current options in the controls.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* AddChoiceBox(const char* name, const QString& hint, const QStringList& choices, OptionCodeAccess option);

    AppState& state_;
    std::vector<std::pair<QComboBox*, OptionCodeAccess>> choiceBoxes_;
    QCheckBox* stepModeBox_ = nullptr;
    QCheckBox* reportBox_ = nullptr;
    // Keys pressed in each box, so that only the release of a key typed
    // into a box counts (not the Tab whose press moved the focus there).
    std::vector<std::pair<QObject*, int>> pressed_;
};

// "Đơn vị sử dụng": the UnitSystem.
class UnitsDialog : public QDialog {
    Q_OBJECT
public:
    UnitsDialog(AppState& state, HelpSystem& help, QWidget* parent = nullptr);
    void Edit();
    void Refresh();

private:
    AppState& state_;
    QButtonGroup* lengthButtons_ = nullptr;
    QButtonGroup* forceButtons_ = nullptr;
};

// "Các tham số tính toán": the material strengths and calculation
// parameters; the concrete and steel library pickers fill the strengths.
class ParametersDialog : public QDialog {
    Q_OBJECT
public:
    ParametersDialog(AppState& state, HelpSystem& help, ConcreteLibraryPicker& concretePicker,
                     SteelLibraryPicker& steelPicker, QWidget* parent = nullptr);
    void Edit();
    void Refresh();

private:
    QLineEdit* AddBox(QGridLayout* grid, int row, const char* name, const QString& label, const QString& hint,
                      int topic, std::string CalcParameters::*field, std::optional<Quantity> unit);

    AppState& state_;
    ConcreteLibraryPicker& concretePicker_;
    SteelLibraryPicker& steelPicker_;
    std::vector<std::pair<QLineEdit*, std::string CalcParameters::*>> parameterBoxes_;
    std::vector<std::pair<QLabel*, Quantity>> unitLabels_;
};

}  // namespace fundo
