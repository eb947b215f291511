// The texts of the readers' bounds, shared by the text and sheet readers.
#pragma once

#include <string>

#include "reactions/reactions.h"

namespace fundo::reactions {

inline std::string TooLargeReason() {
    return "bảng lớn quá " + std::to_string(kMaxTableBytes / (1024 * 1024)) + " MB";
}
inline std::string TooManyRowsReason() {
    return "bảng có nhiều hơn " + std::to_string(kMaxRows) + " dòng";
}

}  // namespace fundo::reactions
