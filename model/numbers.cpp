#include "numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace fundo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when x lies exactly halfway between two multiples of 10^-decimals.
// x = m * 2^e with m odd is such a tie exactly when e == -(decimals + 1):
// then 2 * x * 10^decimals = m * 5^decimals is an odd integer.
bool IsExactTie(double x, int decimals) {
    if (x == 0.0 || !std::isfinite(x)) {
        return false;
    }
    int e = 0;
    const double frac = std::frexp(std::fabs(x), &e);
    auto m = static_cast<std::uint64_t>(std::ldexp(frac, 53));
    e -= 53;
    while ((m & 1U) == 0U) {
        m >>= 1U;
        ++e;
    }
    return e == -(decimals + 1);
}

std::string PadTo(std::string text, int width) {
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
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    // from_chars takes no "+" and no exponent sign quirks beyond the syntax
    // checked above; the sign is applied afterwards.
    std::string body(text.substr(mantissaStart));
    if (!body.empty() && body.front() == '.') {
        body.insert(0, "0");
    }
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
        return PadTo("NAN", width);
    }
    if (std::isinf(x)) {
        return PadTo(x < 0 ? "-INF" : "INF", width);
    }
    double a = std::fabs(x);
    if (IsExactTie(a, decimals)) {
        // The formatter breaks exact ties to even; one step up makes it round away.
        a = std::nextafter(a, INFINITY);
    }
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
    std::string digits(buf, res.ptr);
    if (x < 0) {
        digits.insert(0, "-");
    }
    return PadTo(std::move(digits), width);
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
    if (exponent >= 15 || exponent < -5) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) {
            out += "." + digits.substr(1);
        }
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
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

std::string FormatInt(long long value, int width) { return PadTo(std::to_string(value), width); }

long long nint(double x) { return static_cast<long long>(std::nearbyint(x)); }

}  // namespace fundo
