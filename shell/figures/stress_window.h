// The stress diagram window (form Tfrm_us): the self-weight and the
// settlement-causing stress below the footing, recorded into the window's
// picture each time the window is shown, printed on a landscape page and
// exported as a file.
#pragma once

#include <QDialog>
#include <QSize>

#include <functional>

#include "drawing/picture.h"
#include "drawing/stress_diagram.h"
#include "model/user_interface.h"
#include "output/qt_canvas.h"
#include "shell/figures/figure_export.h"
#include "shell/figures/figure_window.h"
#include "shell/main/app_state.h"

class QPrinter;

namespace fundo {

class HelpSystem;

class StressWindow : public QDialog {
public:
    StressWindow(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // The picture as last drawn, and the layout it was drawn with.
    const Picture& picture() const { return picture_; }
    const StressLayout& layout() const { return layout_; }
    // The page as last printed, in printed page units.
    const Picture& printedPage() const { return printed_; }

    // Records the picture for the current screen and sizes the window.
    void Redraw();

    // "&In ấn": the printed layout on the page of the printer the user
    // chose. Returns whether a page was printed.
    bool Print();
    // "Xuất ra file &WMF...": the path written, empty when none.
    QString Export();

    // Replaceable for tests: the screen size the layout is chosen by, the
    // export dialogs, and the print dialog (false cancels).
    std::function<QSize()> screenSize;
    FigureExportHooks exportHooks;
    std::function<bool(QPrinter&)> choosePrinter;

protected:
    void showEvent(QShowEvent* event) override;

private:

    AppState& state_;
    UserInterface& ui_;
    HelpSystem& help_;
    QtTextMetrics metrics_;
    Picture picture_;
    Picture printed_;
    StressLayout layout_;
    PicturePaintBox* paintBox_ = nullptr;
};

}  // namespace fundo
