// "Xuất ra file &DXF..." of the drawing window: the scale and text height
// dialog (TFrmDxfOut), the converter parameter file written beside the data
// file, and our converter `sheetconv` run on it and waited for.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

#include "drawing/converter_parameters.h"
#include "model/user_interface.h"
#include "shell/main/app_state.h"

class QComboBox;

namespace fundo {

class HelpSystem;

// Help topic of the dialog's page; F1 opens it when the dialog has a help
// system.
inline constexpr int kDxfDialogHelpTopic = 61;

class DxfOptionsDialog : public QDialog {
public:
    explicit DxfOptionsDialog(QWidget* parent = nullptr, HelpSystem* help = nullptr);

    // Shows the dialog with "20" and "2.5" chosen; the options picked by
    // "&Ra DXF", none on "&Huỷ".
    std::optional<DxfOptions> Ask();
    // The options the lists show now.
    DxfOptions Chosen() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* scale_ = nullptr;
    QComboBox* height_ = nullptr;
};

// How a run of the converter ended.
struct ConverterRun {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Time the converter gets before it is stopped.
inline constexpr int kConverterTimeoutMs = 60000;

// Runs `program` with `arguments` and waits for it, at most `timeoutMs`.
ConverterRun RunConverter(const QString& program, const QStringList& arguments, int timeoutMs = kConverterTimeoutMs);

// The converter installed beside the program.
QString ConverterProgram(const QString& programDir);

struct DxfExportHooks {
    std::function<std::optional<DxfOptions>()> askOptions;
    std::function<ConverterRun(const QString& program, const QStringList& arguments)> runConverter;
};

// The dialog modal to `parent` (F1 through `help` when given), the
// converter through QProcess.
DxfExportHooks PlatformDxfExportHooks(QWidget* parent, HelpSystem* help = nullptr);

// The whole command. Returns the path of the DXF written, empty when the
// user cancelled or something failed (the reason then shown as a notice:
// the file that could not be written, or the converter's own message).
QString ExportDxf(const SheetInput& in, const AppState& state, UserInterface& ui, const DxfExportHooks& hooks);

}  // namespace fundo
