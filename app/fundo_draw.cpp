// fundo-draw: the figures without the desktop. Loads and calculates a data
// file as fundo-calc does, then writes the stress diagram and the
// reinforcement sheet as their windows draw them, and/or their printed
// pages. Uses Qt's fonts and painters on the offscreen platform; no window
// is ever shown.
//
// The sheet's parameters go through the chooser form's own logic: it is
// shown once after the calculation, the options do what the user would do
// in it, and "Nhận" confirms. So the command line accepts and refuses
// exactly what the form does, with the form's notices. The form shows the
// choices the data file keeps for the calculated footing, as the window
// does after opening the file; the options override them.
#include <QGuiApplication>
#include <QByteArrayView>
#include <QDate>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/calc_tool.h"
#include "drawing/construction_sheet.h"
#include "drawing/converter_parameters.h"
#include "drawing/drawing_parameters.h"
#include "drawing/reinforcement_sheet.h"
#include "drawing/stress_diagram.h"
#include "engine/calculation.h"
#include "engine/report_current_codes.h"
#include "model/file_io.h"
#include "model/problem.h"
#include "model/scripted_ui.h"
#include "model/text.h"
#include "output/dossier.h"
#include "output/figure_files.h"
#include "output/program_fonts.h"
#include "output/project_dossier.h"
#include "output/qt_canvas.h"
#include "output/qt_error_text.h"
#include "project/project.h"
#include "project/project_run.h"
#ifdef FUNDO_HAVE_SHEETCONV
#include "sheetconv/construction_dxf.h"
#include "sheetconv/converter.h"
#endif

namespace {

const char* kTooFewPoints = "Số lớp phân tố phải lớn hơn 2 mới vẽ đựoc . Kết thúc vẽ";

// A PNG of the largest screen of today fits easily; beyond this the image
// alone would take more memory than a figure is worth.
constexpr int kMaxScreenSide = 8192;

// Notes are a few lines below the schedule; a file beyond this is no memo
// and would only fill the figure files with text off the sheet.
constexpr std::size_t kMaxNotesBytes = 64 * 1024;

// Diameter and spacing as typed into a manual pair of the form (mm).
struct BarEntry {
    std::string diameter, spacing;
};

struct Options {
    std::string answers, stress, stressPrint, sheet, sheetPrint, kqv, dxf, dossier, construction, dataFile;
    std::optional<fundo::PaperSize> paper;
    fundo::DxfOptions dxfOptions;
    bool dxfOptionsGiven = false;
    int screenWidth = 800;
    int screenHeight = 600;

    // The chooser form's entries; unset ones stay as the form shows them.
    int rowBXM = 0, rowAYM = 0;  // 1-based rows of the candidate lists, 0 none
    std::optional<BarEntry> barsBXM, barsAYM;
    std::optional<std::string> sizeBXM, sizeAYM, sizeHZM, stepHeight;
    std::optional<std::array<std::string, 4>> dowels;  // Edit1, Edit4, Edit2, Edit5
    std::string notesFile;
    bool acceptSmaller = false;

    bool SheetWanted() const {
        return !sheet.empty() || !sheetPrint.empty() || !kqv.empty() || !dxf.empty() || !construction.empty();
    }
    bool ChooserOptionsGiven() const {
        return rowBXM != 0 || rowAYM != 0 || barsBXM || barsAYM || sizeBXM || sizeAYM || sizeHZM || stepHeight ||
               dowels || !notesFile.empty() || acceptSmaller;
    }
};

bool ParseScreen(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) {
            return false;
        }
        height = std::stoi(text.substr(x + 1), &used);
        return used == text.size() - x - 1 && width > 0 && height > 0 && width <= kMaxScreenSide &&
               height <= kMaxScreenSide;
    } catch (const std::exception&) {
        return false;
    }
}

// "D/S": the two texts go to the form as typed; the form judges them.
std::optional<BarEntry> ParseBars(const std::string& text) {
    const std::vector<std::string> parts = fundo::Split(text, '/');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    return BarEntry{parts[0], parts[1]};
}

std::optional<std::array<std::string, 4>> ParseDowels(const std::string& text) {
    const std::vector<std::string> parts = fundo::Split(text, '/');
    if (parts.size() != 4) {
        return std::nullopt;
    }
    return std::array<std::string, 4>{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<int> ParseRow(const std::string& text) {
    const auto row = fundo::ParseInteger(fundo::Trim(text));
    if (!row || *row < 1) {
        return std::nullopt;
    }
    return *row;
}

// An option of fundo-draw: what it does, and where the usage shows it. A
// table of our own, not QCommandLineParser: that one would also take
// "--scale=25" and clustered short options, lay out a help of its own,
// answer in its own words, let an option be given twice, and end the
// process inside its --help.
struct DrawOption {
    fundo::ToolOption option;
    // The line of the usage's head that lists it; 0 for a sheet option,
    // which has lines of its own below with `description` ("\n" starts a
    // further line).
    int headLine = 0;
    const char* description = nullptr;
};

constexpr int kUsageHeadLines = 5;

// Every option, setting its part of `o`, in the order the usage lists them.
std::vector<DrawOption> DrawOptions(Options& o) {
    using fundo::ChoiceListing;
    auto text = [](std::string& field) {
        return [&field](const std::string& v) {
            field = v;
            return true;
        };
    };
    // An entry of the chooser form, typed as the user would.
    auto entry = [](std::optional<std::string>& field) {
        return [&field](const std::string& v) {
            field = v;
            return true;
        };
    };
    auto row = [](int& field) {
        return [&field](const std::string& v) {
            const auto parsed = ParseRow(v);
            field = parsed.value_or(0);
            return parsed.has_value();
        };
    };
    auto bars = [](std::optional<BarEntry>& field) {
        return [&field](const std::string& v) {
            field = ParseBars(v);
            return field.has_value();
        };
    };
    const std::string rowForm = "số thứ tự dòng, từ 1";
    const std::string barsForm = "ĐƯỜNGKÍNH/KHOẢNGCÁCH, mm, ví dụ 16/200";
    return {
        {{"--answers", "TỆP", text(o.answers)}, 1},
        {{"--screen", "RỘNGxCAO", [&o](const std::string& v) { return ParseScreen(v, o.screenWidth, o.screenHeight); },
          "RỘNGxCAO, mỗi chiều từ 1 đến 8192 điểm ảnh"},
         1},
        {{"--stress", "RA.(WMF|EMF|svg|pdf|png)", text(o.stress)}, 2},
        {{"--stress-print", "RA.pdf", text(o.stressPrint)}, 2},
        {{"--sheet", "RA.(WMF|EMF|svg|pdf|png)", text(o.sheet)}, 3},
        {{"--sheet-print", "RA.pdf", text(o.sheetPrint)}, 3},
        {{"--kqv", "RA.kqv", text(o.kqv)}, 4},
        {{"--dxf", "RA.dxf", text(o.dxf)}, 4},
        {{"--dossier", "RA.(pdf|odt)", text(o.dossier)}, 5},
        {{"--construction", "RA.(pdf|dxf)", text(o.construction)}, 5},
        {{"--paper", "A3|A4|A2",
          [&o](const std::string& v) {
              o.paper = fundo::PaperNamed(v);
              return o.paper.has_value();
          },
          "A3, A4 hoặc A2"},
         5},
        // The choices of the DXF dialog's two lists.
        {{"--scale", fundo::DxfScaleChoices(ChoiceListing::Usage),
          [&o](const std::string& v) {
              const auto scale = fundo::DxfScaleTyped(v);
              o.dxfOptions.scale = scale.value_or(o.dxfOptions.scale);
              o.dxfOptionsGiven = true;
              return scale.has_value();
          },
          fundo::DxfScaleChoices(ChoiceListing::Message)},
         4},
        {{"--text-height", fundo::DxfTextHeightChoices(ChoiceListing::Usage),
          [&o](const std::string& v) {
              const auto height = fundo::DxfTextHeightTyped(v);
              o.dxfOptions.textHeight = height.value_or(o.dxfOptions.textHeight);
              o.dxfOptionsGiven = true;
              return height.has_value();
          },
          fundo::DxfTextHeightChoices(ChoiceListing::Message)},
         4},
        {{"--row-bxm", "N", row(o.rowBXM), rowForm}, 0, "chọn dòng N (từ 1) của danh sách thép theo phương BXM"},
        {{"--row-aym", "N", row(o.rowAYM), rowForm},
         0,
         "chọn dòng N (từ 1) của danh sách thép theo phương AYM\n(mặc định: thép đã lưu trong tệp số liệu cho móng này,\n"
         "nếu không có thì dòng đầu tiên đủ diện tích thép)"},
        {{"--bars-bxm", "D/S", bars(o.barsBXM), barsForm},
         0,
         "tự chọn thép theo phương BXM: đường kính D mm, khoảng cách S mm"},
        {{"--bars-aym", "D/S", bars(o.barsAYM), barsForm},
         0,
         "tự chọn thép theo phương AYM: đường kính D mm, khoảng cách S mm"},
        {{"--size-bxm", "V", entry(o.sizeBXM)}, 0, "kích thước móng BXM (ô \"BXM =\")"},
        {{"--size-aym", "V", entry(o.sizeAYM)}, 0, "kích thước móng AYM (ô \"AYM =\")"},
        {{"--size-hzm", "V", entry(o.sizeHZM)}, 0, "chiều cao móng HZM (ô \"HZM =\")"},
        {{"--step-height", "V", entry(o.stepHeight)}, 0, "chiều cao giật bậc H1M (ô \"H1M =\")"},
        {{"--dowels", "D/N/DD/KC",
          [&o](const std::string& v) {
              o.dowels = ParseDowels(v);
              return o.dowels.has_value();
          },
          "ĐƯỜNGKÍNH/SỐTHANH/ĐƯỜNGKÍNHĐAI/KHOẢNGCÁCHĐAI, mm, ví dụ 20/8/8/200"},
         0,
         "thép chờ chân cột: đường kính, số thanh (ít nhất 4),\nđường kính thép đai, khoảng cách đai (mm)"},
        {{"--notes", "TỆP", text(o.notesFile)},
         0,
         "các ghi chú trong bản vẽ, mỗi dòng một ghi chú (UTF-8, tối đa 64 KiB)"},
        {{"--accept-smaller", "",
          [&o](const std::string&) {
              o.acceptSmaller = true;
              return true;
          }},
         0,
         "trả lời \"có\" khi kích thước móng hoặc diện tích thép\nnhỏ hơn trong tính toán (mặc định: \"không\")"},
    };
}

// Characters, not bytes, of a UTF-8 text: the usage's columns.
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Usage() {
    Options unused;
    const std::vector<DrawOption> options = DrawOptions(unused);
    const std::string head = "Cách dùng: fundo-draw ";
    const std::string indent(Width(head), ' ');
    std::string s;
    for (int line = 1; line <= kUsageHeadLines; ++line) {
        s += line == 1 ? head : indent;
        const char* gap = "";
        for (const DrawOption& d : options) {
            if (d.headLine == line) {
                s += gap + std::string("[") + d.option.name + " " + d.option.value + "]";
                gap = " ";
            }
        }
        s += "\n";
    }
    s += indent + "[THAM SỐ BẢN VẼ THÉP...] [--] TỆP.FDO\n";
    s += "Hoặc: fundo-draw --project-dossier TỆPCÔNGTRÌNH RA.(pdf|odt)\n";
    s += "Tham số bản vẽ thép (như khi điền bảng chọn thông số rồi bấm \"Nhận\"):\n";
    // The descriptions start in one column.
    constexpr std::size_t kNameColumn = 2;
    constexpr std::size_t kDescriptionColumn = 23;
    for (const DrawOption& d : options) {
        if (d.headLine != 0) {
            continue;
        }
        const std::string left = std::string(kNameColumn, ' ') + d.option.name +
                                 (d.option.value.empty() ? "" : " " + d.option.value);
        const std::vector<std::string> lines = fundo::Split(d.description, '\n');
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string start = i == 0 ? left : std::string();
            s += start + std::string(kDescriptionColumn - std::min(Width(start), kDescriptionColumn - 1), ' ') +
                 lines[i] + "\n";
        }
    }
    return s;
}

enum class Parsed { Run, Help, Refused };

bool HasExtension(const std::string& path, const char* ext) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return false;
    }
    std::string e = path.substr(dot + 1);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e == ext;
}

bool ConstructionFormatKnown(const std::string& path) {
    return HasExtension(path, "pdf") || HasExtension(path, "dxf");
}

// Whether the arguments are usable (the reason on `err` when they are
// not), or ask for the usage.
Parsed ParseArguments(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    const std::vector<DrawOption> options = DrawOptions(o);
    bool optionsEnded = false;
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            if (!o.dataFile.empty()) {
                err << "Chỉ được nêu một tệp số liệu: " << a << "\n";
                return Parsed::Refused;
            }
            o.dataFile = a;
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            return Parsed::Help;
        }
        if (!fundo::FirstUse(given, a, err)) {
            return Parsed::Refused;
        }
        const auto d = std::find_if(options.begin(), options.end(),
                                    [&a](const DrawOption& option) { return a == option.option.name; });
        if (d == options.end()) {
            err << "Tham số không hợp lệ: " << a << "\n";
            return Parsed::Refused;
        }
        std::string value;
        if (!d->option.value.empty()) {
            if (i + 1 >= args.size()) {
                err << "Thiếu giá trị sau " << a << "\n";
                return Parsed::Refused;
            }
            value = args[++i];
        }
        if (!d->option.set(value)) {
            err << "Giá trị không hợp lệ của " << a << ": \"" << value << "\" (" << d->option.expected << ")\n";
            return Parsed::Refused;
        }
    }
    if (o.dataFile.empty()) {
        err << "Chưa nêu tệp số liệu\n";
        return Parsed::Refused;
    }
    if (o.stress.empty() && o.stressPrint.empty() && !o.SheetWanted() && o.dossier.empty()) {
        err << "Chưa nêu tệp kết quả (--stress, --stress-print, --sheet, --sheet-print, --kqv, --dxf, --dossier hoặc "
               "--construction)\n";
        return Parsed::Refused;
    }
    if ((o.rowBXM != 0 && o.barsBXM) || (o.rowAYM != 0 && o.barsAYM)) {
        err << "Một phương chỉ chọn được theo danh sách (--row-...) hoặc tự chọn (--bars-...), không cả hai\n";
        return Parsed::Refused;
    }
    if (!o.SheetWanted() && o.dossier.empty() && o.ChooserOptionsGiven()) {
        err << "Các tham số bản vẽ thép chỉ dùng cùng --sheet, --sheet-print, --kqv, --dxf, --dossier hoặc "
               "--construction\n";
        return Parsed::Refused;
    }
    if (o.dxfOptionsGiven && o.kqv.empty() && o.dxf.empty()) {
        err << "--scale và --text-height chỉ dùng cùng --kqv hoặc --dxf\n";
        return Parsed::Refused;
    }
    for (const std::string* out : {&o.stress, &o.stressPrint, &o.sheet, &o.sheetPrint}) {
        if (!out->empty() && fundo::FigureFormatOf(*out) == fundo::FigureFormat::Unknown) {
            err << "Kiểu tệp không được hỗ trợ: " << *out << "\n";
            return Parsed::Refused;
        }
    }
    for (const std::string* out : {&o.stressPrint, &o.sheetPrint}) {
        if (!out->empty() && fundo::FigureFormatOf(*out) != fundo::FigureFormat::Pdf) {
            err << "Trang in chỉ ghi được ra tệp PDF: " << *out << "\n";
            return Parsed::Refused;
        }
    }
    if (o.paper && o.construction.empty()) {
        err << "--paper chỉ dùng cùng --construction\n";
        return Parsed::Refused;
    }
    if (!o.construction.empty() && !ConstructionFormatKnown(o.construction)) {
        err << "Bản vẽ thi công chỉ ghi được ra tệp PDF hoặc DXF: " << o.construction << "\n";
        return Parsed::Refused;
    }
    if (!o.dossier.empty() && fundo::DossierFormatOf(o.dossier) == fundo::DossierFormat::Unknown) {
        err << "Thuyết minh chỉ ghi được ra tệp PDF hoặc ODT: " << o.dossier << "\n";
        return Parsed::Refused;
    }
    return Parsed::Run;
}

// The memo's lines from a UTF-8 text file (a byte-order mark and CR LF
// accepted). False, with the reason on `err`, when it cannot be read.
bool ReadNotes(const std::string& path, std::string& notes, std::ostream& err) {
    std::string content;
    try {
        content = fundo::ReadWholeFile(path, kMaxNotesBytes);
    } catch (const fundo::FileTooLargeError&) {
        err << "Tệp ghi chú lớn hơn 64 KiB: " << path << "\n";
        return false;
    } catch (const fundo::FileError& e) {
        err << "Không đọc được tệp " << e.path() << ": " << e.reason() << "\n";
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works when its result is converted, so convert it.
    const QString decoded = utf8.decode(QByteArrayView(content.data(), static_cast<qsizetype>(content.size())));
    if (utf8.hasError()) {
        err << "Tệp ghi chú không phải văn bản UTF-8: " << path << "\n";
        return false;
    }
    const std::vector<std::string> lines = fundo::SplitLines(content);
    notes.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        notes += (i == 0 ? "" : "\n") + lines[i];
    }
    return true;
}

// The diameter and spacing that a description label shows, as the user
// would copy them into the manual edits; empty texts for an empty label.
BarEntry ReadDescription(const std::string& label) {
    static const std::string kHead = "Đường kính ";
    static const std::string kMiddle = " khoảng cách ";
    if (label.rfind(kHead, 0) != 0) {
        return {};
    }
    const std::size_t middle = label.find(kMiddle, kHead.size());
    if (middle == std::string::npos) {
        return {};
    }
    return {fundo::Trim(label.substr(kHead.size(), middle - kHead.size())),
            fundo::Trim(label.substr(middle + kMiddle.size()))};
}

// The form's questions answered as the options say, each printed with its
// answer: a smaller size kept or accepted shows in the output.
class ChooserAnswers : public fundo::ScriptedUserInterface {
public:
    ChooserAnswers(bool yes, std::ostream& err) : err_(err) {
        defaultYesNo = yes;
        onNotice = [this](const std::string& text) { err_ << text << "\n"; };
    }
    bool AskYesNo(const std::string& text) override {
        const bool answer = ScriptedUserInterface::AskYesNo(text);
        err_ << text << " : " << (answer ? "có" : "không") << "\n";
        return answer;
    }

private:
    std::ostream& err_;
};

// The 1-based row to select in a direction's list, 0 for none: the row its
// --row option names. A direction with neither --row nor --bars keeps the
// bars of the stored choices when the form shows them; otherwise it takes
// the first row whose steel the form accepts without the steel-area
// question, so that the defaults draw; when no row does, the first, whose
// question is then answered as for any row. Without both lists there is
// nothing to choose.
int RowToSelect(const fundo::Problem& p, fundo::BarSet set, int named, bool typed, bool stored) {
    const auto& list = set == fundo::BarSet::AlongBXM ? p.results.barProposalsBXM : p.results.barProposalsAYM;
    if (named != 0 || typed || stored || p.results.barProposalsBXM.empty() || p.results.barProposalsAYM.empty()) {
        return named;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (fundo::ProposalGivesEnoughSteel(p, set, static_cast<int>(i))) {
            return static_cast<int>(i) + 1;
        }
    }
    return 1;
}

// Shows the chooser form on the calculated problem, as the window shows it
// after opening the file and calculating: with the choices the file stores
// when they were confirmed for this footing. Does in it what the options
// say (each overrides its part of the stored choices) and confirms with
// "Nhận"; `dowels` is the form's dowel tick then. 0 when the form accepted
// it; 2 for an entry the form refused (its notice on `err`) or a row that
// the list does not hold; 1 when less steel than computed was refused.
int ChooseDrawingParameters(fundo::Problem& p, const Options& o, fundo::DrawingParameters& params, bool& dowels,
                            std::ostream& err) {
    fundo::ChooserForm form;
    const std::optional<fundo::ChooserShowing> stored = fundo::StoredShowing(p, fundo::CalculatedBasis(p));
    fundo::ShowChooser(p, form, stored);

    const struct {
        fundo::BarSet set;
        int row;
        const std::vector<std::string>& list;
        const char* name;
    } rows[] = {{fundo::BarSet::AlongBXM,
                 RowToSelect(p, fundo::BarSet::AlongBXM, o.rowBXM, o.barsBXM.has_value(), stored.has_value()),
                 p.results.barProposalsBXM, "BXM"},
                {fundo::BarSet::AlongAYM,
                 RowToSelect(p, fundo::BarSet::AlongAYM, o.rowAYM, o.barsAYM.has_value(), stored.has_value()),
                 p.results.barProposalsAYM, "AYM"}};
    for (const auto& r : rows) {
        if (r.row == 0) {
            continue;
        }
        if (static_cast<std::size_t>(r.row) > r.list.size()) {
            err << "Danh sách thép theo phương " << r.name << " có " << r.list.size() << " dòng, không có dòng "
                << r.row << "\n";
            return 2;
        }
        if (p.drawing.manualChoice) {
            // Stored manual bars: the row's bars are typed in for its
            // direction, as for --bars, and the other keeps its own.
            const double size = r.set == fundo::BarSet::AlongBXM ? p.work.BXM : p.work.AYM;
            const BarEntry e = ReadDescription(
                fundo::DescribeProposal(r.list[static_cast<std::size_t>(r.row - 1)], size, p.units.lengthToCm()));
            auto& d = p.drawing;
            (r.set == fundo::BarSet::AlongBXM ? d.manualDiameterBXM : d.manualDiameterAYM) = e.diameter;
            (r.set == fundo::BarSet::AlongBXM ? d.manualSpacingBXM : d.manualSpacingAYM) = e.spacing;
            fundo::ManualEditsChanged(p);
            continue;
        }
        fundo::SelectProposal(p, form, r.set, r.row - 1);
    }

    if (o.barsBXM || o.barsAYM) {
        // Manual entry needs both pairs: a direction not given keeps the
        // bars its list row describes, copied as the user would type them.
        const BarEntry bxm = o.barsBXM.value_or(ReadDescription(p.drawing.labelBXM));
        const BarEntry aym = o.barsAYM.value_or(ReadDescription(p.drawing.labelAYM));
        fundo::SetManualChoice(p, form, true);
        p.drawing.manualDiameterBXM = bxm.diameter;
        p.drawing.manualSpacingBXM = bxm.spacing;
        p.drawing.manualDiameterAYM = aym.diameter;
        p.drawing.manualSpacingAYM = aym.spacing;
        fundo::ManualEditsChanged(p);
    }

    fundo::DrawingTexts& d = p.drawing;
    for (auto [given, field] : {std::pair{&o.sizeBXM, &d.sizeBXM}, std::pair{&o.sizeAYM, &d.sizeAYM},
                                std::pair{&o.sizeHZM, &d.sizeHZM}, std::pair{&o.stepHeight, &d.stepHeight}}) {
        if (*given) {
            *field = **given;
        }
    }
    if (o.dowels) {
        form.dowels = true;
        form.dowelDiameter = (*o.dowels)[0];
        form.dowelCount = (*o.dowels)[1];
        form.dowelTieDiameter = (*o.dowels)[2];
        form.dowelTieSpacing = (*o.dowels)[3];
    }
    if (!o.notesFile.empty() && !ReadNotes(o.notesFile, p.drawing.notes, err)) {
        return 2;
    }

    dowels = form.dowels;
    ChooserAnswers ui(o.acceptSmaller, err);
    fundo::ConfirmChooser(p, form, params, ui);
    if (!ui.notices.empty()) {
        return 2;
    }
    // The "no" is the last line printed; the engineer picks another spacing.
    const auto& asked = ui.questions;
    const bool steelAsked = std::find(asked.begin(), asked.end(), fundo::kSmallerSteelQuestion) != asked.end();
    return steelAsked && !o.acceptSmaller ? 1 : 0;
}

// Every output must be a file a write may replace (a regular file or none
// yet; a symbolic link writes its target): a device node, a fifo or a folder
// is refused before the calculation, with the path and the reason. 0 when
// all are usable, otherwise 2. The writes refuse them too.
int CheckOutputPaths(const Options& o, std::ostream& err) {
    for (const std::string* out :
         {&o.stress, &o.stressPrint, &o.sheet, &o.sheetPrint, &o.kqv, &o.dxf, &o.dossier, &o.construction}) {
        if (out->empty()) {
            continue;
        }
        try {
            fundo::ReplaceableTarget(*out);
        } catch (const fundo::FileError& e) {
            err << "Không ghi được tệp " << e.path() << " : " << e.reason() << "\n";
            return 2;
        }
    }
    return 0;
}

// The DXF through the converter, from the parameter file given with --kqv or
// from one written to a temporary file beside the DXF.
int WriteDxf(const Options& o, const fundo::SheetInput& sheet) {
    std::string kqv = o.kqv;
    std::unique_ptr<QTemporaryFile> scratch;
    if (kqv.empty()) {
        scratch = std::make_unique<QTemporaryFile>(QString::fromStdString(o.dxf) + QStringLiteral(".XXXXXX.kqv"));
        if (!scratch->open()) {
            std::cerr << "Không ghi được tệp " << scratch->fileTemplate().toStdString() << " : "
                      << fundo::QtErrorReason(scratch->errorString()) << "\n";
            return 2;
        }
        const std::string text = fundo::ConverterParameterText(sheet, o.dxfOptions);
        if (scratch->write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
            !scratch->flush()) {
            std::cerr << "Không ghi được tệp " << scratch->fileName().toStdString() << " : "
                      << fundo::QtErrorReason(scratch->errorString()) << "\n";
            return 2;
        }
        kqv = scratch->fileName().toStdString();
    }
#ifdef FUNDO_HAVE_SHEETCONV
    std::ostringstream out;
    const int code = fundo::RunSheetConverter({kqv, o.dxf}, out, std::cerr);
    return code == 0 ? 0 : 2;
#else
    std::cerr << "Bản dựng này không có bộ chuyển DXF (thiếu dxflib)\n";
    return 2;
#endif
}

// The dossier of the run: the stress diagram when the settlement has one,
// the printed sheet and its schedule when bars were chosen. 0 or 2.
int WriteDossier(const Options& o, const fundo::Problem& calculated, const fundo::CalculationRecord& record,
                 const fundo::CurrentCodeRun* codes, const fundo::SheetInput* sheet,
                 const fundo::QtTextMetrics* givenMetrics) {
    fundo::SubstituteProgramFonts();
    const fundo::QtTextMetrics ownMetrics;
    const fundo::QtTextMetrics& metrics = givenMetrics ? *givenMetrics : ownMetrics;
    const std::optional<fundo::Picture> stress = fundo::DossierStressDiagram(calculated, record, metrics);
    std::optional<fundo::Picture> drawing;
    std::optional<fundo::DossierBars> bars;
    if (sheet && sheet->params.configChosen) {
        drawing = fundo::RecordReinforcementPrint(*sheet, fundo::kSheetA4Width, fundo::kSheetA4Height, metrics);
        bars.emplace(fundo::DossierBars{sheet->params, fundo::ScheduleRows(*sheet)});
    }
    const fundo::DossierInput in{calculated, record, stress ? &*stress : nullptr, drawing ? &*drawing : nullptr,
                                 bars ? &*bars : nullptr,
                                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString(), codes};
    try {
        fundo::WriteDossierFile(in, metrics, o.dossier);
    } catch (const fundo::FileError& e) {
        std::cerr << "Không ghi được tệp " << e.path() << " : " << e.reason() << "\n";
        return 2;
    }
    return 0;
}

// The construction sheet of the confirmed bars on the paper asked for.
// A PDF or, by its extension, a DXF (at the plan's scale). Throws FileError;
// 2 when the footing does not fit the paper or the build has no DXF writer.
int WriteConstruction(const Options& o, const fundo::Problem& problem, const fundo::SheetInput& sheet,
                      const fundo::QtTextMetrics& metrics) {
    fundo::ConstructionInput in;
    in.footing = fundo::ConstructionFootingOf(sheet);
    in.title = problem.title;
    in.notes = fundo::Split(problem.drawing.notes, '\n');
    in.paper = o.paper.value_or(fundo::PaperSize::A3);
    in.today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    try {
        const fundo::ConstructionSheet built = fundo::BuildConstructionSheet(in);
        if (HasExtension(o.construction, "dxf")) {
#ifdef FUNDO_HAVE_SHEETCONV
            fundo::WriteConstructionDxf(built, o.construction);
#else
            std::cerr << "Bản dựng này không có bộ chuyển DXF (thiếu dxflib)\n";
            return 2;
#endif
        } else {
            fundo::WriteFigureFile(fundo::RecordConstructionSheet(built, metrics), metrics, o.construction);
        }
    } catch (const fundo::SheetTooSmall& e) {
        std::cerr << e.message << "\n";
        return 2;
    }
    return 0;
}

// fundo-draw --project-dossier PROJECT OUT: the project run, then its
// dossier. 0 when written; 1 when written but a type could not be sized or
// a calculation of it stopped; 2 when the project cannot be read or run or
// the file cannot be written (nothing is written then).
int RunProjectDossier(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        std::cerr << "Cần đúng một tệp công trình và một tệp thuyết minh\n" << Usage();
        return 2;
    }
    const std::string& projectFile = args[1];
    const std::string& out = args[2];
    if (fundo::DossierFormatOf(out) == fundo::DossierFormat::Unknown) {
        std::cerr << "Thuyết minh chỉ ghi được ra tệp PDF hoặc ODT: " << out << "\n";
        return 2;
    }
    try {
        fundo::ReplaceableTarget(out);
    } catch (const fundo::FileError& e) {
        std::cerr << "Không ghi được tệp " << e.path() << " : " << e.reason() << "\n";
        return 2;
    }
    fundo::Project project;
    std::vector<std::string> notices;
    try {
        fundo::ReadProjectFile(projectFile, project, notices);
    } catch (const fundo::FileError& e) {
        std::cerr << "Không đọc được tệp " << e.path() << ": " << e.reason() << "\n";
        return 2;
    } catch (const fundo::ProjectError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    const fundo::ProjectResult result = fundo::RunProject(project);
    notices.insert(notices.end(), result.warnings.begin(), result.warnings.end());
    notices.insert(notices.end(), result.problems.begin(), result.problems.end());
    for (const auto& n : notices) {
        std::cerr << n << "\n";
    }
    if (!result.problems.empty()) {
        return 2;
    }
    fundo::SubstituteProgramFonts();
    const fundo::QtTextMetrics metrics;
    std::vector<std::string> warnings;
    try {
        fundo::WriteProjectDossier(project, result, metrics, out,
                                   QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString(), warnings);
    } catch (const fundo::FileError& e) {
        std::cerr << "Không ghi được tệp " << e.path() << " : " << e.reason() << "\n";
        return 2;
    } catch (const fundo::ProjectError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    for (const auto& w : warnings) {
        std::cerr << w << "\n";
    }
    const bool stopped = std::any_of(result.types.begin(), result.types.end(),
                                     [](const fundo::TypeResult& t) { return !t.sized || !t.failures.empty(); });
    return stopped ? 1 : 0;
}

int Run(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "--project-dossier") {
        return RunProjectDossier(args);
    }
    Options o;
    switch (ParseArguments(args, o, std::cerr)) {
        case Parsed::Help: std::cout << Usage(); return 0;
        case Parsed::Refused: std::cerr << Usage(); return 2;
        case Parsed::Run: break;
    }
    if (const int code = CheckOutputPaths(o, std::cerr); code != 0) {
        return code;
    }
    fundo::ScriptedUserInterface ui;
    ui.onNotice = [](const std::string& text) { std::cerr << text << "\n"; };
    fundo::Problem problem;
    if (!fundo::LoadAnswers(o.answers, ui, std::cerr) || !fundo::LoadProblem(o.dataFile, problem, ui, std::cerr)) {
        return 2;
    }
    fundo::CalculationRecord record;
    const bool ranToEnd = fundo::RunCalculation(problem, ui, &record);
    // The fifth report beside the four, as fundo-calc writes it.
    std::optional<fundo::CurrentCodeRun> codes;
    if (fundo::CurrentCodesCanRun(record)) {
        try {
            codes = fundo::WriteCurrentCodeReport(problem, record);
        } catch (const fundo::FileError& e) {
            std::cerr << "Không ghi được tệp kết quả " << e.path() << " : " << e.reason() << "\n";
            codes = fundo::RunCurrentCodes(problem, problem.currentCode);
        }
    }
    const fundo::CurrentCodeRun* codesRun = codes ? &*codes : nullptr;
    if (!ranToEnd) {
        // A stopped run's dossier says where and why, with what came before.
        return o.dossier.empty() ? 1 : std::max(1, WriteDossier(o, problem, record, codesRun, nullptr, nullptr));
    }
    const bool figuresWanted = !o.stress.empty() || !o.stressPrint.empty() || o.SheetWanted();
    if (problem.results.pointCount < 2 && figuresWanted) {
        ui.ShowNotice(kTooFewPoints);
        return 1;
    }
    // The stress diagram shows the calculation as it ended; the chooser may
    // change the working sizes for the sheet.
    const fundo::Problem calculated = problem;
    fundo::DrawingParameters params;
    bool dowels = false;
    // A dossier shows the bars the chooser would take, where there are bars.
    const bool barsToChoose = !problem.results.barProposalsBXM.empty() && !problem.results.barProposalsAYM.empty();
    if (o.SheetWanted() || (!o.dossier.empty() && barsToChoose)) {
        if (const int code = ChooseDrawingParameters(problem, o, params, dowels, std::cerr); code != 0) {
            return code;
        }
    }
    fundo::SubstituteProgramFonts();
    const fundo::QtTextMetrics metrics;
    const fundo::SheetInput sheet{problem, params, dowels};
    if (!o.dossier.empty()) {
        if (const int code = WriteDossier(o, calculated, record, codesRun, &sheet, &metrics); code != 0) {
            return code;
        }
    }
    try {
        if (!o.stress.empty()) {
            const fundo::StressLayout layout = fundo::StressLayoutFor(o.screenWidth, o.screenHeight);
            fundo::WriteFigureFile(fundo::RecordStressDiagram(calculated, layout, metrics), metrics, o.stress);
        }
        if (!o.stressPrint.empty()) {
            // A4 landscape at the printed page's 300 units per inch.
            fundo::PrintPictureToPdfFile(o.stressPrint,
                                         fundo::RecordStressPrint(calculated, fundo::kPrintA4Width,
                                                                  fundo::kPrintA4Height, fundo::kPrintPageDpi, metrics),
                                         metrics);
        }
        if (!o.sheet.empty()) {
            fundo::WriteFigureFile(fundo::RecordReinforcementSheet(sheet, o.screenWidth, o.screenHeight, metrics),
                                   metrics, o.sheet);
        }
        if (!o.sheetPrint.empty()) {
            fundo::PrintPictureToPdfFile(
                o.sheetPrint,
                fundo::RecordReinforcementPrint(sheet, fundo::kSheetA4Width, fundo::kSheetA4Height, metrics), metrics);
        }
        if (!o.kqv.empty()) {
            fundo::WriteFileAtomically(o.kqv, fundo::ConverterParameterText(sheet, o.dxfOptions));
        }
        if (!o.construction.empty()) {
            if (const int code = WriteConstruction(o, problem, sheet, metrics); code != 0) {
                return code;
            }
        }
    } catch (const fundo::FileError& e) {
        std::cerr << "Không ghi được tệp " << e.path() << " : " << e.reason() << "\n";
        return 2;
    }
    if (!o.dxf.empty()) {
        return WriteDxf(o, sheet);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fundo::UseUtf8Console();
    // Figures need fonts, not a display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    try {
        QGuiApplication app(argc, argv);
        std::vector<std::string> args;
        for (const QString& a : QGuiApplication::arguments().mid(1)) {
            args.push_back(a.toStdString());
        }
        return Run(args);
    } catch (const std::bad_alloc&) {
        std::fputs("Không đủ bộ nhớ để tiếp tục\n", stderr);
        return 2;
    }
}
