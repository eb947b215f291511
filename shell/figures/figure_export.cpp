/*
 * Saves a drawn picture under a name and type the user picks. ExportFigure runs the sequence: ask
 * for a name, complete its extension, check the target, confirm an overwrite, write. The two
 * questions go through hooks, which PlatformFigureExportHooks fills with real dialogs. The
 * extension is completed before the existence check, so the question concerns the very file that
 * will be written.
 */
#include "shell/figures/figure_export.h"

#include <QFileDialog>
#include <QFileInfo>

#include "model/file_io.h"
#include "output/figure_files.h"
#include "shell/dialogs/save_as.h"

namespace fundo {

namespace {

const char* kMetafileFilter = "Tệp tin kết quả(*.WMF)";

}  // namespace

QString FigureExportFilter() {
    return QString::fromUtf8(kMetafileFilter) + QStringLiteral(";;Tệp PDF (*.pdf);;Tệp SVG (*.svg);;Ảnh PNG (*.png)");
}

QString FigureExportPath(const QString& chosen, const QString& selectedFilter) {
    // A recognised extension beats the filter: "a.svg" under the PDF filter stays as it is, while
    // "a.v2" becomes "a.v2.pdf".
    if (FigureFormatOf(S(chosen)) != FigureFormat::Unknown) {
        return chosen;
    }
    if (selectedFilter.contains(QStringLiteral("*.pdf"))) {
        return chosen + QStringLiteral(".pdf");
    }
    if (selectedFilter.contains(QStringLiteral("*.svg"))) {
        return chosen + QStringLiteral(".svg");
    }
    if (selectedFilter.contains(QStringLiteral("*.png"))) {
        return chosen + QStringLiteral(".png");
    }
    // Also reached when the selected filter is empty or unknown.
    return chosen + QStringLiteral(".WMF");
}

QString FigureExportProposedName(const std::string& currentDataFile) {
    // Only the last extension is dropped: "/work/a.b.dat" gives "a.b".
    return QFileInfo(Q(currentDataFile)).completeBaseName();
}

FigureExportHooks PlatformFigureExportHooks(QWidget* parent) {
    FigureExportHooks hooks;
    hooks.askSaveFileName = [parent](const QString& title, const QString& folder, const QString& filter,
                                     const QString& name, QString* selectedFilter) {
        // The dialog's own overwrite question is off because it would see the name before
        // FigureExportPath adds an extension, and the user could be asked twice.
        return QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(name), filter, selectedFilter,
                                            QFileDialog::DontConfirmOverwrite);
    };
    hooks.confirmOverwrite = [parent](const QString& path) { return ConfirmOverwrite(parent, path); };
    return hooks;
}

QString ExportFigure(const Picture& picture, const TextMetrics& metrics, const AppState& state, UserInterface& ui,
                     const FigureExportHooks& hooks) {
    QString selected = QString::fromUtf8(kMetafileFilter);
    const QString chosen = hooks.askSaveFileName(QStringLiteral("Xuất kết quả"), state.lastDir, FigureExportFilter(),
                                                 FigureExportProposedName(state.problem.currentDataFile), &selected);
    if (chosen.isEmpty()) {
        return {};
    }
    const QString path = FigureExportPath(chosen, selected);
    try {
        // A device, a fifo or a folder is never offered for overwriting.
        ReplaceableTarget(S(path));
        // A refusal ends the command; the save dialog is not shown again.
        if (QFileInfo::exists(path) && !hooks.confirmOverwrite(path)) {
            return {};
        }
        WriteFigureFile(picture, metrics, S(path));
    } catch (const FileError& e) {
        ui.ShowNotice("Không ghi được tệp " + e.path() + " : " + e.reason());
        return {};
    }
    return path;
}

}  // namespace fundo
