// "Thuyết minh tính toán..." of the results menu: the save dialog proposing
// the dossier beside the data file, the extension rule, the overwrite
// question, and the dossier of the last calculation written through a
// temporary file (PDF, or ODT by the chosen type).
#pragma once

#include <QString>

#include <string>

#include "drawing/canvas.h"
#include "model/user_interface.h"
#include "shell/figures/figure_export.h"
#include "shell/main/app_state.h"

namespace fundo {

// The dialog's filter: the PDF first (the default), then the ODT.
QString DossierExportFilter();

// The file name to write for what the user chose: a name ending in .pdf or
// .odt (any case) is kept; any other name gets the extension of the chosen
// filter (".pdf" unless the ODT was chosen).
QString DossierExportPath(const QString& chosen, const QString& selectedFilter);

// Where the dialog starts: the data file's folder and its name with ".pdf";
// a problem never saved ("Baitoan1") has no folder of its own and starts in
// `lastDir`.
struct DossierProposal {
    QString folder;
    QString name;
};
DossierProposal ProposedDossierFile(const std::string& currentDataFile, const QString& lastDir);

// The whole command over `state.lastCalculation` (nothing is done without
// one): the stress diagram when the settlement has one, the printed sheet
// and its schedule when bars were confirmed since that calculation, today's
// date for a title without one. Returns the path written, or an empty
// string when the user cancelled or the file could not be written (the
// reason is then shown as a notice and an older file of that name stays as
// it was). A name that is a device, a fifo or a folder is refused before
// any question.
QString ExportDossier(const AppState& state, UserInterface& ui, const TextMetrics& metrics,
                      const FigureExportHooks& hooks);

}  // namespace fundo
