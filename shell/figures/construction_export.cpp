/*
 * Takes a footing design with confirmed bars to a construction drawing in PDF or DXF.
 * ExportConstruction asks for the paper, builds the sheet, asks for a file name, settles the
 * extension, checks the target and writes; cancelling ends it silently, while failures it handles
 * are told through a notice. The questions and the DXF writer are reached through
 * ConstructionExportHooks, which PlatformConstructionExportHooks fills with real dialogs. The
 * paper dialog and the path functions supply the choices and names used on the way.
 */
#include "shell/figures/construction_export.h"

#ifdef FUNDO_HAVE_SHEETCONV
#include "sheetconv/construction_dxf.h"
#endif

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

#include "model/file_io.h"
#include "model/text.h"
#include "output/figure_files.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/dialogs/save_as.h"

namespace fundo {

namespace {

// The position in kConstructionPapers is also the row in the combo box. A size that is not offered
// falls back to the first row.
int PaperIndex(PaperSize paper) {
    for (std::size_t i = 0; i < std::size(kConstructionPapers); ++i) {
        if (kConstructionPapers[i] == paper) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

bool EndsWithNoCase(const QString& path, const QString& ext) { return path.endsWith(ext, Qt::CaseInsensitive); }

}  // namespace

// `help` may be null; the help topic is still set, but no help key is installed.
ConstructionPaperDialog::ConstructionPaperDialog(QWidget* parent, HelpSystem* help) : QDialog(parent) {
    setObjectName(QStringLiteral("frmthicong"));
    setWindowTitle(QStringLiteral("Bản vẽ thi công"));
    setModal(true);
    ShowCloseBoxOnly(this);
    SetHelpTopic(this, kConstructionHelpTopic);
    if (help != nullptr) {
        InstallHelpKey(this, *help);
    }

    auto* group = new QGroupBox(QStringLiteral("Bản vẽ thi công trên một tờ giấy ngang"), this);
    group->setObjectName(QStringLiteral("grbkhogiay"));
    paper_ = new QComboBox(group);
    paper_->setObjectName(QStringLiteral("cbokhogiay"));
    paper_->setEditable(false);
    // Rows must be added in array order without gaps, because Chosen and PaperIndex translate
    // between row and size by position alone.
    for (const PaperSize size : kConstructionPapers) {
        const Paper p = PaperOf(size);
        paper_->addItem(QStringLiteral("%1 (%2 × %3 mm)")
                            .arg(QString::fromLatin1(p.name))
                            .arg(static_cast<int>(p.width))
                            .arg(static_cast<int>(p.height)));
    }
    SetHint(paper_, QStringLiteral("Khổ giấy của bản vẽ; mỗi hình lấy tỷ lệ lớn nhất vừa khổ giấy"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(MakeLabel(group, QStringLiteral("&Khổ giấy"), "lblkhogiay", paper_), 0, 0);
    grid->addWidget(paper_, 0, 1);

    QPushButton* accept = MakeButton(this, QStringLiteral("&Nhận"), "btnnhan",
                                     QStringLiteral("Chọn tệp và ghi bản vẽ thi công trên khổ giấy này"));
    QPushButton* cancel = MakeButton(this, QStringLiteral("&Huỷ"), "btnhuy", QStringLiteral("Không lập bản vẽ"));
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(CentredButtonRow({accept, cancel}));
}

// A combo box without a selection reports -1; that, like any row outside the array, gives the
// first paper.
PaperSize ConstructionPaperDialog::Chosen() const {
    const int i = paper_->currentIndex();
    return i >= 0 && i < static_cast<int>(std::size(kConstructionPapers)) ? kConstructionPapers[i]
                                                                          : kConstructionPapers[0];
}

void ConstructionPaperDialog::Choose(PaperSize paper) { paper_->setCurrentIndex(PaperIndex(paper)); }

// Opens on the proposed size. Cancelling gives nullopt and not the proposal, so the caller can
// tell a refusal from a choice.
std::optional<PaperSize> ConstructionPaperDialog::Ask(PaperSize proposed) {
    Choose(proposed);
    if (ExecCentred(this) != QDialog::Accepted) {
        return std::nullopt;
    }
    return Chosen();
}

QString ConstructionExportFilter() {
    return QString::fromUtf8(kConstructionPdfFilter) + QStringLiteral(";;") + QString::fromUtf8(kConstructionDxfFilter);
}

// A typed .pdf or .dxf, in capitals or not, wins over the selected filter. Otherwise the extension
// is appended and nothing is cut off: "M1.v2" with the PDF filter becomes "M1.v2.pdf". An empty
// `chosen` would come back as a bare extension, so a cancelled choice must be handled before the
// call.
QString ConstructionExportPath(const QString& chosen, const QString& selectedFilter) {
    if (EndsWithNoCase(chosen, QStringLiteral(".pdf")) || EndsWithNoCase(chosen, QStringLiteral(".dxf"))) {
        return chosen;
    }
    return chosen +
           (selectedFilter.contains(QStringLiteral("*.dxf")) ? QStringLiteral(".dxf") : QStringLiteral(".pdf"));
}

QString ConstructionProposedPath(const std::string& currentDataFile, const QString& lastDir) {
    const QFileInfo data(Q(currentDataFile));
    // The ASCII suffix: the name goes to printers' queues and CAD folders
    // that may not take Vietnamese letters well.
    const QString name = data.completeBaseName() + QStringLiteral(" - thi cong.pdf");
    // The folder as the data file names it (no drive added on Windows).
    const QString folder = data.isAbsolute() ? data.path() : lastDir;
    return QDir(folder).filePath(name);
}

// Gathers what the sheet needs from the design. The notes become one entry per line, and the date
// is read from the clock at each call, as day, month and year.
ConstructionInput ConstructionInputOf(const SheetInput& in, PaperSize paper) {
    ConstructionInput c;
    c.footing = ConstructionFootingOf(in);
    c.title = in.problem.title;
    c.notes = Split(in.problem.drawing.notes, '\n');
    c.paper = paper;
    c.today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    return c;
}

// The lambdas hold plain copies of `parent` and `help`, so both objects must outlive the hooks.
ConstructionExportHooks PlatformConstructionExportHooks(QWidget* parent, HelpSystem* help) {
    ConstructionExportHooks hooks;
    hooks.askPaper = [parent, help](PaperSize proposed) {
        ConstructionPaperDialog dialog(parent, help);
        return dialog.Ask(proposed);
    };
    hooks.askSaveFileName = [parent](const QString& title, const QString& proposed, const QString& filter,
                                     QString* selectedFilter) {
        // The picker's own overwrite question is switched off because the extension may still be
        // added to the name. ExportConstruction asks about the final path instead, and the user is
        // asked once.
        return QFileDialog::getSaveFileName(parent, title, proposed, filter, selectedFilter,
                                            QFileDialog::DontConfirmOverwrite);
    };
    hooks.confirmOverwrite = [parent](const QString& path) { return ConfirmOverwrite(parent, path); };
#ifdef FUNDO_HAVE_SHEETCONV
    // Without this build option writeDxf stays unset, which ExportConstruction tests before it
    // writes.
    hooks.writeDxf = [](const ConstructionSheet& sheet, const std::string& path) { WriteConstructionDxf(sheet, path); };
#endif
    return hooks;
}

// Returns the absolute path of the written file, or an empty string when nothing was written.
// `paper` carries the proposal in and, after success, the chosen size out.
QString ExportConstruction(const SheetInput& in, const AppState& state, UserInterface& ui, const TextMetrics& metrics,
                           const ConstructionExportHooks& hooks, PaperSize& paper) {
    // Without confirmed bars the sheet would have no reinforcement to show.
    if (!in.params.configChosen) {
        ui.ShowNotice(kConstructionNoBarsNotice);
        return {};
    }
    const std::optional<PaperSize> chosenPaper = hooks.askPaper(paper);
    if (!chosenPaper) {
        return {};
    }
    // Built before the file is asked for: a footing the paper cannot take
    // is told at once.
    std::optional<ConstructionSheet> sheet;
    try {
        sheet = BuildConstructionSheet(ConstructionInputOf(in, *chosenPaper));
    } catch (const SheetTooSmall& e) {
        ui.ShowNotice(e.message);
        return {};
    }
    // PDF is the starting filter and stays in force if the hook leaves `selected` alone.
    QString selected = QString::fromUtf8(kConstructionPdfFilter);
    const QString chosen = hooks.askSaveFileName(QStringLiteral("Ghi bản vẽ thi công"),
                                                 ConstructionProposedPath(state.problem.currentDataFile, state.lastDir),
                                                 ConstructionExportFilter(), &selected);
    if (chosen.isEmpty()) {
        return {};
    }
    const QString path = ConstructionExportPath(chosen, selected);
    const bool dxf = EndsWithNoCase(path, QStringLiteral(".dxf"));
    // The DXF filter is offered in every build and the extension can also be typed, so the missing
    // writer is caught here, before the target is checked or replaced.
    if (dxf && !hooks.writeDxf) {
        ui.ShowNotice(kConstructionDxfMissingNotice);
        return {};
    }
    try {
        // A device, a fifo or a folder is never offered for overwriting.
        ReplaceableTarget(S(path));
        // The question is put only for a file that exists; declining ends the export without a
        // notice.
        if (QFileInfo::exists(path) && !hooks.confirmOverwrite(path)) {
            return {};
        }
        if (dxf) {
            hooks.writeDxf(*sheet, S(path));
        } else {
            WriteFigureFile(RecordConstructionSheet(*sheet, metrics), metrics, S(path));
        }
    } catch (const FileError& e) {
        ui.ShowNotice("Không ghi được tệp " + e.path() + " : " + e.reason());
        return {};
    }
    // Set only after the file is written, so a cancelled or failed export leaves the caller's
    // proposal unchanged.
    paper = *chosenPaper;
    const QString written = QFileInfo(path).absoluteFilePath();
    ui.ShowNotice("Đã ghi bản vẽ thi công (khổ " + std::string(sheet->paper.name) + "): " + S(written));
    return written;
}

}  // namespace fundo
