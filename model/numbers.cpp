#include "model/numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace fundo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves `i` past the digits that start there; returns how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i - start;
}

// Number of digits after "." in the exact decimal expansion of a finite x:
// x = m * 2^e with m odd has -e of them when e < 0 and none otherwise.
int ExactFractionDigits(double x) {
    if (x == 0.0) {
        return 0;
    }
    int e = 0;
    const double frac = std::frexp(std::fabs(x), &e);
    auto m = static_cast<std::uint64_t>(std::ldexp(frac, 53));
    e -= 53;
    // m is non-zero and below 2^53, so this strips at most 52 bits.
    while ((m & 1U) == 0U) {
        m >>= 1U;
        ++e;
    }
    return e < 0 ? -e : 0;
}

// Adds one unit in the last place of a digit string such as "199.95",
// carrying through "9"s and growing a leading "1" when needed.
void IncrementLastDigit(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') {
            continue;
        }
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // A character, not "1": GCC 12 warns falsely (-Wrestrict) on inserting a
    // one-character literal in optimised builds.
    digits.insert(digits.begin(), '1');
}

std::string RightAligned(std::string text, int width) {
    const auto len = static_cast<int>(text.size());  // ASCII only here
    if (len < width) {
        text.insert(0, static_cast<std::size_t>(width - len), ' ');
    }
    return text;
}

// Power of ten of the leading significant digit of a syntactically valid
// unsigned number text (clamped far beyond the double range).
long long DecimalMagnitude(const std::string& body) {
    const std::size_t ePos = body.find_first_of("eE");
    const std::string mant = body.substr(0, ePos);
    long long exp10 = 0;
    if (ePos != std::string::npos) {
        const std::string e = body.substr(ePos + 1);
        bool neg = !e.empty() && e[0] == '-';
        long long v = 0;
        for (char c : e) {
            if (IsDigit(c) && v < 100000000) {
                v = v * 10 + (c - '0');
            }
        }
        exp10 = neg ? -v : v;
    }
    const std::size_t dot = mant.find('.');
    const std::string intPart = mant.substr(0, dot);
    const std::size_t firstNonZero = intPart.find_first_not_of('0');
    if (firstNonZero != std::string::npos) {
        return exp10 + static_cast<long long>(intPart.size() - firstNonZero) - 1;
    }
    if (dot == std::string::npos) {
        return -1000000000;  // zero
    }
    const std::string frac = mant.substr(dot + 1);
    const std::size_t nz = frac.find_first_not_of('0');
    if (nz == std::string::npos) {
        return -1000000000;
    }
    return exp10 - static_cast<long long>(nz) - 1;
}

// The usual magnitudes in integer arithmetic, exactly and without a text
// of every binary digit: x = m·2^e, so x·10^d = m·10^d / 2^-e, rounded
// with ties away from zero. Empty when the value does not fit.
__extension__ using U128 = unsigned __int128;

std::optional<std::string> FixedInIntegers(double a, int decimals, bool negative, int width) {
    if (decimals > 18) {
        return std::nullopt;
    }
    static constexpr std::uint64_t kPow10[19] = {1ULL,
                                                 10ULL,
                                                 100ULL,
                                                 1000ULL,
                                                 10000ULL,
                                                 100000ULL,
                                                 1000000ULL,
                                                 10000000ULL,
                                                 100000000ULL,
                                                 1000000000ULL,
                                                 10000000000ULL,
                                                 100000000000ULL,
                                                 1000000000000ULL,
                                                 10000000000000ULL,
                                                 100000000000000ULL,
                                                 1000000000000000ULL,
                                                 10000000000000000ULL,
                                                 100000000000000000ULL,
                                                 1000000000000000000ULL};
    // a = m·2^e read straight from its bits (a is finite and not negative).
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const auto biased = static_cast<int>(bits >> 52U);
    const std::uint64_t fraction = bits & ((1ULL << 52U) - 1U);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (1ULL << 52U);
    const int e = (biased == 0 ? 1 : biased) - 1075;
    const U128 pow10 = kPow10[decimals];
    U128 q = 0;
    if (e >= 0) {
        if (e > 10) {
            return std::nullopt;  // 2^63·2^10·10^18 still fits in 128 bits
        }
        q = (static_cast<U128>(m) << e) * pow10;
    } else {
        const int k = -e;
        const U128 n = static_cast<U128>(m) * pow10;  // below 2^113
        if (k < 120) {
            q = n >> k;
            const U128 rest = n - (q << k);
            if (2 * rest >= (static_cast<U128>(1) << k)) {
                ++q;
            }
        }
        // k ≥ 120: n < 2^113 is far below half of 2^k, so it rounds to 0.
    }
    char buf[48];  // digits, last first
    int len = 0;
    auto q64 = static_cast<std::uint64_t>(q);
    if (q == q64) {
        do {  // the usual case: 64-bit division is much cheaper
            buf[len++] = static_cast<char>('0' + static_cast<int>(q64 % 10U));
            q64 /= 10U;
        } while (q64 != 0U);
    } else {
        do {
            buf[len++] = static_cast<char>('0' + static_cast<int>(q % 10U));
            q /= 10U;
        } while (q != 0U);
    }
    while (len < decimals + 1) {
        buf[len++] = '0';
    }
    // One allocation for the whole field: blanks, sign, digits and ".".
    const int text = len + (decimals > 0 ? 1 : 0) + (negative ? 1 : 0);
    std::string out(static_cast<std::size_t>(std::max(text, width)), ' ');
    std::size_t at = out.size() - static_cast<std::size_t>(text);
    if (negative) {
        out[at++] = '-';
    }
    for (int i = len - 1; i >= 0; --i) {
        out[at++] = buf[i];
        if (i == decimals && decimals > 0) {
            out[at++] = '.';
        }
    }
    return out;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    // Digits are required before the "." and a fraction needs at least one
    // digit after it: ".5" and "5." are not numbers.
    if (SkipDigits(text, i) == 0) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (SkipDigits(text, i) == 0) {
            return std::nullopt;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (SkipDigits(text, i) == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    // from_chars takes no "+" and no exponent sign quirks beyond the syntax
    // checked above; the sign is applied afterwards.
    const std::string body(text.substr(mantissaStart));
    double value = 0.0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Out of range is either an underflow (reads as 0) or an overflow
        // (not a number): tell them apart by the decimal magnitude.
        if (DecimalMagnitude(body) < 0) {
            value = 0.0;
        } else {
            return std::nullopt;
        }
    } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool IsNumber(std::string_view text) { return ParseNumber(text).has_value(); }

bool IsPositiveNumber(std::string_view text) {
    const auto v = ParseNumber(text);
    return v && *v > 0.0;
}

std::string FormatFixed(double x, int width, int decimals) {
    if (std::isnan(x)) {
        return RightAligned("NAN", width);
    }
    if (std::isinf(x)) {
        return RightAligned(x < 0 ? "-INF" : "INF", width);
    }
    if (decimals < 0) {
        decimals = 0;
    }
    const double a = std::fabs(x);
    if (auto fast = FixedInIntegers(a, decimals, x < 0, width)) {
        return std::move(*fast);
    }
    // The formatter rounds exact ties to even, so write the exact expansion
    // (never longer than 1074 fraction digits) and round it here: with every
    // digit known, the first dropped digit alone decides, 5 or more going
    // away from zero.
    const int exact = ExactFractionDigits(a);
    const int precision = std::max(exact, decimals);
    std::string digits(static_cast<std::size_t>(precision) + 320, '\0');
    const auto res =
        std::to_chars(digits.data(), digits.data() + digits.size(), a, std::chars_format::fixed, precision);
    digits.resize(static_cast<std::size_t>(res.ptr - digits.data()));
    if (precision > decimals) {
        const std::size_t dot = digits.find('.');
        const bool up = digits[dot + 1 + static_cast<std::size_t>(decimals)] >= '5';
        digits.resize(decimals == 0 ? dot : dot + 1 + static_cast<std::size_t>(decimals));
        if (up) {
            IncrementLastDigit(digits);
        }
    }
    if (x < 0) {
        digits.insert(digits.begin(), '-');  // a character: see IncrementLastDigit
    }
    return RightAligned(std::move(digits), width);
}

std::string FormatGeneral(double x) {
    if (std::isnan(x)) {
        return "NAN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-INF" : "INF";
    }
    if (x == 0.0) {
        return "0";
    }
    // Round to 15 significant digits first, then write the shortest form.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    const std::size_t ePos = sci.find('e');
    const int exponent = std::stoi(sci.substr(ePos + 1));
    std::string mant = sci.substr(0, ePos);
    const bool negative = mant.front() == '-';
    if (negative) {
        mant.erase(0, 1);
    }
    std::string digits;
    for (char c : mant) {
        if (c != '.') {
            digits += c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out;
    // Never an exponent: large values get their zeros written out, small
    // ones their leading zeros.
    if (exponent < 0) {
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto intLen = static_cast<std::size_t>(exponent + 1);
        if (digits.size() <= intLen) {
            out = digits + std::string(intLen - digits.size(), '0');
        } else {
            out = digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    }
    return negative ? "-" + out : out;
}

std::string FormatInt(long long value, int width) { return RightAligned(std::to_string(value), width); }

long long nint(double x) { return static_cast<long long>(std::nearbyint(x)); }

}  // namespace fundo
