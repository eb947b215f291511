/*
 * Turns the last calculation into a dossier file on disk. ExportDossier asks for a name, settles
 * the extension through DossierExportPath, checks the target, and only then gathers the stress
 * diagram, the bar sheet and the schedule. These stay in locals that the writer's input points to,
 * so they must live until WriteDossierFile returns. A FileError thrown on the way ends as a notice
 * and an empty result.
 */
#include "shell/figures/dossier_export.h"

#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <optional>

#include "drawing/reinforcement_sheet.h"
#include "drawing/stress_diagram.h"
#include "model/file_io.h"
#include "output/dossier.h"

namespace fundo {

namespace {

// The pattern in brackets matters beyond the dialog: DossierExportPath looks for "*.odt" in the
// selected filter, so changing that text also changes which extension is added.
const char* kPdfFilter = "Tài liệu PDF (*.pdf)";
const char* kOdtFilter = "Văn bản ODT (*.odt)";

// Writing the document takes a moment; the pointer says so.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each push here needs exactly one pop in the
    // destructor; a copied object would pop twice, hence the deleted copies.
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

QString DossierExportFilter() {
    return QString::fromUtf8(kPdfFilter) + QStringLiteral(";;") + QString::fromUtf8(kOdtFilter);
}

QString DossierExportPath(const QString& chosen, const QString& selectedFilter) {
    // A known extension wins over the filter: "a.pdf" chosen under the ODT filter stays "a.pdf",
    // while "a.v2" becomes "a.v2.odt".
    if (DossierFormatOf(S(chosen)) != DossierFormat::Unknown) {
        return chosen;
    }
    return chosen +
           (selectedFilter.contains(QStringLiteral("*.odt")) ? QStringLiteral(".odt") : QStringLiteral(".pdf"));
}

DossierProposal ProposedDossierFile(const std::string& currentDataFile, const QString& lastDir) {
    const QFileInfo proposed(Q(DossierPathFor(currentDataFile)));
    // An absolute path such as "/work/a.pdf" splits into "/work" and "a.pdf"; a bare
    // "Baitoan1.pdf" keeps its name and takes lastDir as its folder.
    if (proposed.isAbsolute()) {
        return {proposed.absolutePath(), proposed.fileName()};
    }
    return {lastDir, proposed.fileName()};
}

QString ExportDossier(const AppState& state, UserInterface& ui, const TextMetrics& metrics,
                      const FigureExportHooks& hooks) {
    if (!state.lastCalculation) {
        return {};
    }
    const LastCalculation& last = *state.lastCalculation;
    // Preset so that the PDF extension applies even if the hook leaves the filter untouched.
    QString selected = QString::fromUtf8(kPdfFilter);
    const DossierProposal proposal = ProposedDossierFile(state.problem.currentDataFile, state.lastDir);
    const QString chosen = hooks.askSaveFileName(QStringLiteral("Ghi thuyết minh tính toán"), proposal.folder,
                                                 DossierExportFilter(), proposal.name, &selected);
    if (chosen.isEmpty()) {
        return {};
    }
    const QString path = DossierExportPath(chosen, selected);
    try {
        // A device, a fifo or a folder is never offered for overwriting.
        ReplaceableTarget(S(path));
        if (QFileInfo::exists(path) && !hooks.confirmOverwrite(path)) {
            return {};
        }
        // Created after the last question so that no dialog shows the wait pointer; if writing
        // throws, it is destroyed before the catch block shows its notice.
        const WaitCursor wait;
        // The numbers are the run's; the title is what the user holds now,
        // as he may fill it in after calculating.
        Problem calculated = last.problem;
        calculated.title = state.problem.title;
        const std::optional<Picture> stress = DossierStressDiagram(calculated, last.record, metrics);
        // Both stay empty unless the run reached its end, the bars are confirmed and there are at
        // least 2 result points; the dossier is then written without them.
        std::optional<Picture> sheet;
        std::optional<DossierBars> bars;
        // The bars the sheet window draws, once confirmed for this
        // calculation (a calculation forgets the confirmation).
        if (last.ranToEnd && state.confirmedChooser && state.drawingParameters.configChosen &&
            state.problem.results.pointCount >= 2) {
            const SheetInput input{state.problem, state.drawingParameters, state.chooserForm.dowels};
            sheet = RecordReinforcementPrint(input, kSheetA4Width, kSheetA4Height, metrics);
            bars.emplace(DossierBars{state.drawingParameters, ScheduleRows(input)});
        }
        // Absent parts are passed as null pointers; the others point into the optionals above.
        const DossierInput in{calculated,
                              last.record,
                              stress ? &*stress : nullptr,
                              sheet ? &*sheet : nullptr,
                              bars ? &*bars : nullptr,
                              S(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
                              last.currentCode ? &*last.currentCode : nullptr};
        WriteDossierFile(in, metrics, S(path));
    } catch (const FileError& e) {
        ui.ShowNotice("Không ghi được tệp " + e.path() + " : " + e.reason());
        return {};
    }
    return path;
}

}  // namespace fundo
