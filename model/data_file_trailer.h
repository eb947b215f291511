// What the data file holds after its end marker: sections of "KEY=value"
// lines under a header line in brackets (docs/data-file-extras.md). The
// positional reader stops at the end marker, so any program that reads the
// format reads such a file as if the sections were not there. Unlike the
// positional part, a section is found by its header and a value by its key;
// what this version does not know is kept and written back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/problem.h"

namespace fundo {

inline constexpr const char* kEndMarker = "Kết thúc";
inline constexpr const char* kTitleSectionHeader = "[Thông tin công trình]";
inline constexpr const char* kDrawingSectionHeader = "[Bản vẽ]";
inline constexpr const char* kCurrentCodeSectionHeader = "[Tiêu chuẩn hiện hành]";

// One field of the title section: its key (ASCII, written upper case) and
// the TitleInfo text it holds.
struct TitleKey {
    const char* key;
    std::string TitleInfo::*field;
};
// In the order the writer writes them: the dossier's thirteen, then the
// construction drawing's four.
inline constexpr std::size_t kTitleKeyCount = 17;
extern const TitleKey kTitleKeys[kTitleKeyCount];

// A text as one value line: every run of control characters (CR, LF, TAB
// and the others below 32) becomes one blank, and the blanks at either end
// go. The dialog stores what it gives through this; the writer writes
// through it, so no value can break the file's lines.
std::string OneLineValue(std::string_view text);

// A text as the value of a "[Bản vẽ]" line, and back: a backslash is
// written "\\", LF "\n", CR "\r", TAB "\t" and any other control
// character "\xHH", so that a memo of several lines stays one line and
// comes back exactly. An escape the writer never makes reads as it stands.
std::string EscapeValue(std::string_view text);
std::string UnescapeValue(std::string_view value);

// The index of the end marker: the first line at or after `from` that is
// exactly the marker once blanks are trimmed; lines.size() when none is.
std::size_t FindEndMarker(const std::vector<std::string>& lines, std::size_t from);

// The keys of the current-code section, in the order the writer writes them.
inline constexpr std::size_t kCurrentCodeKeyCount = 17;
extern const char* const kCurrentCodeKeys[kCurrentCodeKeyCount];

// Reads the lines after the end marker into `title`, `choices`, `codes`
// and `kept` (all replaced; `choices` is set when the file has a "[Bản vẽ]"
// section, `codes` is the defaults but for what its section gives).
// Never fails: a line it cannot place, or a value it cannot read, is kept
// as it stands.
void ReadTrailer(const std::vector<std::string>& lines, std::size_t first, TitleInfo& title,
                 std::optional<StoredDrawingChoices>& choices, CurrentCodeInputs& codes,
                 std::vector<KeptFileLines>& kept);

// The lines the writer puts after the end marker; none for an empty title
// information without drawing choices, with the current-code defaults and
// with nothing kept, so that such a file is written as before.
std::vector<std::string> TrailerLines(const TitleInfo& title, const std::optional<StoredDrawingChoices>& choices,
                                      const CurrentCodeInputs& codes, const std::vector<KeptFileLines>& kept);

}  // namespace fundo
