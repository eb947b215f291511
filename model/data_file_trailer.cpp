/*
 * Turns the lines after the end marker into title information, drawing choices and current-code
 * inputs, and turns those back into lines. One key table per section drives both directions: the
 * order of its rows is the order of writing, while reading looks each key up and accepts any
 * order. Reading walks the lines once and remembers which section it is in; a line that finds no
 * place goes into a kept group named after its section. Writing puts the kept lines back behind
 * the known keys of the same section, with the sections in a fixed order and the unknown ones
 * last.
 */
#include "model/data_file_trailer.h"

#include <algorithm>
#include <cstdio>
#include <variant>

#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

// Keys here must be upper-case ASCII: the lookup raises only the key from the file and compares it
// with these texts as they stand. A new row needs kTitleKeyCount raised with it. A count larger
// than the number of rows would leave null keys, which the lookup's string comparison must not
// meet.
const TitleKey kTitleKeys[kTitleKeyCount] = {
    {"CONGTRINH", &TitleInfo::project},     {"HANGMUC", &TitleInfo::item},
    {"DIADIEM", &TitleInfo::place},         {"CHUDAUTU", &TitleInfo::investor},
    {"DONVITK", &TitleInfo::firm},          {"KYHIEUMONG", &TitleInfo::footingMark},
    {"THIETKE", &TitleInfo::designer},      {"KIEMTRA", &TitleInfo::checker},
    {"CHUTRI", &TitleInfo::chiefDesigner},  {"CHUNHIEM", &TitleInfo::projectManager},
    {"PHEDUYET", &TitleInfo::approver},     {"NGAY", &TitleInfo::date},
    {"LANSUA", &TitleInfo::revision},
    // The construction drawing's title block; a version that does not know
    // them keeps them as unknown keys.
    {"VE", &TitleInfo::drafter},            {"SOBANVE", &TitleInfo::drawingNumber},
    {"GIAIDOAN", &TitleInfo::designStage},  {"TOSO", &TitleInfo::sheetNumber},
};

namespace {

// The fields of the drawing section, in the order the writer writes them.
// Flags read "1" for set; rows are 1-based, 0 for none, as the command line
// names them.
using DrawingField = std::variant<std::string*, bool*, int*>;
// The variant an accessor returns decides how the value is written and read: escaped text,
// "0"/"1", or a 1-based row.
struct DrawingKey {
    const char* key;
    // A function and not a member pointer, because some of the fields lie inside the nested
    // `texts`, which a member pointer of the outer record cannot reach. The pointer it returns
    // leads into the record passed in and is good only as long as that record lives.
    DrawingField (*field)(StoredDrawingChoices&);
};

// A new row is enough to have a field both written and read; no count has to follow it. Keys are
// upper case because ReadDrawingLine compares the raised key with them.
const DrawingKey kDrawingKeys[] = {
    {"TUCHON", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.manualChoice; }},
    {"DONGBXM", [](StoredDrawingChoices& c) -> DrawingField { return &c.selectedBXM; }},
    {"MUCBXM", [](StoredDrawingChoices& c) -> DrawingField { return &c.itemBXM; }},
    {"DONGAYM", [](StoredDrawingChoices& c) -> DrawingField { return &c.selectedAYM; }},
    {"MUCAYM", [](StoredDrawingChoices& c) -> DrawingField { return &c.itemAYM; }},
    {"DKBXM", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.manualDiameterBXM; }},
    {"KCBXM", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.manualSpacingBXM; }},
    {"DKAYM", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.manualDiameterAYM; }},
    {"KCAYM", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.manualSpacingAYM; }},
    {"BXM", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.sizeBXM; }},
    {"AYM", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.sizeAYM; }},
    {"HZM", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.sizeHZM; }},
    {"H1M", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.stepHeight; }},
    {"THEPCHO", [](StoredDrawingChoices& c) -> DrawingField { return &c.dowels; }},
    {"DKCHO", [](StoredDrawingChoices& c) -> DrawingField { return &c.dowelDiameter; }},
    {"SOTHANHCHO", [](StoredDrawingChoices& c) -> DrawingField { return &c.dowelCount; }},
    {"DKDAI", [](StoredDrawingChoices& c) -> DrawingField { return &c.dowelTieDiameter; }},
    {"KCDAI", [](StoredDrawingChoices& c) -> DrawingField { return &c.dowelTieSpacing; }},
    {"GHICHU", [](StoredDrawingChoices& c) -> DrawingField { return &c.texts.notes; }},
    {"TINHBXM", [](StoredDrawingChoices& c) -> DrawingField { return &c.calcBXM; }},
    {"TINHAYM", [](StoredDrawingChoices& c) -> DrawingField { return &c.calcAYM; }},
    {"TINHHZM", [](StoredDrawingChoices& c) -> DrawingField { return &c.calcHZM; }},
    {"TINHH1M", [](StoredDrawingChoices& c) -> DrawingField { return &c.calcH1M; }},
    {"TINHASX", [](StoredDrawingChoices& c) -> DrawingField { return &c.calcAsX; }},
    {"TINHASY", [](StoredDrawingChoices& c) -> DrawingField { return &c.calcAsY; }},
    {"TINHGHICHU", [](StoredDrawingChoices& c) -> DrawingField { return &c.calcMemo; }},
};

// A row as the file writes it; what is not a row from 1 on reads as none.
std::string RowValue(int row) { return row >= 0 ? std::to_string(row + 1) : "0"; }
// Undoes RowValue: "3" gives index 2, and RowValue(2) writes "3" again.
int ReadRow(std::string_view value) {
    const std::string t = Trim(value);
    // Digits only, and at most nine of them, so std::stoi cannot throw: 999999999 still fits a
    // 32-bit int, while ten digits might not. A sign is no digit, so "-1" reads as none too.
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    // "0" comes out as -1, the same value as for text that is not a row, so none needs no case of
    // its own.
    return std::stoi(t) - 1;
}

// Stores one "KEY=value" line of the drawing section; false for an unknown key.
bool ReadDrawingLine(std::string_view line, StoredDrawingChoices& c) {
    // Only the first '=' divides the line, so a value may itself contain '='.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    const std::string upper = UpperAscii(Trim(line.substr(0, eq)));
    // The value is not trimmed here: blanks at the ends of a text belong to it and must come back
    // as they were. Flags and rows trim for themselves below.
    const std::string_view value = line.substr(eq + 1);
    for (const DrawingKey& k : kDrawingKeys) {
        if (upper != k.key) {
            continue;
        }
        // Points into `c`, so the assignments below change the caller's record directly.
        const DrawingField field = k.field(c);
        if (auto* text = std::get_if<std::string*>(&field)) {
            **text = UnescapeValue(value);
        } else if (auto* flag = std::get_if<bool*>(&field)) {
            **flag = Trim(value) == "1";
        } else {
            *std::get<int*>(field) = ReadRow(value);
        }
        // A known key counts as placed whatever its value: a flag other than "1" is stored as not
        // set and an unreadable row as none.
        return true;
    }
    return false;
}

// Gives one line for each row of the table, also for fields that still hold their defaults.
std::vector<std::string> DrawingLines(const StoredDrawingChoices& given) {
    StoredDrawingChoices c = given;  // the accessors take a mutable record
    std::vector<std::string> out;
    for (const DrawingKey& k : kDrawingKeys) {
        const DrawingField field = k.field(c);
        std::string value;
        if (auto* text = std::get_if<std::string*>(&field)) {
            // Escaping keeps a text with line breaks on one line; written raw, its second line
            // would be read as a line of its own, or even as a section header.
            value = EscapeValue(**text);
        } else if (auto* flag = std::get_if<bool*>(&field)) {
            value = **flag ? "1" : "0";
        } else {
            value = RowValue(*std::get<int*>(field));
        }
        out.push_back(std::string(k.key) + "=" + value);
    }
    return out;
}

// The current-code section: every value is the text of the input's value,
// as the JSON record writes the settings; a value that does not read, or
// lies outside the input's range, is kept as an unknown line and the input
// keeps its default.
struct CodeKey {
    const char* key;
    // Must give text that `read` of the same row accepts, or a saved input would not come back on
    // loading.
    std::string (*write)(const CurrentCodeInputs&);
    // Must leave the input untouched when it returns false: the caller then keeps the line as
    // unknown, and the input stays at its default or at what an earlier line gave.
    bool (*read)(const std::string&, CurrentCodeInputs&);
};

bool ReadCodeNumber(const std::string& text, CodeNumber which, double& field) {
    const std::optional<double> v = ParseNumber(text);
    // CodeNumberProblem answers with an empty text when the number is acceptable. The test for a
    // missing number stands first because *v may not be read without one.
    if (!v || !CodeNumberProblem(which, *v).empty()) {
        return false;
    }
    field = *v;
    return true;
}
// Empty stands for none: the problem's S_gh, no groundwater.
bool ReadOptionalCodeNumber(const std::string& text, CodeNumber which, std::optional<double>& field) {
    // An empty value is a valid one: it clears the field, even if an earlier line with the same
    // key had set it.
    if (text.empty()) {
        field.reset();
        return true;
    }
    // Read into a local first, so that a refused number leaves the optional as it was, set or not.
    double v = 0;
    if (!ReadCodeNumber(text, which, v)) {
        return false;
    }
    field = v;
    return true;
}
// The counterpart of ReadOptionalCodeNumber: no value is written as nothing after the '=', which
// reads back as no value.
std::string OptionalText(const std::optional<double>& v) { return v ? FormatGeneral(*v) : std::string(); }
bool ReadFlag(const std::string& text, bool& field) {
    // Stricter than the flags of the drawing section: anything but "0" and "1" is refused, so the
    // line is kept instead of being taken as not set.
    if (text != "0" && text != "1") {
        return false;
    }
    field = text == "1";
    return true;
}
// An enumerator by its name, compared without regard to case.
template <typename E, typename Name>
bool ReadChoice(const std::string& text, int count, Name name, E& field) {
    // Relies on the enumerators being numbered from 0 to count - 1 without gaps. One beyond
    // `count` could still be written by its name but would not be found here.
    for (int i = 0; i < count; ++i) {
        if (UpperAscii(text) == UpperAscii(name(static_cast<E>(i)))) {
            field = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// Each row pairs a writer with its reader. The choices use the same name function on both sides,
// so the texts cannot drift apart. Where the count is a plain 2, it has to grow together with the
// enumeration. Rows added here also need kCurrentCodeKeyCount raised and an entry in
// kCurrentCodeKeys below.
const CodeKey kCodeKeys[kCurrentCodeKeyCount] = {
    {"BETONG", [](const CurrentCodeInputs& c) -> std::string { return ConcreteClassName(c.concrete); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadChoice(t, kConcreteClassCount, ConcreteClassName, c.concrete); }},
    {"THEP", [](const CurrentCodeInputs& c) -> std::string { return SteelGradeName(c.steel); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadChoice(t, kSteelGradeCount, SteelGradeName, c.steel); }},
    {"GAMMAB1", [](const CurrentCodeInputs& c) { return FormatGeneral(c.gammaB1); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadCodeNumber(t, CodeNumber::GammaB1, c.gammaB1); }},
    {"M1", [](const CurrentCodeInputs& c) { return FormatGeneral(c.m1); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadCodeNumber(t, CodeNumber::M1, c.m1); }},
    {"M2", [](const CurrentCodeInputs& c) { return FormatGeneral(c.m2); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadCodeNumber(t, CodeNumber::M2, c.m2); }},
    {"KTC", [](const CurrentCodeInputs& c) { return FormatGeneral(c.ktc); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadCodeNumber(t, CodeNumber::Ktc, c.ktc); }},
    {"N", [](const CurrentCodeInputs& c) { return FormatGeneral(c.loadFactor); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadCodeNumber(t, CodeNumber::LoadFactor, c.loadFactor); }},
    {"A", [](const CurrentCodeInputs& c) { return FormatGeneral(c.barCentroidM); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadCodeNumber(t, CodeNumber::BarCentroid, c.barCentroidM); }},
    {"SGH", [](const CurrentCodeInputs& c) { return OptionalText(c.allowableSettlementCm); },
     [](const std::string& t, CurrentCodeInputs& c) {
         return ReadOptionalCodeNumber(t, CodeNumber::AllowableSettlement, c.allowableSettlementCm);
     }},
    {"MUCNUOC", [](const CurrentCodeInputs& c) { return OptionalText(c.groundwaterDepthM); },
     [](const std::string& t, CurrentCodeInputs& c) {
         return ReadOptionalCodeNumber(t, CodeNumber::GroundwaterDepth, c.groundwaterDepthM);
     }},
    {"GAMMAW", [](const CurrentCodeInputs& c) { return FormatGeneral(c.waterUnitWeight); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadCodeNumber(t, CodeNumber::WaterUnitWeight, c.waterUnitWeight); }},
    {"GOC", [](const CurrentCodeInputs& c) -> std::string { return CornerLimitText(c.cornerLimit); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadChoice(t, 2, CornerLimitText, c.cornerLimit); }},
    {"CHOCTHUNG", [](const CurrentCodeInputs& c) -> std::string { return PunchingMomentsText(c.punchingMoments); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadChoice(t, 2, PunchingMomentsText, c.punchingMoments); }},
    {"MUMIN", [](const CurrentCodeInputs& c) -> std::string { return MinSteelRatioText(c.minSteelRatio); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadChoice(t, 2, MinSteelRatioText, c.minSteelRatio); }},
    {"TACHDAY", [](const CurrentCodeInputs& c) -> std::string { return c.acceptPartialContact ? "1" : "0"; },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadFlag(t, c.acceptPartialContact); }},
    {"TYSOAPLUC", [](const CurrentCodeInputs& c) -> std::string { return c.minPressureRatio ? "1" : "0"; },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadFlag(t, c.minPressureRatio); }},
    {"HESOABD", [](const CurrentCodeInputs& c) -> std::string { return BearingCoefficientsText(c.coefficients); },
     [](const std::string& t, CurrentCodeInputs& c) { return ReadChoice(t, 2, BearingCoefficientsText, c.coefficients); }},
};

// Stores one "KEY=value" line of the current-code section; false for an
// unknown key or a value that does not read.
bool ReadCodeLine(std::string_view line, CurrentCodeInputs& c) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    const std::string upper = UpperAscii(Trim(line.substr(0, eq)));
    for (const CodeKey& k : kCodeKeys) {
        if (upper == k.key) {
            // The value is trimmed here for all readers, so "M1 = 1" and "M1=1" read alike, and a
            // value of blanks only reaches them as empty. A refusal by the reader is passed on as
            // false, just like an unknown key.
            return k.read(Trim(line.substr(eq + 1)), c);
        }
    }
    return false;
}

// Expects text already trimmed. The size test comes first because front() and back() need at least
// one character; "[]" passes as a header.
bool IsSectionHeader(std::string_view trimmed) {
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

// The result points into the static table, so it stays usable; null means the key is unknown.
const TitleKey* FindTitleKey(std::string_view key) {
    const std::string upper = UpperAscii(Trim(key));
    const auto* found = std::find_if(std::begin(kTitleKeys), std::end(kTitleKeys),
                                     [&](const TitleKey& k) { return upper == k.key; });
    return found == std::end(kTitleKeys) ? nullptr : found;
}

// The kept group under `header`, made at the end when there is none yet.
KeptFileLines& GroupOf(std::vector<KeptFileLines>& kept, const std::string& header) {
    // The reference returned is good only until `kept` next grows, so callers add their line at
    // once and do not hold on to it.
    for (auto& group : kept) {
        if (group.header == header) {
            return group;
        }
    }
    return kept.emplace_back(KeptFileLines{header, {}});
}

}  // namespace

// Has to stand after kCodeKeys, whose pointers it copies. The entries are listed by index, so a
// raised count without a new entry here would leave a null key at the end.
const char* const kCurrentCodeKeys[kCurrentCodeKeyCount] = {
    kCodeKeys[0].key,  kCodeKeys[1].key,  kCodeKeys[2].key,  kCodeKeys[3].key,  kCodeKeys[4].key,  kCodeKeys[5].key,
    kCodeKeys[6].key,  kCodeKeys[7].key,  kCodeKeys[8].key,  kCodeKeys[9].key,  kCodeKeys[10].key, kCodeKeys[11].key,
    kCodeKeys[12].key, kCodeKeys[13].key, kCodeKeys[14].key, kCodeKeys[15].key, kCodeKeys[16].key,
};

std::string OneLineValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inControlRun = false;
    for (const char c : text) {
        // The cast matters where char is signed: the bytes of UTF-8 letters would be negative
        // there, pass as below 32 and be turned into blanks.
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
    // Trimmed last, so blanks made from control characters at the ends go as well. Ordinary blanks
    // inside are not merged: "a", blank, LF, blank, "b" keeps three blanks between the letters.
    return std::string(TrimSpaces(out));
}

std::string EscapeValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            // The backslash itself has to be escaped, or a typed backslash followed by "n" would
            // come back as a line break.
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 32) {
                    // Room for the backslash, the "x", two digits and the closing NUL; character
                    // 31 gives "\x1F".
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += hex;
                } else {
                    out.push_back(c);
                }
        }
    }
    return out;
}

std::string UnescapeValue(std::string_view value) {
    const auto hexDigit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        // A backslash at the very end has nothing to escape and stands for itself.
        if (c != '\\' || i + 1 == value.size()) {
            out.push_back(c);
            continue;
        }
        // Each known escape moves i past its letter; the loop's own step passes the backslash.
        switch (next) {
            case '\\': out.push_back('\\'); ++i; break;
            case 'n': out.push_back('\n'); ++i; break;
            case 'r': out.push_back('\r'); ++i; break;
            case 't': out.push_back('\t'); ++i; break;
            case 'x':
                // Both digits must lie inside the value before they are looked at. For "\x1F" at i
                // = 0 the size is 4, so 3 < 4 holds and the result is 1 * 16 + 15 = 31.
                if (i + 3 < value.size() && hexDigit(value[i + 2]) >= 0 && hexDigit(value[i + 3]) >= 0) {
                    out.push_back(static_cast<char>(hexDigit(value[i + 2]) * 16 + hexDigit(value[i + 3])));
                    i += 3;
                    break;
                }
                // Only the backslash is copied; the "x" and what follows are handled by the next
                // turns as plain characters, so an incomplete escape stays as typed.
                out.push_back(c);
                break;
            default: out.push_back(c); break;
        }
    }
    return out;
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
                 std::optional<StoredDrawingChoices>& choices, CurrentCodeInputs& codes,
                 std::vector<KeptFileLines>& kept) {
    // Everything is reset before the first line is read, so nothing of a previously loaded file
    // remains when a section is absent or `first` lies at the end.
    title = TitleInfo{};
    choices.reset();
    codes = DefaultCurrentCodeInputs();
    kept.clear();
    // Where the lines being read go: the title section, or a kept group
    // (by index: the vector grows). Lines before any header form a group
    // without one.
    bool inTitle = false;
    bool inDrawing = false;
    bool inCodes = false;
    // An index equal to kept.size() means that no group is open yet.
    std::size_t group = kept.size();
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) {
            continue;  // blank lines carry nothing
        }
        // Any bracketed line ends the current section, whichever section that is. A known header
        // met a second time resumes its section, with later values replacing earlier ones.
        if (IsSectionHeader(trimmed)) {
            inTitle = trimmed == kTitleSectionHeader;
            inDrawing = trimmed == kDrawingSectionHeader;
            inCodes = trimmed == kCurrentCodeSectionHeader;
            // The header alone makes the choices present, even with no lines under it. The test
            // for existing choices keeps a repeated header from wiping what was read under the
            // first one.
            if (inDrawing && !choices) {
                choices.emplace();
            }
            if (!inTitle && !inDrawing && !inCodes) {
                // Every unknown section is kept on its own, even under a
                // header seen before.
                kept.push_back({line, {}});
                // Lines in a known section leave the loop body before they get to this index, and
                // the way out of such a section is another header, so the index cannot be used
                // stale.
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
                // Kept as the full, untrimmed line under the title header, so that TrailerLines
                // can put it back into this section.
                GroupOf(kept, kTitleSectionHeader).lines.push_back(line);
            }
            continue;
        }
        if (inDrawing) {
            // As in the title section, a key given twice: the later counts.
            if (!ReadDrawingLine(line, *choices)) {
                // Dereferencing `choices` is valid here because inDrawing becomes true only at the
                // header that also creates them.
                GroupOf(kept, kDrawingSectionHeader).lines.push_back(line);
            }
            continue;
        }
        if (inCodes) {
            // A key given twice: the later one that reads counts.
            if (!ReadCodeLine(line, codes)) {
                // A known key with a refused value ends up here too, so a mistyped number is not
                // lost on saving.
                GroupOf(kept, kCurrentCodeSectionHeader).lines.push_back(line);
            }
            continue;
        }
        // True only for the first line that stands before any header: every unknown header opens a
        // group, and known sections do not get this far. The empty header name marks this group
        // for the writer.
        if (group == kept.size()) {
            kept.push_back({std::string(), {}});
            group = kept.size() - 1;
        }
        kept[group].lines.push_back(line);
    }
}

std::vector<std::string> TrailerLines(const TitleInfo& title, const std::optional<StoredDrawingChoices>& choices,
                                      const CurrentCodeInputs& codes, const std::vector<KeptFileLines>& kept) {
    std::vector<std::string> out;
    // Finding the first match is enough for the known headers and the empty one, since reading
    // makes at most one group for each of them.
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
    // Kept lines alone also bring the section out, since they need their header to be read back
    // into the same place. Once it is written, all its keys appear, the empty ones as "KEY=".
    if (title != TitleInfo{} || titleKept != nullptr) {
        out.emplace_back(kTitleSectionHeader);
        for (const auto& key : kTitleKeys) {
            out.push_back(std::string(key.key) + "=" + OneLineValue(title.*key.field));
        }
        if (titleKept != nullptr) {
            out.insert(out.end(), titleKept->lines.begin(), titleKept->lines.end());
        }
    }
    const KeptFileLines* drawingKept = keptUnder(kDrawingSectionHeader);
    // Choices that are present are written even when they equal the defaults, so being present
    // survives saving and loading. With kept lines only, the defaults are written, and the next
    // load then finds choices present.
    if (choices || drawingKept != nullptr) {
        out.emplace_back(kDrawingSectionHeader);
        const std::vector<std::string> lines = DrawingLines(choices.value_or(StoredDrawingChoices{}));
        out.insert(out.end(), lines.begin(), lines.end());
        if (drawingKept != nullptr) {
            out.insert(out.end(), drawingKept->lines.begin(), drawingKept->lines.end());
        }
    }
    // Only inputs that differ from the defaults are written: a file whose
    // current-code inputs were never changed stays as it was.
    const KeptFileLines* codesKept = keptUnder(kCurrentCodeSectionHeader);
    if (codes != DefaultCurrentCodeInputs() || codesKept != nullptr) {
        out.emplace_back(kCurrentCodeSectionHeader);
        for (const CodeKey& k : kCodeKeys) {
            out.push_back(std::string(k.key) + "=" + k.write(codes));
        }
        // Kept lines follow the known keys. After a refused "M1=abc" the section holds M1 with its
        // current value and then "M1=abc"; the next load takes the first, refuses the second again
        // and keeps it, so repeated saving does not change the result.
        if (codesKept != nullptr) {
            out.insert(out.end(), codesKept->lines.begin(), codesKept->lines.end());
        }
    }
    // Unknown sections keep their order among themselves but move behind the known ones, wherever
    // they stood in the file. Groups already written above are skipped, or their lines would
    // appear twice.
    for (const auto& group : kept) {
        if (group.header.empty() || group.header == kTitleSectionHeader || group.header == kDrawingSectionHeader ||
            group.header == kCurrentCodeSectionHeader) {
            continue;
        }
        out.push_back(group.header);
        out.insert(out.end(), group.lines.begin(), group.lines.end());
    }
    return out;
}

}  // namespace fundo
