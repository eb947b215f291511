#include "model/data_file_trailer.h"

#include <algorithm>

#include "model/text.h"

namespace fundo {

const TitleKey kTitleKeys[13] = {
    {"CONGTRINH", &TitleInfo::project},     {"HANGMUC", &TitleInfo::item},
    {"DIADIEM", &TitleInfo::place},         {"CHUDAUTU", &TitleInfo::investor},
    {"DONVITK", &TitleInfo::firm},          {"KYHIEUMONG", &TitleInfo::footingMark},
    {"THIETKE", &TitleInfo::designer},      {"KIEMTRA", &TitleInfo::checker},
    {"CHUTRI", &TitleInfo::chiefDesigner},  {"CHUNHIEM", &TitleInfo::projectManager},
    {"PHEDUYET", &TitleInfo::approver},     {"NGAY", &TitleInfo::date},
    {"LANSUA", &TitleInfo::revision},
};

namespace {

bool IsSectionHeader(std::string_view trimmed) {
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

const TitleKey* FindTitleKey(std::string_view key) {
    const std::string upper = UpperAscii(Trim(key));
    const auto* found = std::find_if(std::begin(kTitleKeys), std::end(kTitleKeys),
                                     [&](const TitleKey& k) { return upper == k.key; });
    return found == std::end(kTitleKeys) ? nullptr : found;
}

// The kept group under `header`, made at the end when there is none yet.
KeptFileLines& GroupOf(std::vector<KeptFileLines>& kept, const std::string& header) {
    for (auto& group : kept) {
        if (group.header == header) {
            return group;
        }
    }
    return kept.emplace_back(KeptFileLines{header, {}});
}

}  // namespace

std::string OneLineValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inControlRun = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 32) {
            if (!inControlRun) {
                out.push_back(' ');
            }
            inControlRun = true;
        } else {
            out.push_back(c);
            inControlRun = false;
        }
    }
    return std::string(TrimSpaces(out));
}

std::size_t FindEndMarker(const std::vector<std::string>& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (Trim(lines[i]) == kEndMarker) {
            return i;
        }
    }
    return lines.size();
}

void ReadTrailer(const std::vector<std::string>& lines, std::size_t first, TitleInfo& title,
                 std::vector<KeptFileLines>& kept) {
    title = TitleInfo{};
    kept.clear();
    // Where the lines being read go: the title section, or a kept group
    // (by index: the vector grows). Lines before any header form a group
    // without one.
    bool inTitle = false;
    std::size_t group = kept.size();
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) {
            continue;  // blank lines carry nothing
        }
        if (IsSectionHeader(trimmed)) {
            inTitle = trimmed == kTitleSectionHeader;
            if (!inTitle) {
                // Every unknown section is kept on its own, even under a
                // header seen before.
                kept.push_back({line, {}});
                group = kept.size() - 1;
            }
            continue;
        }
        if (inTitle) {
            const std::size_t eq = line.find('=');
            const TitleKey* key = eq == std::string::npos ? nullptr : FindTitleKey(std::string_view(line).substr(0, eq));
            if (key != nullptr) {
                // A key given twice: the later one counts, as a hand edit
                // appended at the end means it to.
                title.*key->field = OneLineValue(std::string_view(line).substr(eq + 1));
            } else {
                GroupOf(kept, kTitleSectionHeader).lines.push_back(line);
            }
            continue;
        }
        if (group == kept.size()) {
            kept.push_back({std::string(), {}});
            group = kept.size() - 1;
        }
        kept[group].lines.push_back(line);
    }
}

std::vector<std::string> TrailerLines(const TitleInfo& title, const std::vector<KeptFileLines>& kept) {
    std::vector<std::string> out;
    const auto keptUnder = [&](const std::string& header) -> const KeptFileLines* {
        for (const auto& group : kept) {
            if (group.header == header) {
                return &group;
            }
        }
        return nullptr;
    };
    // What stood before the first header stays there.
    if (const KeptFileLines* before = keptUnder(std::string())) {
        out.insert(out.end(), before->lines.begin(), before->lines.end());
    }
    const KeptFileLines* titleKept = keptUnder(kTitleSectionHeader);
    if (title != TitleInfo{} || titleKept != nullptr) {
        out.emplace_back(kTitleSectionHeader);
        for (const auto& key : kTitleKeys) {
            out.push_back(std::string(key.key) + "=" + OneLineValue(title.*key.field));
        }
        if (titleKept != nullptr) {
            out.insert(out.end(), titleKept->lines.begin(), titleKept->lines.end());
        }
    }
    for (const auto& group : kept) {
        if (group.header.empty() || group.header == kTitleSectionHeader) {
            continue;
        }
        out.push_back(group.header);
        out.insert(out.end(), group.lines.begin(), group.lines.end());
    }
    return out;
}

}  // namespace fundo
