// The schedule of footings as an XLSX workbook (libxlsxwriter), or, in a
// build without it, a refusal that says so.
#include <string>

#include "model/file_io.h"
#include "project/project_schedule.h"

#ifdef FUNDO_HAVE_XLSXWRITER

#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fundo {

namespace {

// The temporary folder as libxlsxwriter can open it. It opens its files
// with the narrow functions, which on Windows take the ANSI code page: a
// user's folder with Vietnamese letters goes by its short name, all ASCII.
std::filesystem::path TemporaryFolder() {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) {
        return {};
    }
#ifdef _WIN32
    const std::wstring wide = dir.wstring();
    const DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (n > 0) {
        std::wstring shortName(n, L'\0');
        const DWORD written = GetShortPathNameW(wide.c_str(), shortName.data(), n);
        if (written > 0 && written < n) {
            shortName.resize(written);
            return std::filesystem::path(shortName);
        }
    }
#endif
    return dir;
}

// A fresh name in the temporary folder: libxlsxwriter writes the workbook
// there, then it is copied over the target atomically, so a failure half
// way never leaves a broken target.
std::filesystem::path TemporaryWorkbook(const std::filesystem::path& dir) {
    std::error_code ec;
    if (dir.empty()) {
        return {};
    }
    std::random_device device;
    std::mt19937_64 random(device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path p = dir / ("fundo-schedule-" + std::to_string(random() % 1000000000000ULL) + ".xlsx");
        if (!std::filesystem::exists(p, ec) && !ec) {
            return p;
        }
    }
    return {};
}

class Sheet {
public:
    explicit Sheet(lxw_worksheet* sheet) : sheet_(sheet) {}
    void Text(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format = nullptr) {
        worksheet_write_string(sheet_, row, col, text.c_str(), format);
    }
    // A value that is not a number is left blank.
    void Number(lxw_row_t row, lxw_col_t col, double value, lxw_format* format = nullptr) {
        if (std::isfinite(value)) {
            worksheet_write_number(sheet_, row, col, value, format);
        }
    }

private:
    lxw_worksheet* sheet_;
};

std::string Joined(const std::vector<std::string>& items, const char* between) {
    std::string s;
    for (const auto& i : items) {
        s += (s.empty() ? "" : between) + i;
    }
    return s;
}

std::string Bars(const TypeBars& b) {
    if (!b.given) {
        return "-";
    }
    return std::to_string(b.count) + " Ø" + b.diameterText + " a" + b.spacingText + (b.byHand ? " (chọn tay)" : "");
}

// Builds the workbook in `path`, its working files in `folder` (not the
// root of the drive, where Windows' tmpfile would put them and a user may
// not write); false when libxlsxwriter could not.
bool BuildWorkbook(const FootingSchedule& s, const std::string& path, std::string folder) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = folder.empty() ? nullptr : folder.data();
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr) {
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(book, "Thong ke mong");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* two = workbook_add_format(book);
    format_set_num_format(two, "0.00");
    lxw_format* three = workbook_add_format(book);
    format_set_num_format(three, "0.000");
    Sheet sheet(ws);
    sheet.Text(0, 0, kFootingScheduleTitle, bold);
    const std::string L = " (" + s.lengthUnit + ")";
    const std::vector<std::string> head = {"Kiểu móng", "Các cột", "Số lượng", "BXM" + L, "AYM" + L, "HZM" + L,
                                           "Chiều sâu" + L, "Thép theo BXM", "AsX yêu cầu (cm2)", "AsX chọn (cm2)",
                                           "Thép theo AYM", "AsY yêu cầu (cm2)", "AsY chọn (cm2)",
                                           "Kiểm tra quyết định", "Tỷ số", "Cột", "Tổ hợp", "Kết luận",
                                           "Bê tông 1 móng (m3)", "Thép 1 móng (kg)", "Bê tông tổng (m3)",
                                           "Thép tổng (kg)"};
    for (std::size_t c = 0; c < head.size(); ++c) {
        sheet.Text(2, static_cast<lxw_col_t>(c), head[c], bold);
    }
    lxw_row_t row = 3;
    for (const ScheduleRow& r : s.rows) {
        // One line per check; the type's own cells on its first line.
        const std::size_t lines = std::max<std::size_t>(1, r.checks.size());
        for (std::size_t k = 0; k < lines; ++k, ++row) {
            if (k < r.checks.size()) {
                const GoverningCheck& c = r.checks[k];
                sheet.Text(row, 13, c.id);
                sheet.Number(row, 14, c.ratio, two);
                sheet.Text(row, 15, c.column);
                sheet.Text(row, 16, c.combination);
            }
            if (k != 0) {
                continue;
            }
            sheet.Text(row, 0, r.type);
            sheet.Text(row, 1, Joined(r.columns, ", "));
            sheet.Number(row, 2, static_cast<double>(r.count));
            if (r.sized) {
                sheet.Number(row, 3, r.sizes.BXM);
                sheet.Number(row, 4, r.sizes.AYM);
                sheet.Number(row, 5, r.sizes.HZM);
                sheet.Number(row, 6, r.depth);
            }
            sheet.Text(row, 7, r.sized ? Bars(r.barsBXM) : "-");
            sheet.Number(row, 8, r.barsBXM.requiredCm2, two);
            if (r.barsBXM.given) {
                sheet.Number(row, 9, r.barsBXM.providedCm2, two);
            }
            sheet.Text(row, 10, r.sized ? Bars(r.barsAYM) : "-");
            sheet.Number(row, 11, r.barsAYM.requiredCm2, two);
            if (r.barsAYM.given) {
                sheet.Number(row, 12, r.barsAYM.providedCm2, two);
            }
            sheet.Text(row, 17, r.holds ? "Đạt" : "Không đạt");
            sheet.Number(row, 18, r.concreteM3, three);
            sheet.Number(row, 19, r.steelKg, two);
            sheet.Number(row, 20, r.totalConcreteM3, three);
            sheet.Number(row, 21, r.totalSteelKg, two);
        }
    }
    sheet.Text(row, 0, "Tổng cộng", bold);
    sheet.Number(row, 2, static_cast<double>(s.footings));
    sheet.Number(row, 20, s.concreteM3, three);
    sheet.Number(row, 21, s.steelKg, two);
    // Wide enough for the headings ("Chiều sâu (Mét)", "Bê tông 1 móng (m3)").
    worksheet_set_column(ws, 0, 0, 10, nullptr);
    worksheet_set_column(ws, 1, 1, 24, nullptr);
    worksheet_set_column(ws, 2, 21, 16, nullptr);
    worksheet_set_column(ws, 7, 7, 18, nullptr);
    worksheet_set_column(ws, 10, 10, 18, nullptr);
    worksheet_set_column(ws, 13, 13, 20, nullptr);
    worksheet_set_column(ws, 18, 21, 20, nullptr);
    return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace

bool XlsxAvailable() { return true; }

void WriteFootingScheduleXlsx(const FootingSchedule& schedule, const std::string& path) {
    const std::filesystem::path folder = TemporaryFolder();
    const std::filesystem::path temporary = TemporaryWorkbook(folder);
    if (temporary.empty()) {
        throw FileError(path, "không tạo được tệp tạm để dựng bảng tính");
    }
    const std::string temporaryText = temporary.string();
    std::string bytes;
    const bool built = BuildWorkbook(schedule, temporaryText, folder.string());
    try {
        if (built) {
            bytes = ReadWholeFile(temporaryText);
        }
    } catch (const FileError&) {
        bytes.clear();
    }
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    if (bytes.empty()) {
        throw FileError(path, "không dựng được bảng tính XLSX");
    }
    WriteFileAtomically(path, bytes);
}

}  // namespace fundo

#else

namespace fundo {

bool XlsxAvailable() { return false; }

void WriteFootingScheduleXlsx(const FootingSchedule&, const std::string& path) {
    throw FileError(path, kNoXlsxNotice);
}

}  // namespace fundo

#endif
