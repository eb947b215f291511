// Where a value stands in a JSON text: the parser keeps no positions, so
// a message about a value that is wrong (not a syntax fault) finds its line
// by walking the text again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fundo {

// Object keys and array indices (decimal, from 0) from the root.
using JsonPath = std::vector<std::string>;

// The byte offset in `text` (valid JSON) where the value at `path` starts,
// or npos when there is none or the text is nested deeper than any
// project file is.
std::size_t JsonValueOffset(const std::string& text, const JsonPath& path);

// The path as a JSON pointer: "/columns/3/label" ("/" for the root).
std::string JsonPathText(const JsonPath& path);

}  // namespace fundo
