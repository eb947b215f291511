/*
 * Asks for a scale and a text height, writes a parameter file and has an external converter turn
 * it into a DXF. ExportDxf drives the steps through two hooks, so the dialog and the process can
 * be replaced separately. Each step depends on the one before: no options means no parameter file,
 * and a failed write means no conversion. RunConverter reports the outcome in a ConverterRun,
 * whose flags must be read before its exit code.
 */
#include "shell/figures/dxf_export.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/file_io.h"
#include "model/text.h"
#include "shell/dialogs/dialog_kit.h"

namespace fundo {

namespace {

constexpr const char* kListHint = "Thứ tự đài cọc trong công trình";

}  // namespace

DxfOptionsDialog::DxfOptionsDialog(QWidget* parent, HelpSystem* help) : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmDxfOut"));
    setWindowTitle(QString::fromUtf8(kDxfDialogCaption));
    setModal(true);
    ShowCloseBoxOnly(this);
    SetHelpTopic(this, kDxfDialogHelpTopic);
    if (help != nullptr) {
        InstallHelpKey(this, *help);
    }

    auto* group = new QGroupBox(QStringLiteral("Thông số khi xuất ra DXF"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    scale_ = new QComboBox(group);
    scale_->setObjectName(QStringLiteral("ComboBox1"));
    // Rows follow the order of the table, because Chosen passes the row index straight to
    // DxfScaleAt; the heights below rely on the same match with DxfTextHeightAt. Sorting or
    // filtering a list would select wrong values.
    for (const auto& choice : kDxfScales) {
        scale_->addItem(QString::fromUtf8(choice.listed));
    }
    height_ = new QComboBox(group);
    height_->setObjectName(QStringLiteral("ComboBox2"));
    for (const auto& choice : kDxfTextHeights) {
        height_->addItem(QString::fromUtf8(choice.listed));
    }
    for (QComboBox* list : {scale_, height_}) {
        SetHint(list, QString::fromUtf8(kListHint));
        list->setEditable(false);
    }
    auto* grid = new QGridLayout(group);
    grid->addWidget(MakeLabel(group, QStringLiteral("Tỷ lệ vẽ"), "Label1", scale_), 0, 0);
    grid->addWidget(scale_, 0, 1);
    grid->addWidget(MakeLabel(group, QStringLiteral("Chiều cao chữ"), "Label2", height_), 1, 0);
    grid->addWidget(height_, 1, 1);

    QPushButton* accept = MakeButton(this, QStringLiteral("&Ra DXF"), "btnradxf", QString());
    QPushButton* cancel = MakeButton(this, QStringLiteral("&Huỷ"), "btnhuy", QString());
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(CentredButtonRow({accept, cancel}));
}

// Puts both lists back to their defaults on showing, so a choice made in an earlier showing is not
// carried over.
void DxfOptionsDialog::showEvent(QShowEvent* event) {
    scale_->setCurrentIndex(kDxfDefaultScaleIndex);
    height_->setCurrentIndex(kDxfDefaultTextHeightIndex);
    QDialog::showEvent(event);
}

DxfOptions DxfOptionsDialog::Chosen() const {
    return {DxfScaleAt(scale_->currentIndex()), DxfTextHeightAt(height_->currentIndex())};
}

std::optional<DxfOptions> DxfOptionsDialog::Ask() {
    // Closing the window counts as a rejection too, so the lists are read only after the accept
    // button.
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return Chosen();
}

// Blocks the calling thread; the start and the finish are each waited for up to timeoutMs. A
// program that cannot be started returns the defaults: started false, exitCode -1.
ConverterRun RunConverter(const QString& program, const QStringList& arguments, int timeoutMs) {
    ConverterRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted(timeoutMs)) {
        return run;
    }
    run.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        run.timedOut = true;
        process.kill();
        // Gives the killed process up to one second to end before the QProcess is destroyed;
        // exitCode stays -1 and the output is not collected.
        process.waitForFinished(1000);
        return run;
    }
    // The exit code means nothing after a crash, so -1 stands in and the caller's test for
    // non-zero catches it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput()).toStdString();
    run.errors = QString::fromUtf8(process.readAllStandardError()).toStdString();
    return run;
}

// Joined without a separator, so programDir must end with one: "/opt/app/" gives
// "/opt/app/sheetconv".
QString ConverterProgram(const QString& programDir) { return programDir + QStringLiteral("sheetconv"); }

DxfExportHooks PlatformDxfExportHooks(QWidget* parent, HelpSystem* help) {
    DxfExportHooks hooks;
    // The hook keeps the raw pointers, so parent and help must outlive it; a fresh dialog is built
    // for each call.
    hooks.askOptions = [parent, help] {
        DxfOptionsDialog dialog(parent, help);
        return dialog.Ask();
    };
    hooks.runConverter = [](const QString& program, const QStringList& arguments) {
        // Leaves the timeout at its default, kConverterTimeoutMs, which is also the figure
        // ExportDxf quotes in its notice: 60000 / 1000 = 60 seconds.
        return RunConverter(program, arguments);
    };
    return hooks;
}

QString ExportDxf(const SheetInput& in, const AppState& state, UserInterface& ui, const DxfExportHooks& hooks) {
    const std::optional<DxfOptions> options = hooks.askOptions();
    if (!options) {
        return {};
    }
    const std::string kqv = ConverterParameterPath(state.problem.currentDataFile);
    try {
        WriteFileAtomically(kqv, ConverterParameterText(in, *options));
    } catch (const FileError&) {
        // A stale parameter file must not be converted.
        ui.ShowNotice(kDxfWriteError);
        return {};
    }
    // Swaps the last four characters for ".dxf": a path of 12 characters keeps its first 8. This
    // relies on the parameter path ending in a dot and three letters.
    const std::string dxf = kqv.substr(0, kqv.size() - 4) + ".dxf";
    const QString program = ConverterProgram(state.programDir);
    const ConverterRun run = hooks.runConverter(program, {Q(kqv), Q(dxf)});
    // Tested before the exit code, because a run that never started or timed out also carries -1
    // and would otherwise be reported as a converter error.
    if (!run.started) {
        ui.ShowNotice("Không chạy được chương trình chuyển đổi " + S(program));
        return {};
    }
    if (run.timedOut) {
        ui.ShowNotice("Chương trình chuyển đổi không kết thúc sau " + std::to_string(kConverterTimeoutMs / 1000) +
                      " giây, đã dừng nó: " + S(program));
        return {};
    }
    if (run.exitCode != 0) {
        // Trimmed so that an error output of blanks or line ends alone counts as empty and the
        // notice falls back to the exit code.
        const std::string reason = Trim(run.errors);
        ui.ShowNotice(reason.empty() ? "Chương trình chuyển đổi báo lỗi (mã " + std::to_string(run.exitCode) + ")"
                                     : reason);
        return {};
    }
    // A relative path is resolved against the current directory, so the notice and the caller get
    // a full location.
    const QString written = QFileInfo(Q(dxf)).absoluteFilePath();
    ui.ShowNotice("Đã ghi bản vẽ DXF: " + S(written));
    return written;
}

}  // namespace fundo
