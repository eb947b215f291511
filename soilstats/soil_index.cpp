/*
 * Keeps the list of indices within its limits and reduces an index's values to one design value.
 * Each change of the list tests its conditions before it touches the vector, so a refused change
 * has no partial effect. Both reductions deal with an empty value list before they call Mean,
 * which divides by the number of values.
 */
#include "soilstats/soil_index.h"

#include <algorithm>
#include <cmath>

#include "model/text.h"

namespace fundo {

namespace {

// Needs at least one value: an empty vector would divide 0.0 by 0 and return NaN.
double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double x : values) {
        sum += x;
    }
    return sum / static_cast<double>(values.size());
}

}  // namespace

char MethodLetter(IndexMethod method) { return static_cast<char>(method); }

std::string PadLabel(std::string_view s, std::size_t width) {
    std::string out(s);
    const std::size_t length = CharCount(s);
    // With width 25, a label of 24 characters gets 2 blanks and ends at 26, while one of 25 gets
    // none.
    if (length < width) {
        out.append(width - length + 1, ' ');
    }
    return out;
}

std::string ListEntry(const SoilIndex& index) {
    return PadLabel(index.name, 25) + '\t' + index.countText + '\t' + MethodLetter(index.method);
}

bool SoilIndexList::HasValidValues(const SoilIndex& index) {
    return !index.values.empty() && index.values.size() <= kMaxValues;
}

bool SoilIndexList::Append(SoilIndex index) {
    if (full() || !HasValidValues(index)) {
        return false;
    }
    indices_.push_back(std::move(index));
    return true;
}

bool SoilIndexList::Insert(std::size_t pos, SoilIndex index) {
    if (full() || pos > indices_.size() || !HasValidValues(index)) {
        return false;
    }
    indices_.insert(indices_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(index));
    return true;
}

// full() is not tested here, because a replacement leaves the number of indices alone.
bool SoilIndexList::Replace(std::size_t pos, SoilIndex index) {
    if (pos >= indices_.size() || !HasValidValues(index)) {
        return false;
    }
    indices_[pos] = std::move(index);
    return true;
}

bool SoilIndexList::Remove(std::size_t pos) {
    if (pos >= indices_.size()) {
        return false;
    }
    indices_.erase(indices_.begin() + static_cast<std::ptrdiff_t>(pos));
    return true;
}

double MeanSquareErrorValue(const SoilIndex& index) {
    const std::vector<double>& x = index.values;
    // A single value is returned as it stands, since n - 1 would be 0 below.
    if (x.size() < 2) {
        return x.empty() ? 0.0 : x.front();
    }
    const double mean = Mean(x);
    if (mean == 0.0) {
        return 0.0;
    }
    double squares = 0.0;
    for (double xi : x) {
        squares += (mean - xi) * (mean - xi);
    }
    // The values 10, 12 and 14 give mean 12, sigma 2 and homogeneity 0.833, so the result is 10.
    const double sigma = std::sqrt(squares / static_cast<double>(x.size() - 1));
    const double homogeneity = 1.0 - sigma / mean;
    return mean * homogeneity;
}

double MeanMinimumValue(const SoilIndex& index) {
    const std::vector<double>& x = index.values;
    if (x.empty()) {
        return 0.0;
    }
    return (Mean(x) + *std::min_element(x.begin(), x.end())) / 2.0;
}

}  // namespace fundo
