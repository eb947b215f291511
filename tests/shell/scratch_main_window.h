// A main window over a scratch program folder, talking through scripted
// answers, with an example problem opened and calculated on request.
#pragma once

#include <QAction>

#include <memory>
#include <string>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/main/main_window.h"
#include "tests/common/scratch_dir.h"

namespace fundo::testing {

struct ScratchMainWindow {
    ScratchDir dir;
    ScriptedUserInterface ui;
    std::unique_ptr<MainWindow> window;

    ScratchMainWindow() {
        MainWindowOptions options;
        options.programDir = QString::fromStdString(dir.path());
        options.settingsPath = QString::fromStdString(dir.File("fundo.INI"));
        options.startVersionCheck = false;
        window = std::make_unique<MainWindow>(options, &ui);
    }

    void Trigger(const char* action) { window->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }

    // Copies the example problem `name` of the test examples as bai.FDO,
    // opens it and calculates it.
    void OpenAndCalculate(const char* name) {
        const std::string example = std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO";
        WriteFileAtomically(dir.File("bai.FDO"), ReadWholeFile(example));
        window->OpenDataFile(QString::fromStdString(dir.File("bai.FDO")));
        Trigger("mnutinh");
    }
};

}  // namespace fundo::testing
