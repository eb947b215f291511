// What the windows of the desktop program share: the one problem, the
// folders, and the user-interface channel the engine talks through.
#pragma once

#include <QString>

#include "model/problem.h"

namespace fundo {

struct AppState {
    Problem problem;
    QString lastDir;     // thumuchh: initial folder of the open and save dialogs
    QString programDir;  // thumucgoc: folder of the program, with a trailing "/"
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
