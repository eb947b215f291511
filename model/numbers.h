// The one number module: the strict input syntax and every way the program
// writes a number. Nothing here depends on the C locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fundo {

// Parses a text in the input syntax: optional leading blanks, an optional
// sign, digits with an optional fraction ("." and at least one digit), an
// optional exponent, nothing after. Empty text, ".5", "5.", a decimal comma,
// a trailing blank or a value that overflows to infinity give no number.
std::optional<double> ParseNumber(std::string_view text);

bool IsNumber(std::string_view text);
bool IsPositiveNumber(std::string_view text);

// x with exactly `decimals` digits after ".", rounded on the exact binary
// value with ties away from zero at every magnitude, "-" for negative values,
// right-aligned with blanks to `width` characters (a longer text is not cut;
// width 0 adds nothing). NaN and infinities are written "NAN", "INF", "-INF".
std::string FormatFixed(double x, int width, int decimals);

// Shortest decimal form with at most 15 significant digits and never an
// exponent: 0.65 -> "0.65", 1.0 -> "1", 1e-6 -> "0.000001",
// 1e20 -> "100000000000000000000".
std::string FormatGeneral(double x);

// Integer right-aligned with blanks to `width` characters.
std::string FormatInt(long long value, int width);

// Rounds to the nearest integer, a tie going to the even one.
long long nint(double x);

}  // namespace fundo
