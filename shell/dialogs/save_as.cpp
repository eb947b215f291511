/*
 * Settles the file name, the overwrite question and the folder for a Save As command, as three
 * independent functions that keep no state.
 */
#include "shell/dialogs/save_as.h"

#include <QFileInfo>
#include <QMessageBox>

namespace fundo {

QString WithFdoExtension(const QString& path) {
    if (path.endsWith(QStringLiteral(".FDO"), Qt::CaseInsensitive)) {
        return path;
    }
    return path + QStringLiteral(".FDO");
}

bool ConfirmOverwrite(QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Thông báo"),
                    QStringLiteral("Tệp ") + path + QStringLiteral(" đã tồn tại") + QChar('\r') +
                        QStringLiteral("Bạn có ghi đè hay không?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("overwriteBox"));
    // No is the default button, so pressing Enter straight away leaves the existing file alone.
    box.setDefaultButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

// A relative path is first resolved against the current directory, so the result is absolute.
QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace fundo
