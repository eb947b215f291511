// The soil layers dialog and its companion that works out the deformation
// modulus E0 from the compressibility coefficient.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/user_interface.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/dialogs/unit_text.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace fundo {

// One soil layer entry as the list keeps it: the five texts (thickness, γ,
// φ, c, E0) without their outer blanks, joined by TAB. Nothing when one of
// them is not a number.
std::optional<std::string> BuildSoilEntry(const std::array<std::string, 5>& texts);

// The five texts of a list entry, in order. A missing field gives an empty
// text; whatever follows the fourth TAB stays with E0.
std::array<std::string, 5> SplitSoilEntry(const std::string& entry);

// E0 from the compressibility coefficient a, the void ratio e and the
// correction factor β: Ett = β(1 + e) / a.
class DeformationModulusDialog : public QDialog {
    Q_OBJECT
public:
    // "Giúp đỡ" and F1 open their page through `help` when one is given.
    explicit DeformationModulusDialog(QWidget* parent = nullptr, HelpSystem* help = nullptr);

    // The result of the last use that closed with "Nhận".
    double Ett = 0;

    QLineEdit* aEdit() const { return aEdit_; }
    QLineEdit* eEdit() const { return eEdit_; }
    QLineEdit* betaEdit() const { return betaEdit_; }

    // The unit of a follows the problem's units: shown before each use.
    void ShowUnits(const UnitSystem& units);

private:
    void Accept();
    // The standard message box of the platform, then the focus on the box.
    void Refuse(QLineEdit* box, const QString& message);

    QLineEdit* aEdit_;
    QLineEdit* eEdit_;
    QLineEdit* betaEdit_;
    QLabel* aUnit_ = nullptr;
};

// The soil profile of the problem: the layer list, the five entry boxes of
// the layer being typed, and the user-given Pu and Rtc. Every change goes
// into the Problem (the entry boxes: into AppState::soilEntryTexts) at once;
// there is nothing to cancel.
class SoilLayersDialog : public QDialog {
    Q_OBJECT
public:
    SoilLayersDialog(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // Shows the current problem and returns when the dialog has closed.
    void Edit();
    // Loads the list, the boxes and the Pu/Rtc state from the problem.
    void Refresh();

    // Opens the soil library picker, which writes the entry texts γ, φ, c
    // and E0. Nothing happens while it is not set.
    std::function<void()> openSoilLibrary;

    DeformationModulusDialog* deformationModulusDialog() const { return e0Dialog_; }
    QListWidget* layerList() const { return layerList_; }
    QLineEdit* entryEdit(int index) const { return entryEdits_[static_cast<std::size_t>(index)]; }

    // The commands of the buttons.
    void AddLayer();
    void InsertLayer();
    void ChangeLayer();
    void DeleteLayer();
    void TakeSelectedLayer();
    void ComputeE0();
    void OpenLibrary();

private:
    // The groups of controls, made by the constructor in this order (the
    // order Tab visits them).
    // The five entry boxes of the layer being typed and the library button.
    QVBoxLayout* BuildEntryColumn();
    // The layer list under its column headings.
    QVBoxLayout* BuildListColumn();
    // The list commands, "Nhận" and "Giúp đỡ".
    QVBoxLayout* BuildCommandColumn();
    // The user-given Pu and Rtc.
    QGridLayout* BuildUserValues();

    int SelectedRow() const;
    void SelectRow(int row);
    void AddListItem(int row, const std::string& entry);
    void ShowEntryTexts();
    void SetOpen(QLineEdit* box, QLabel* label, bool open);
    std::array<std::string, 5> EntryTexts() const;

    AppState& state_;
    UserInterface& ui_;
    HelpSystem& help_;
    std::array<QLineEdit*, 5> entryEdits_{};
    QListWidget* layerList_;
    QLineEdit* puEdit_;
    QLineEdit* rtcEdit_;
    QLabel* puLabel_;
    QLabel* rtcLabel_;
    DeformationModulusDialog* e0Dialog_;
    // The unit after each box, in the problem's units when shown.
    std::vector<std::pair<QLabel*, Quantity>> unitLabels_;
    QPushButton* e0Button_ = nullptr;
    QPushButton* libraryButton_ = nullptr;
    ListCommandButtons commands_{};
    QPushButton* closeButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    bool selecting_ = false;  // the program moves the selection, not the user
};

}  // namespace fundo
