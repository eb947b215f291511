// The soil indices of the statistics tool: laboratory values of one soil
// property each, reduced to one design value by one of two methods. The list
// lives for the whole program run and is never saved.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fundo {

// How an index's values are reduced to its design value.
enum class IndexMethod : char {
    MeanSquareError = 'A',  // mean less one standard deviation
    MeanMinimum = 'B',      // average of the mean and the smallest value
};

char MethodLetter(IndexMethod method);

struct SoilIndex {
    std::string name;       // as chosen in the editor, without outer blanks
    std::string countText;  // the number of values as the editor showed it
    IndexMethod method = IndexMethod::MeanSquareError;
    std::vector<double> values;  // in the order entered

    int n() const { return static_cast<int>(values.size()); }
};

// s followed by blanks up to width + 1 characters when it has fewer than
// `width` characters; otherwise s unchanged. Characters, not bytes.
std::string PadLabel(std::string_view s, std::size_t width);

// The editor's list entry: padded name, TAB, count text, TAB, method letter.
std::string ListEntry(const SoilIndex& index);

// The indices in list order. Every change keeps at most kMaxIndices indices,
// each with 1 to kMaxValues values; a change that would break that is
// refused (false) and leaves the list as it was.
class SoilIndexList {
public:
    static constexpr std::size_t kMaxIndices = 100;
    static constexpr std::size_t kMaxValues = 100;

    std::size_t size() const { return indices_.size(); }
    bool empty() const { return indices_.empty(); }
    bool full() const { return indices_.size() >= kMaxIndices; }
    const SoilIndex& at(std::size_t pos) const { return indices_.at(pos); }
    const std::vector<SoilIndex>& indices() const { return indices_; }

    bool Append(SoilIndex index);
    // Inserts before the index at `pos`; that one and all after it move down.
    bool Insert(std::size_t pos, SoilIndex index);
    bool Replace(std::size_t pos, SoilIndex index);
    // The following indices move up.
    bool Remove(std::size_t pos);

    static bool HasValidValues(const SoilIndex& index);

private:
    std::vector<SoilIndex> indices_;
};

// Method A for n >= 2: mean x̄ less the standard deviation σ (n − 1 in the
// denominator), computed as x̄ · (1 − σ / x̄). A mean of exactly 0 gives 0:
// the coefficient of homogeneity has no meaning there.
double MeanSquareErrorValue(const SoilIndex& index);

// Method B for n >= 1: (mean + smallest value) / 2.
double MeanMinimumValue(const SoilIndex& index);

}  // namespace fundo
