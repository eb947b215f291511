// Qt's own error texts in Vietnamese: what QFile, QSaveFile, QTemporaryFile,
// QImageWriter and QIODevice report comes to the user as a Vietnamese text
// with Qt's words in brackets, as the platform's reasons do (ErrorReason,
// model/file_io.h).
#pragma once

#include <QString>

#include <string>

namespace fundo {

// The reason shown for a Qt error text:
// - a platform error text (as QFile hands on strerror) as ErrorReason gives
//   it: "đĩa đã đầy (No space left on device)";
// - one of Qt's file and image texts in Vietnamese, its file name and
//   platform words in their places, Qt's text in brackets: "tệp đang có
//   /a/b.pdf không ghi được (Existing file /a/b.pdf is not writable)";
// - any other English text with a general Vietnamese lead: "lỗi của thư
//   viện Qt (...)"; an empty one "lỗi không rõ";
// - any other text that is not plain ASCII (already Vietnamese) as it
//   stands, so a reason is never translated twice.
std::string QtErrorReason(const QString& qtText);

}  // namespace fundo
