#include "model/data_file.h"

#include <cmath>
#include <vector>

#include "model/file_io.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

const char* kTitle = "Chương trình tính toán móng đơn Fundo - Kora - Veldra";

std::string Code(int value) { return std::to_string(value); }

// Walks the lines; past the end every line reads as empty.
class LineReader {
public:
    explicit LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    std::string Raw() { return pos_ < lines_.size() ? lines_[pos_++] : std::string(); }
    void Skip(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Raw();
        }
    }
    std::size_t Remaining() const { return pos_ < lines_.size() ? lines_.size() - pos_ : 0; }

private:
    std::vector<std::string> lines_;
    std::size_t pos_ = 0;
};

// The text after the first "=" (the whole line without one), trimmed.
std::string ValueOf(const std::string& line) {
    const std::size_t eq = line.find('=');
    return Trim(eq == std::string::npos ? std::string_view(line) : std::string_view(line).substr(eq + 1));
}

// Sets an option from its value when the value is one of its codes.
void ReadCode(const std::string& value, int codes, int& field) {
    for (int c = 0; c < codes; ++c) {
        if (value == Code(c)) {
            field = c;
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

// Every field the file carries, back to its default before the read.
void ClearFileFields(Problem& p) {
    p.options = ProblemOptions{};
    p.units = UnitSystem{};
    p.column = ColumnSection{};
    p.footing = FootingGeometry{};
    p.loads = ColumnLoads{};
    p.soilLayers.clear();
    p.params = CalcParameters{};
}

}  // namespace

std::string DataFileText(const Problem& p, const std::string& path) {
    std::vector<std::string> out;
    out.reserve(48 + p.soilLayers.size());
    const auto& o = p.options;
    out.emplace_back(kTitle);
    out.push_back(" Tệp dữ liệu của bài toán : " + path);
    out.emplace_back("Hệ thống");
    out.push_back("HDM=" + Code(o.footingShape));
    out.push_back("CTM=" + Code(o.constructionForm < 0 ? 0 : o.constructionForm));
    out.push_back("RTC=" + Code(o.rtcMethod));
    out.push_back("PU=" + Code(o.puMethod));
    out.push_back("LUN=" + Code(o.settlementMethod));
    out.push_back(o.stepMode ? "STEP=1" : "STEP=0");
    out.push_back(o.reportFlag ? "REP=1" : "REP=0");
    out.emplace_back("Đơn vị sử dụng");
    out.push_back(Code(p.units.lengthUnit) + "," + Code(p.units.forceUnit));
    const bool check = o.problemKind == ProblemKind::Check;
    out.push_back(std::string("Kiểu=") + (check ? "KT" : "TK"));
    out.emplace_back("Kích thước tiết diện cột");
    if (o.footingShape == 1) {
        out.push_back("DC=" + p.column.DZC);
    } else {
        out.push_back("AC=" + p.column.BXC);
        out.push_back("BC=" + p.column.AYC);
    }
    const auto& f = p.footing;
    if (check) {
        out.push_back("AM=" + f.BXM);
        out.push_back("BM=" + f.AYM);
        out.push_back("HM=" + f.HZM);
        if (f.eccentricCheck) {
            out.emplace_back("LECH=1");
            out.push_back("XLECH=" + f.offsetX);
            out.push_back("YLECH=" + f.offsetY);
        } else {
            out.emplace_back("LECH=0");
        }
    } else {
        out.push_back("HSTL=" + f.aspectRatio);
        if (f.eccentricDesign) {
            out.emplace_back("LECH=1");
            // A side left unselected is written as -1, which reads back as none.
            out.push_back("PHUONGLECH=" + Code(f.offsetSide));
        } else {
            out.emplace_back("LECH=0");
        }
    }
    out.push_back("H=" + f.depth);
    out.push_back("NZ=" + p.loads.Nz);
    out.push_back("QX=" + p.loads.Qx);
    out.push_back("QY=" + p.loads.Qy);
    out.push_back("MX=" + p.loads.Mx);
    out.push_back("MY=" + p.loads.My);
    out.emplace_back("Dữ liệu đất");
    out.push_back("SL=" + std::to_string(p.soilLayers.size()));
    for (const auto& layer : p.soilLayers) {
        out.push_back(ReplaceChar(layer, '\t', ','));
    }
    out.emplace_back("Các tham số tính toán");
    out.push_back("RNBT=" + p.params.Rn);
    out.push_back("RKBT=" + p.params.Rk);
    out.push_back("RA=" + p.params.Ra);
    out.push_back("HSAT=" + p.params.safetyFactor);
    out.push_back("GMTB=" + p.params.meanUnitWeight);
    out.push_back("BEDAY=" + p.params.sliceThickness);
    out.push_back("[DOLUN]=" + p.params.allowableSettlement);
    if (o.rtcMethod == 1) {
        out.push_back("[RTC]=" + p.params.userRtc);
    }
    if (o.puMethod == 1) {
        out.push_back("[PU]=" + p.params.userPu);
    }
    out.emplace_back("Kết thúc");
    return JoinLinesCrLf(out);
}

void WriteDataFile(const Problem& problem, const std::string& path) {
    WriteFileAtomically(path, DataFileText(problem, path));
}

ReadResult ReadDataFile(Problem& problem, const std::string& path, UserInterface& ui) {
    std::string content;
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
    ReadCode(ValueOf(in.Raw()), 2, o.footingShape);
    {
        const std::string ctm = ValueOf(in.Raw());
        int code = -2;
        ReadCode(ctm, 6, code);
        if (code == 0) {
            o.constructionForm = 0;
        } else if (code > 0) {
            o.constructionForm = -1;  // known to the format, not offered: no form selected
        }
    }
    ReadCode(ValueOf(in.Raw()), 2, o.rtcMethod);
    ReadCode(ValueOf(in.Raw()), 3, o.puMethod);
    ReadCode(ValueOf(in.Raw()), 2, o.settlementMethod);
    ReadFlag(ValueOf(in.Raw()), o.stepMode);
    ReadFlag(ValueOf(in.Raw()), o.reportFlag);

    ui.SetProgress("Đang tiến hành đọc số liệu về móng", 25);
    p.currentDataFile = path;

    in.Skip();
    const std::string unitsLine = in.Raw();
    if (!unitsLine.empty()) {
        auto digit02 = [](char c) { return c >= '0' && c <= '2'; };
        if (unitsLine.size() < 3 || !digit02(unitsLine[0]) || unitsLine[1] != ',' || !digit02(unitsLine[2])) {
            return formatError();
        }
        p.units.lengthUnit = unitsLine[0] - '0';
        p.units.forceUnit = unitsLine[2] - '0';
    }

    const std::string kind = ValueOf(UpperAscii(in.Raw()));
    if (kind == "KT") {
        o.problemKind = ProblemKind::Check;
    } else {
        o.problemKind = ProblemKind::Design;
    }

    in.Skip();
    if (o.footingShape == 1) {
        p.column.DZC = ValueOf(in.Raw());
    } else {
        p.column.BXC = ValueOf(in.Raw());
        p.column.AYC = ValueOf(in.Raw());
    }

    auto& f = p.footing;
    if (o.problemKind == ProblemKind::Check) {
        f.BXM = ValueOf(in.Raw());
        f.AYM = ValueOf(in.Raw());
        f.HZM = ValueOf(in.Raw());
        const std::string lech = ValueOf(in.Raw());
        if (lech == "1") {
            f.eccentricCheck = true;
            f.offsetX = ValueOf(in.Raw());
            f.offsetY = ValueOf(in.Raw());
        } else if (lech == "0") {
            f.eccentricCheck = false;
        } else {
            return formatError();
        }
    } else {
        f.aspectRatio = ValueOf(in.Raw());
        const std::string lech = ValueOf(UpperAscii(in.Raw()));
        if (lech == "1") {
            f.eccentricDesign = true;
            const std::string side = ValueOf(in.Raw());
            f.offsetSide = -1;
            ReadCode(side, 4, f.offsetSide);
        } else if (lech == "0") {
            f.eccentricDesign = false;
        } else {
            return formatError();
        }
    }

    f.depth = ValueOf(in.Raw());
    p.loads.Nz = ValueOf(in.Raw());
    p.loads.Qx = ValueOf(in.Raw());
    p.loads.Qy = ValueOf(in.Raw());
    p.loads.Mx = ValueOf(in.Raw());
    p.loads.My = ValueOf(in.Raw());

    ui.SetProgress("Đang tiến hành đọc số liệu về đất", 50);
    in.Skip();
    const auto count = ParseNumber(ValueOf(in.Raw()));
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
        p.soilLayers.push_back(ReplaceChar(ValueOf(in.Raw()), ',', '\t'));
    }

    ui.SetProgress("Đang tiến hành đọc các tham số khác", 75);
    in.Skip();
    auto& c = p.params;
    c.Rn = ValueOf(in.Raw());
    c.Rk = ValueOf(in.Raw());
    c.Ra = ValueOf(in.Raw());
    c.safetyFactor = ValueOf(in.Raw());
    c.meanUnitWeight = ValueOf(in.Raw());
    c.sliceThickness = ValueOf(in.Raw());
    c.allowableSettlement = ValueOf(in.Raw());
    if (o.rtcMethod == 1) {
        c.userRtc = ValueOf(in.Raw());
    }
    if (o.puMethod == 1) {
        c.userPu = ValueOf(in.Raw());
    }

    p.problemModified = false;
    ui.SetProgress("Đã đọc xong số liệu", 100);
    return ReadResult::Loaded;
}

}  // namespace fundo
