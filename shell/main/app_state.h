// What the windows of the desktop program share: the one problem, the
// window state kept beside it (the soil dialog's entry texts, the folders),
// and the user-interface channel the engine talks through.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string>

#include "drawing/drawing_parameters.h"
#include "engine/calculation_record.h"
#include "engine/current_codes.h"
#include "model/problem.h"

namespace fundo {

// The last calculation as its dossier shows it: the problem as the run left
// it (the bar chooser may change the working sizes afterwards) and what the
// run recorded, also when it stopped.
struct LastCalculation {
    Problem problem;
    CalculationRecord record;
    bool ranToEnd = false;
    // The footing by the current codes, when the run got past its validation.
    std::optional<CurrentCodeRun> currentCode;
};

struct AppState {
    Problem problem;
    // Empty until a calculation, and again once another problem is made or
    // read in.
    std::optional<LastCalculation> lastCalculation;
    // The five entry texts of the soil layers dialog (thickness, γ, φ, c,
    // E0): the layer being typed, kept while the dialog is closed and
    // cleared with the problem by New and Open.
    std::array<std::string, 5> soilEntryTexts;
    // The bar chooser's confirmed record and its form state: kept beside the
    // problem because a new problem leaves them as they were, and the sheet
    // reads them.
    DrawingParameters drawingParameters;
    ChooserForm chooserForm;
    // What the chooser held at its last confirmation, shown again at its
    // next showing; a calculation, New and Open clear it, so the form then
    // starts from the calculation's proposals and materials.
    std::optional<ChooserShowing> confirmedChooser;
    // What the last calculation that ran to its end gave the chooser, for
    // the choices "Nhận" stores in the problem.
    ChooserBasis chooserBasis;
    // The choices of the file just opened are shown after a calculation of
    // the same footing, until a "Nhận" of this session takes their place;
    // from then on a calculation starts the form afresh, as it always has.
    bool offerStoredChoices = false;
    QString lastDir;     // thumuchh: initial folder of the open and save dialogs
    QString programDir;  // thumucgoc: folder of the program, with a trailing "/"
    // The user's own data folder: the libraries he changed while the
    // installed ones are read-only live here and are read first. Empty: none.
    QString userDataDir;
};

// UTF-8 std::string <-> QString at the boundary of the core.
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace fundo

#include <QFileInfo>

namespace fundo {

// Folder holding the library files and example problems: beside the program
// in the build tree, or the installed data folder next to the binaries.
inline QString DataFolder(const QString& programDir) {
    const QString installed = programDir + QStringLiteral("../share/fundo/");
    if (!QFileInfo::exists(programDir + QStringLiteral("vidu_thietke_cotchunhat.FDO")) &&
        QFileInfo(installed).isDir()) {
        return installed;
    }
    return programDir;
}

}  // namespace fundo
