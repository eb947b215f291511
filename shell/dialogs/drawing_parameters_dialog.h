// The bar chooser form (Tfrmchon): the two candidate lists, manual bars,
// dowels, the footing sizes and the notes of the reinforcement drawing. The
// window only shows and edits texts; what they mean is the chooser logic of
// drawing/drawing_parameters.h, and what is confirmed goes into the
// `DrawingParameters` the application state keeps.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drawing/drawing_parameters.h"
#include "model/user_interface.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace fundo {

class DrawingParametersDialog : public QDialog {
    Q_OBJECT
public:
    DrawingParametersDialog(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // Runs the form modally (the showing prepares it).
    void Choose();
    // Puts the problem's drawing texts, the proposals and the form state
    // into the controls.
    void Refresh();

    // Closing without "Nhận" (Hủy bỏ, Esc, the close box) puts back what
    // the showing found.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TextBinding {
        QLineEdit* edit;
        std::function<std::string&()> field;
    };

    // A box bound to a text: what is typed goes straight in, then `after`.
    QLineEdit* AddEdit(QWidget* parent, const char* name, std::function<std::string&()> field,
                       std::function<void()> after = {});
    QLayout* BuildBarColumns();
    // A labelled edit per row, bound to its text, in a two-column grid.
    struct EditRow {
        const char* name;
        const char* caption;
        const char* captionName;
        std::string* text;
    };
    void AddEditRows(QWidget* group, QGridLayout& grid, int firstRow, std::span<const EditRow> rows,
                     std::vector<QLineEdit*>* edits, std::vector<QLabel*>* captions);
    QWidget* BuildSizesGroup();
    QWidget* BuildDowelGroup();
    QLayout* BuildButtonRow();

    void RefreshLabels();
    void ApplyManualState(bool manual);
    void ApplyDowelState(bool open);
    void Confirm();
    QWidget* FieldWidget(ChooserField field) const;

    // Everything a showing may change: the form's texts, the confirmed
    // record and sizes a refused "Nhận" may have half written, and the kept
    // confirmation.
    struct Snapshot {
        DrawingTexts texts;
        ChooserForm form;
        DrawingParameters params;
        double BXM = 0, AYM = 0, HZM = 0;
        std::optional<ChooserShowing> confirmed;
    };
    Snapshot Take() const;
    void PutBack(const Snapshot& s);

    AppState& state_;
    UserInterface& ui_;
    Snapshot found_;
    HelpSystem& help_;
    bool refreshing_ = false;
    std::vector<TextBinding> textBindings_;

    QListWidget* listBXM_ = nullptr;
    QListWidget* listAYM_ = nullptr;
    QLabel* labelBXM_ = nullptr;
    QLabel* labelAYM_ = nullptr;
    QLabel* steelBXM_ = nullptr;  // lbldientich_pa: spacing, provided and required area
    QLabel* steelAYM_ = nullptr;  // lbldientich_pb
    QCheckBox* manualCheck_ = nullptr;
    std::vector<QLineEdit*> manualEdits_;
    std::vector<QLabel*> manualCaptions_;
    QCheckBox* dowelCheck_ = nullptr;
    std::vector<QLineEdit*> dowelEdits_;  // Edit1, Edit4, Edit2, Edit5
    std::vector<QLabel*> dowelCaptions_;
    QLineEdit* stepHeightEdit_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};

}  // namespace fundo
