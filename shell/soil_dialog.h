// The soil layers dialog and its companion that works out the deformation
// modulus E0 from the compressibility coefficient.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/user_interface.h"
#include "shell/app_state.h"
#include "shell/help_system.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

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
class TfrmxdE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmxdE(QWidget* parent = nullptr);

    // The result of the last use that closed with "Nhận".
    double Ett = 0;

    QLineEdit* aEdit() const { return a_; }
    QLineEdit* eEdit() const { return e_; }
    QLineEdit* betaEdit() const { return beta_; }

private:
    void Accept();
    // The standard message box of the platform, then the focus on the box.
    void Refuse(QLineEdit* box, const QString& message);

    QLineEdit* a_;
    QLineEdit* e_;
    QLineEdit* beta_;
};

// The soil profile of the problem: the layer list, the five entry boxes of
// the layer being typed, and the user-given Pu and Rtc. Every change goes
// into the Problem at once; there is nothing to cancel.
class Tfrmdat : public QDialog {
    Q_OBJECT
public:
    Tfrmdat(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // Shows the current problem and returns when the dialog has closed.
    void Edit();
    // Loads the list, the boxes and the Pu/Rtc state from the problem.
    void Refresh();

    // Opens the soil library picker, which writes the entry texts γ, φ, c
    // and E0 of the problem. Nothing happens while it is not set.
    std::function<void()> openSoilLibrary;

    TfrmxdE* e0Dialog() const { return xde_; }
    QListWidget* layerList() const { return list_; }
    QLineEdit* entryEdit(int index) const { return entry_[static_cast<std::size_t>(index)]; }

    // The commands of the buttons.
    void AddLayer();
    void InsertLayer();
    void ChangeLayer();
    void DeleteLayer();
    void TakeSelectedLayer();
    void ComputeE0();
    void OpenLibrary();

private:
    int SelectedRow() const;
    void SelectRow(int row);
    void AddListItem(int row, const std::string& entry);
    void ShowEntryTexts();
    void SetOpen(QLineEdit* box, QLabel* label, bool open);
    std::array<std::string, 5> EntryTexts() const;

    AppState& state_;
    UserInterface& ui_;
    HelpSystem& help_;
    std::array<QLineEdit*, 5> entry_{};
    QListWidget* list_;
    QLineEdit* pu_;
    QLineEdit* rtc_;
    QLabel* puLabel_;
    QLabel* rtcLabel_;
    TfrmxdE* xde_;
    bool selecting_ = false;  // the program moves the selection, not the user
};

}  // namespace fundo
