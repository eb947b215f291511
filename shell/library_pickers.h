// The three library pickers: concrete, steel and soil. Each shows its
// library file as a list, re-read every time it is shown, and copies the
// values of the picked row into the problem (soil: into the soil dialog's
// entry texts).
#pragma once

#include <QDialog>

#include "model/user_interface.h"
#include "shell/app_state.h"
#include "shell/help_system.h"
#include "shell/text_window.h"

class QListWidget;
class QPushButton;

namespace fundo {

enum class LibraryKind { Concrete, Steel, Soil };

class LibraryPicker : public QDialog {
    Q_OBJECT
public:
    // Shows the picker modally; true when the values of a row were taken.
    bool Pick();

    LibraryKind kind() const { return kind_; }
    // The library file: DataFolder(programDir) + the file name.
    QString LibraryPath() const;
    QListWidget* list() const { return list_; }
    // Empties the list and reads the library file again.
    void ReloadList();

public slots:
    // "&Nhận ": takes the values of the selected row and closes; with no
    // row selected, a notice, and the picker stays open.
    void TakeSelected();
    // "Chỉnh lại...": the library in the text window, then the list again.
    void EditLibrary();

protected:
    LibraryPicker(LibraryKind kind, AppState& state, UserInterface& ui, HelpSystem& help, TextWindow& text,
                  QWidget* parent);

private:
    LibraryKind kind_;
    AppState& state_;
    UserInterface& ui_;
    HelpSystem& help_;
    TextWindow& textWindow_;
    QListWidget* list_ = nullptr;
};

// "Lấy một loại bê tông từ thư viện": writes Rn and Rk.
class ConcreteLibraryPicker : public LibraryPicker {
    Q_OBJECT
public:
    ConcreteLibraryPicker(AppState& state, UserInterface& ui, HelpSystem& help, TextWindow& text,
                          QWidget* parent = nullptr);
};

// "Lấy một loại thép từ thư viện": writes Ra.
class SteelLibraryPicker : public LibraryPicker {
    Q_OBJECT
public:
    SteelLibraryPicker(AppState& state, UserInterface& ui, HelpSystem& help, TextWindow& text,
                       QWidget* parent = nullptr);
};

// "Lấy một loại đất từ thư viện": writes the soil dialog's entry texts γ, φ,
// c and E0 (AppState::soilEntryTexts[1..4]); the thickness stays.
class SoilLibraryPicker : public LibraryPicker {
    Q_OBJECT
public:
    SoilLibraryPicker(AppState& state, UserInterface& ui, HelpSystem& help, TextWindow& text,
                      QWidget* parent = nullptr);
};

}  // namespace fundo
