// "Bản vẽ thi công..." of the drawing window: the paper, the file (PDF or
// DXF by its extension), the construction sheet built from the confirmed
// bars and the problem's title information, and where it went.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "drawing/canvas.h"
#include "drawing/construction_sheet.h"
#include "drawing/reinforcement_sheet.h"
#include "model/user_interface.h"
#include "shell/main/app_state.h"

class QComboBox;

namespace fundo {

class HelpSystem;

// Help topic of the construction drawing's page, opened by F1 in the paper
// dialog.
inline constexpr int kConstructionHelpTopic = 63;

inline constexpr const char* kConstructionPdfFilter = "Tài liệu PDF (*.pdf)";
inline constexpr const char* kConstructionDxfFilter = "Bản vẽ DXF (*.dxf)";
inline constexpr const char* kConstructionNoBarsNotice =
    "Chưa chọn thép cho bản vẽ: hãy chọn các thông số cho bản vẽ rồi bấm \"Nhận\" trước khi lập bản vẽ thi công";
inline constexpr const char* kConstructionDxfMissingNotice =
    "Chương trình chưa hỗ trợ ghi bản vẽ thi công ra tệp DXF: hãy chọn tệp PDF";

// The papers in the order the dialog lists them, the default first.
inline constexpr PaperSize kConstructionPapers[] = {PaperSize::A3, PaperSize::A4, PaperSize::A2};

// The small dialog that asks for the paper ("Khổ giấy").
class ConstructionPaperDialog : public QDialog {
public:
    explicit ConstructionPaperDialog(QWidget* parent = nullptr, HelpSystem* help = nullptr);

    // Shows the dialog with `proposed` chosen; the paper picked by "&Nhận",
    // none on "&Huỷ" or the close box.
    std::optional<PaperSize> Ask(PaperSize proposed);
    PaperSize Chosen() const;
    void Choose(PaperSize paper);

private:
    QComboBox* paper_ = nullptr;
};

// The save dialog's filter: PDF first (the default), then DXF.
QString ConstructionExportFilter();

// The file to write for what the user chose: a name ending in .pdf or .dxf
// (in any case) is kept; any other gets the chosen filter's extension
// (".pdf" unless DXF was chosen).
QString ConstructionExportPath(const QString& chosen, const QString& selectedFilter);

// The name proposed: "<data file name> - thi cong.pdf" beside the data
// file, or in `lastDir` for a problem never saved (its name has no folder).
QString ConstructionProposedPath(const std::string& currentDataFile, const QString& lastDir);

// What the sheet is drawn from: the footing of the confirmed bars, the
// problem's title information and the chooser's memo.
ConstructionInput ConstructionInputOf(const SheetInput& in, PaperSize paper);

struct ConstructionExportHooks {
    // The paper dialog with the proposed paper chosen; none cancels.
    std::function<std::optional<PaperSize>(PaperSize proposed)> askPaper;
    // Save dialog: title, proposed path, filter; sets the selected filter;
    // an empty answer cancels.
    std::function<QString(const QString& title, const QString& proposed, const QString& filter,
                          QString* selectedFilter)>
        askSaveFileName;
    std::function<bool(const QString& path)> confirmOverwrite;
    // Writes the sheet as DXF through a temporary file (throws FileError);
    // unset while the program has no DXF writer of the sheet, and a .dxf
    // choice then says so.
    std::function<void(const ConstructionSheet& sheet, const std::string& path)> writeDxf;
};

// The platform dialogs (the overwrite question is ours) and the writers
// this build has.
ConstructionExportHooks PlatformConstructionExportHooks(QWidget* parent, HelpSystem* help = nullptr);

// The whole command: the paper (proposed: `paper`), the sheet built (a
// footing too large for the paper says so before the file is asked for),
// the file, the overwrite question, the file written. Returns the path
// written, and sets `paper` to its paper; an empty string when the user
// cancelled or nothing could be written (the reason then shown as a notice,
// and an older file of that name stays as it was).
QString ExportConstruction(const SheetInput& in, const AppState& state, UserInterface& ui, const TextMetrics& metrics,
                           const ConstructionExportHooks& hooks, PaperSize& paper);

}  // namespace fundo
