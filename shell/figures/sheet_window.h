// The reinforcement drawing window (form Tfrmbanve): the sheet with the
// plan, the two sections, the schedule and the notes, recorded into the
// window's picture at each showing and each resize, printed with the
// printer's layout and exported as a file; the construction drawing of the
// same bars is written from here too.
#pragma once

#include <QDialog>
#include <QSize>

#include <functional>

#include "drawing/construction_sheet.h"
#include "drawing/picture.h"
#include "drawing/reinforcement_sheet.h"
#include "model/user_interface.h"
#include "output/qt_canvas.h"
#include "shell/figures/construction_export.h"
#include "shell/figures/dxf_export.h"
#include "shell/figures/figure_export.h"
#include "shell/figures/figure_window.h"
#include "shell/main/app_state.h"

class QAction;
class QPrinter;

namespace fundo {

class HelpSystem;

class SheetWindow : public QDialog {
public:
    SheetWindow(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // The picture as last recorded: the screen sheet of the last drawing
    // pass, or the printer layout when a print came after it.
    const Picture& picture() const { return picture_; }

    // Sizes the window for the screen: the screen's own size on the screens
    // the sheet was designed for, maximised on any other.
    void FitToScreen();
    // Records the sheet at the window's outer size and shows it.
    void Redraw();

    // "I&n ấn": the printer layout on the page of the printer the user
    // chose. Returns whether a page was printed.
    bool Print();
    // "Xuất ra file &WMF...": the path written, empty when none.
    QString Export();
    // "&Bản vẽ thi công...": the construction sheet of the bars shown, on
    // the paper asked for; the path written, empty when none.
    QString ExportConstructionSheet();

    // The paper the construction drawing last went on, proposed next time;
    // the main window keeps it in the user's settings.
    PaperSize constructionPaper = PaperSize::A3;

    // Replaceable for tests: the screen size the window is fitted to, the
    // export dialogs, and the print dialog (false cancels).
    std::function<QSize()> screenSize;
    FigureExportHooks exportHooks;
    std::function<bool(QPrinter&)> choosePrinter;
    // "Xuất ra file &DXF...": the command is offered only while this is set
    // (the menu item follows it at each showing); by default the converter
    // parameter file and `sheetconv` through `dxfHooks`.
    std::function<void()> exportDxf;
    DxfExportHooks dxfHooks;
    ConstructionExportHooks constructionHooks;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SheetInput Input() const;

    AppState& state_;
    UserInterface& ui_;
    HelpSystem& help_;
    QtTextMetrics metrics_;
    Picture picture_;
    PicturePaintBox* paintBox_ = nullptr;
    QAction* dxfAction_ = nullptr;
};

}  // namespace fundo
