// The three library pickers: concrete, steel and soil. Each shows its
// library file as a list, re-read every time it is shown, and copies the
// values of the picked row into the problem (soil: into the soil dialog's
// entry texts).
#pragma once

#include <QDialog>

#include <functional>

#include "model/user_interface.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"
#include "shell/text/text_window.h"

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
    // The library file the picker reads: the user's own copy when there is
    // one, otherwise the installed file.
    QString LibraryPath() const;
    // The installed file: DataFolder(programDir) + the file name.
    QString InstalledLibraryPath() const;
    // The user's own copy: AppState::userDataDir + the file name; empty when
    // there is no user data folder.
    QString UserLibraryPath() const;
    QListWidget* list() const { return list_; }
    // Empties the list and reads the library file again.
    void ReloadList();

    // Whether the installed library can be replaced in place. Replaceable:
    // tests stand in for a read-only installation, since permissions do not
    // stop the superuser.
    std::function<bool(const QString& path)> canWriteInstalled;

public slots:
    // "&Nhận ": takes the values of the selected row and closes; with no
    // row selected, a notice, and the picker stays open.
    void TakeSelected();
    // "Chỉnh lại...": the library in the text window, then the list again.
    // An installed library that cannot be written is never offered for
    // writing: the user edits his own copy, kept only when he saved a change.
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

// The user's data folder of the program (e.g. ~/.local/share/fundo/), where
// the libraries he changed are kept when the installed ones are read-only.
QString UserDataFolder();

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
