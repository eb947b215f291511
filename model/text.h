// UTF-8 text helpers. Every width, padding and cut counts Unicode
// characters (code points), never bytes: "Độ lún" is 6 characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fundo {

// Number of code points in a UTF-8 text (a stray byte counts as one).
std::size_t CharCount(std::string_view text);

// The code points of a UTF-8 text, one per character as CharCount counts
// them; a byte that starts no valid sequence stands for U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

// Appends the UTF-8 bytes of a code point (at most U+10FFFF; the caller
// keeps surrogates and other non-characters out).
void AppendUtf8(std::string& out, char32_t c);

// The first n characters of a UTF-8 text.
std::string FirstChars(std::string_view text, std::size_t n);

// The text from character index `from` (0-based) on.
std::string CharsFrom(std::string_view text, std::size_t from);

// Removes leading and trailing blanks and control characters (code <= 32).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// Removes leading and trailing spaces only: where TAB separates fields, an
// empty field must keep its place.
std::string_view TrimSpaces(std::string_view text);

// Turns the ASCII letters a-z into A-Z; every other byte stays.
std::string UpperAscii(std::string_view text);

// Splits at every occurrence of `sep` (empty pieces kept).
std::vector<std::string> Split(std::string_view text, char sep);

// Replaces every `from` byte with `to`.
std::string ReplaceChar(std::string_view text, char from, char to);

// Splits a file's content into lines: accepts CR LF and LF, drops a leading
// UTF-8 byte-order mark, and does not give an empty last line for a final
// line end.
std::vector<std::string> SplitLines(std::string_view content);

// Joins lines, each followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace fundo
