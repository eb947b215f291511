// "Xuất ra file &WMF..." of the figure windows: the save dialog, the
// extension rule, the overwrite question, and the file written through a
// temporary file (enhanced metafile, or PDF, SVG, PNG by the chosen type).
#pragma once

#include <QString>

#include <functional>

#include "drawing/canvas.h"
#include "drawing/picture.h"
#include "model/user_interface.h"
#include "shell/main/app_state.h"

class QWidget;

namespace fundo {

// The dialog's filter: the metafile first (the default), then the others.
QString FigureExportFilter();

// The file name to write for what the user chose: a name whose extension is
// one of the figure types (.WMF, .EMF, .PDF, .SVG, .PNG in any case) is kept;
// any other name gets the extension of the chosen filter (".WMF" unless
// another type was chosen).
QString FigureExportPath(const QString& chosen, const QString& selectedFilter);

// The name proposed in the dialog: the data file's name without its folder
// and extension.
QString FigureExportProposedName(const std::string& currentDataFile);

struct FigureExportHooks {
    // Save dialog: title, folder, filter, proposed name; sets the selected
    // filter; an empty answer cancels.
    std::function<QString(const QString& title, const QString& folder, const QString& filter, const QString& name,
                          QString* selectedFilter)>
        askSaveFileName;
    std::function<bool(const QString& path)> confirmOverwrite;
};

// The platform dialogs (no question of the file dialog's own: the overwrite
// question is ours).
FigureExportHooks PlatformFigureExportHooks(QWidget* parent);

// The whole command. Returns the path written, or an empty string when the
// user cancelled or the file could not be written (the reason is then shown
// as a notice and an older file of that name stays as it was). A name that
// is a device, a fifo or a folder is refused before any question.
QString ExportFigure(const Picture& picture, const TextMetrics& metrics, const AppState& state, UserInterface& ui,
                     const FigureExportHooks& hooks);

}  // namespace fundo
