// Rules shared by the Save As commands of the main window and the text window.
#pragma once

#include <QString>

class QWidget;

namespace fundo {

// Appends ".FDO" unless the name already ends in ".fdo" in any letter case.
QString WithFdoExtension(const QString& path);

// The platform message box "Tệp <path> đã tồn tại\rBạn có ghi đè hay không?"
// (caption "Thông báo", Yes/No, exclamation); true on Yes.
bool ConfirmOverwrite(QWidget* parent, const QString& path);

// The folder part of a path (without a trailing separator).
QString FolderOf(const QString& path);

}  // namespace fundo
