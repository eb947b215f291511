#include "model/data_file.h"

#include <cmath>
#include <vector>

#include "model/data_file_trailer.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

const char* kTitle = "Chương trình tính toán móng đơn Fundo - Kora - Veldra";

// Plain decimal text. ReadCode compares against exactly this form, so "2" matches code 2 but "02"
// does not.
std::string CodeText(int value) { return std::to_string(value); }

// An option is written as its code.
template <typename Option>
std::string CodeText(Option option) {
    return CodeText(CodeOf(option));
}

// A run of "KEY=text" lines holding input texts of one part of the problem,
// in file order. The writer writes the keys; the reader goes by position
// and takes the text after "=" whatever the key.
template <typename Part>
struct TextField {
    // Includes the "=", so WriteFields only has to append the text.
    const char* key;
    std::string Part::*text;
};

// Row order is file order in these tables. Since keys are not compared on reading, swapping two
// rows would load existing files with the values exchanged and no error.
constexpr TextField<ColumnSection> kRectangularColumnFields[] = {{"AC=", &ColumnSection::BXC},
                                                                 {"BC=", &ColumnSection::AYC}};
constexpr TextField<FootingGeometry> kCheckSizeFields[] = {
    {"AM=", &FootingGeometry::BXM}, {"BM=", &FootingGeometry::AYM}, {"HM=", &FootingGeometry::HZM}};
constexpr TextField<FootingGeometry> kOffsetFields[] = {{"XLECH=", &FootingGeometry::offsetX},
                                                        {"YLECH=", &FootingGeometry::offsetY}};
constexpr TextField<ColumnLoads> kLoadFields[] = {{"NZ=", &ColumnLoads::Nz},
                                                  {"QX=", &ColumnLoads::Qx},
                                                  {"QY=", &ColumnLoads::Qy},
                                                  {"MX=", &ColumnLoads::Mx},
                                                  {"MY=", &ColumnLoads::My}};
// The optional [RTC] and [PU] lines follow this run and are handled separately, because they exist
// only for user-given values.
constexpr TextField<CalcParameters> kParameterFields[] = {{"RNBT=", &CalcParameters::Rn},
                                                          {"RKBT=", &CalcParameters::Rk},
                                                          {"RA=", &CalcParameters::Ra},
                                                          {"HSAT=", &CalcParameters::safetyFactor},
                                                          {"GMTB=", &CalcParameters::meanUnitWeight},
                                                          {"BEDAY=", &CalcParameters::sliceThickness},
                                                          {"[DOLUN]=", &CalcParameters::allowableSettlement}};

// Flags written as "KEY=0" or "KEY=1"; any other value leaves the flag.
struct FlagField {
    const char* key;
    bool ProblemOptions::*flag;
};
constexpr FlagField kFlagFields[] = {{"STEP=", &ProblemOptions::stepMode}, {"REP=", &ProblemOptions::reportFlag}};

// Walks the lines; past the end every line reads as empty.
class LineReader {
public:
    explicit LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    std::string Next() { return pos_ < lines_.size() ? lines_[pos_++] : std::string(); }
    void Skip(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Next();
        }
    }
    std::size_t Remaining() const { return pos_ < lines_.size() ? lines_.size() - pos_ : 0; }
    std::size_t Position() const { return pos_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::size_t pos_ = 0;
};

// The text after the first "=" (the whole line without one), trimmed.
std::string ValueAfterEquals(const std::string& line) {
    // Only the first "=" splits: "H=a=b" gives "a=b". The result is a string of its own, so
    // NextValue may pass a temporary line.
    const std::size_t eq = line.find('=');
    return Trim(eq == std::string::npos ? std::string_view(line) : std::string_view(line).substr(eq + 1));
}

// Sets an option from its value when the value is one of the codes 0 to
// `last`; any other value leaves the option as it is.
template <typename Option>
void ReadCode(const std::string& value, Option last, Option& field) {
    // Relies on the codes running from 0 to `last` without gaps, and on the cast being the inverse
    // of CodeOf. With a last code of 2, "0", "1" and "2" are taken while "3", "-1" and an empty
    // text change nothing.
    for (int c = 0; c <= CodeOf(last); ++c) {
        if (value == CodeText(c)) {
            field = static_cast<Option>(c);
            return;
        }
    }
}

void ReadFlag(const std::string& value, bool& field) {
    if (value == "0") {
        field = false;
    } else if (value == "1") {
        field = true;
    }
}

// The value of the next line (see ValueAfterEquals).
std::string NextValue(LineReader& in) { return ValueAfterEquals(in.Next()); }

// N comes from the table, so a row added there is written and read without further changes, but
// files saved earlier lack that line.
template <typename Part, std::size_t N>
void WriteFields(std::vector<std::string>& out, const Part& part, const TextField<Part> (&fields)[N]) {
    for (const auto& field : fields) {
        out.push_back(field.key + part.*field.text);
    }
}

template <typename Part, std::size_t N>
void ReadFields(LineReader& in, Part& part, const TextField<Part> (&fields)[N]) {
    // Consumes exactly N lines, empty ones included, to keep the reader in step.
    for (const auto& field : fields) {
        part.*field.text = NextValue(in);
    }
}

// Every field the file carries, back to its default before the read.
void ClearFileFields(Problem& p) {
    p.options = ProblemOptions{};
    p.units = UnitSystem{};
    p.column = ColumnSection{};
    p.footing = FootingGeometry{};
    p.loads = ColumnLoads{};
    p.soilLayers.clear();
    p.params = CalcParameters{};
    p.title = TitleInfo{};
    p.drawingChoices.reset();
    p.currentCode = DefaultCurrentCodeInputs();
    p.keptFileLines.clear();
}

}  // namespace

std::string DataFileText(const Problem& p, const std::string& path) {
    std::vector<std::string> out;
    out.reserve(48 + p.soilLayers.size());
    const auto& o = p.options;
    out.emplace_back(kTitle);
    out.push_back(" Tệp dữ liệu của bài toán : " + path);
    out.emplace_back("Hệ thống");
    out.push_back("HDM=" + CodeText(o.footingShape));
    // No form selected is written as the monolithic one.
    const bool noForm = o.constructionForm == ConstructionForm::None;
    out.push_back("CTM=" + CodeText(noForm ? ConstructionForm::Monolithic : o.constructionForm));
    out.push_back("RTC=" + CodeText(o.rtcMethod));
    out.push_back("PU=" + CodeText(o.puMethod));
    out.push_back("LUN=" + CodeText(o.settlementMethod));
    for (const auto& field : kFlagFields) {
        out.push_back(std::string(field.key) + (o.*field.flag ? "1" : "0"));
    }
    out.emplace_back("Đơn vị sử dụng");
    out.push_back(CodeText(p.units.lengthUnit) + "," + CodeText(p.units.forceUnit));
    const bool check = o.problemKind == ProblemKind::Check;
    out.push_back(std::string("Kiểu=") + (check ? "KT" : "TK"));
    out.emplace_back("Kích thước tiết diện cột");
    if (o.footingShape == FootingShape::CircularColumn) {
        out.push_back("DC=" + p.column.DZC);
    } else {
        WriteFields(out, p.column, kRectangularColumnFields);
    }
    const auto& f = p.footing;
    if (check) {
        WriteFields(out, f, kCheckSizeFields);
        if (f.eccentricCheck) {
            out.emplace_back("LECH=1");
            WriteFields(out, f, kOffsetFields);
        } else {
            out.emplace_back("LECH=0");
        }
    } else {
        out.push_back("HSTL=" + f.aspectRatio);
        if (f.eccentricDesign) {
            out.emplace_back("LECH=1");
            // A side left unselected is written as -1, which reads back as none.
            out.push_back("PHUONGLECH=" + CodeText(f.offsetSide));
        } else {
            out.emplace_back("LECH=0");
        }
    }
    out.push_back("H=" + f.depth);
    WriteFields(out, p.loads, kLoadFields);
    out.emplace_back("Dữ liệu đất");
    out.push_back("SL=" + std::to_string(p.soilLayers.size()));
    for (const auto& layer : p.soilLayers) {
        out.push_back(ReplaceChar(layer, '\t', ','));
    }
    out.emplace_back("Các tham số tính toán");
    WriteFields(out, p.params, kParameterFields);
    if (o.rtcMethod == RtcMethod::UserValue) {
        out.push_back("[RTC]=" + p.params.userRtc);
    }
    if (o.puMethod == PuMethod::UserValue) {
        out.push_back("[PU]=" + p.params.userPu);
    }
    out.emplace_back(kEndMarker);
    const std::vector<std::string> trailer = TrailerLines(p.title, p.drawingChoices, p.currentCode, p.keptFileLines);
    out.insert(out.end(), trailer.begin(), trailer.end());
    return JoinLinesCrLf(out);
}

void WriteDataFile(const Problem& problem, const std::string& path) {
    WriteFileAtomically(path, DataFileText(problem, path));
}

ReadResult ReadDataFile(Problem& problem, const std::string& path, UserInterface& ui) {
    std::string content;
    // Only an oversized file becomes a format error. Other file errors pass to the caller, and in
    // both cases the problem is still untouched, as clearing starts in ReadDataText.
    try {
        content = ReadWholeFile(path);
    } catch (const FileTooLargeError&) {
        // No data file is that large: it is not one of ours.
        ui.ShowNotice(kFormatErrorNotice);
        return ReadResult::FormatError;
    }
    return ReadDataText(problem, content, path, ui);
}

ReadResult ReadDataText(Problem& p, const std::string& content, const std::string& path, UserInterface& ui) {
    LineReader in(SplitLines(content));
    ui.SetProgressTitle("Chương trình Fundo - Tiến hành đọc tệp số liệu");
    ui.ShowProgress();
    ClearFileFields(p);

    auto formatError = [&]() {
        ui.ShowNotice(kFormatErrorNotice);
        return ReadResult::FormatError;
    };

    in.Skip(3);
    auto& o = p.options;
    ReadCode(NextValue(in), FootingShape::CircularColumn, o.footingShape);
    {
        // Codes 1-5 are known to the format but not offered: they select no
        // form. An unknown code leaves the default (monolithic).
        ConstructionForm form = o.constructionForm;
        ReadCode(NextValue(in), ConstructionForm::Plain100, form);
        o.constructionForm = form == ConstructionForm::Monolithic ? form : ConstructionForm::None;
    }
    ReadCode(NextValue(in), RtcMethod::UserValue, o.rtcMethod);
    ReadCode(NextValue(in), PuMethod::NotComputed, o.puMethod);
    ReadCode(NextValue(in), SettlementMethod::NotComputed, o.settlementMethod);
    for (const auto& field : kFlagFields) {
        ReadFlag(NextValue(in), o.*field.flag);
    }

    ui.SetProgress("Đang tiến hành đọc số liệu về móng", 25);
    p.currentDataFile = path;

    in.Skip();
    const std::string unitsLine = in.Next();
    if (!unitsLine.empty()) {
        auto digit02 = [](char c) { return c >= '0' && c <= '2'; };
        if (unitsLine.size() < 3 || !digit02(unitsLine[0]) || unitsLine[1] != ',' || !digit02(unitsLine[2])) {
            return formatError();
        }
        p.units.lengthUnit = static_cast<LengthUnit>(unitsLine[0] - '0');
        p.units.forceUnit = static_cast<ForceUnit>(unitsLine[2] - '0');
    }

    const std::string kind = ValueAfterEquals(UpperAscii(in.Next()));
    if (kind == "KT") {
        o.problemKind = ProblemKind::Check;
    } else {
        o.problemKind = ProblemKind::Design;
    }

    in.Skip();
    if (o.footingShape == FootingShape::CircularColumn) {
        p.column.DZC = NextValue(in);
    } else {
        ReadFields(in, p.column, kRectangularColumnFields);
    }

    auto& f = p.footing;
    if (o.problemKind == ProblemKind::Check) {
        ReadFields(in, f, kCheckSizeFields);
        const std::string lech = NextValue(in);
        if (lech == "1") {
            f.eccentricCheck = true;
            ReadFields(in, f, kOffsetFields);
        } else if (lech == "0") {
            f.eccentricCheck = false;
        } else {
            return formatError();
        }
    } else {
        f.aspectRatio = NextValue(in);
        const std::string lech = ValueAfterEquals(UpperAscii(in.Next()));
        if (lech == "1") {
            f.eccentricDesign = true;
            const std::string side = NextValue(in);
            f.offsetSide = OffsetSide::None;
            ReadCode(side, OffsetSide::Bottom, f.offsetSide);
        } else if (lech == "0") {
            f.eccentricDesign = false;
        } else {
            return formatError();
        }
    }

    f.depth = NextValue(in);
    ReadFields(in, p.loads, kLoadFields);

    ui.SetProgress("Đang tiến hành đọc số liệu về đất", 50);
    in.Skip();
    const auto count = ParseNumber(NextValue(in));
    if (!count) {
        return formatError();
    }
    // A hostile count must not make us allocate or loop beyond the file.
    if (*count < 0 || !std::isfinite(*count) || *count > static_cast<double>(in.Remaining())) {
        return formatError();
    }
    const long long layers = nint(*count);
    if (layers > static_cast<long long>(in.Remaining())) {
        return formatError();
    }
    p.soilLayers.reserve(static_cast<std::size_t>(layers));
    for (long long i = 0; i < layers; ++i) {
        p.soilLayers.push_back(ReplaceChar(NextValue(in), ',', '\t'));
    }

    ui.SetProgress("Đang tiến hành đọc các tham số khác", 75);
    in.Skip();
    // The end marker is looked for from here on: a line the reader skips
    // or reads ahead of it ([RTC]= with method 0, a missing [RTC]= line, a
    // shorter parameter list) does not move it, and no soil layer text
    // before the header can pass for it.
    const std::size_t parametersStart = in.Position();
    auto& c = p.params;
    ReadFields(in, c, kParameterFields);
    if (o.rtcMethod == RtcMethod::UserValue) {
        c.userRtc = NextValue(in);
    }
    if (o.puMethod == PuMethod::UserValue) {
        c.userPu = NextValue(in);
    }

    // After the end marker: the sections this format leaves to the program.
    // A file without an end marker simply has none.
    const std::size_t end = FindEndMarker(in.Lines(), parametersStart);
    ReadTrailer(in.Lines(), end + 1, p.title, p.drawingChoices, p.currentCode, p.keptFileLines);

    p.problemModified = false;
    ui.SetProgress("Đã đọc xong số liệu", 100);
    return ReadResult::Loaded;
}

}  // namespace fundo
