/*
 * Builds the report on the soil indices as tab-separated lines, one row per index, and writes it
 * to a file. How many single values an index has, and then its method, decide which calculation
 * supplies the row's value. A negative mean-square-error value is also reported to the user, but
 * its row is still written.
 */
#include "soilstats/index_report.h"

#include <vector>

#include "model/file_io.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

const std::string kTab = "\t";

// The name as the report shows it: the list entry before its first TAB,
// without outer blanks.
std::string ReportName(const SoilIndex& index) {
    // Without a TAB, find returns npos and substr keeps the whole entry.
    const std::string entry = ListEntry(index);
    return Trim(entry.substr(0, entry.find('\t')));
}

}  // namespace

std::string IndexReportText(const SoilIndexList& list, UserInterface& ui) {
    std::vector<std::string> lines;
    // The five extra lines are the title, the headings, two blank lines and the closing line.
    lines.reserve(list.size() + 5);
    lines.push_back(kTab + "Báo cáo kết quả xử lý các chỉ tiêu cơ lý của đất");
    lines.emplace_back();
    lines.push_back(kTab + PadLabel("Loại chỉ tiêu", 33) + kTab + PadLabel("Số lượng chỉ tiêu riêng", 33) + kTab +
                    PadLabel("Phương pháp xác định", 33) + kTab + PadLabel("Chỉ tiêu tính toán", 33));
    for (std::size_t k = 0; k < list.size(); ++k) {
        const SoilIndex& index = list.at(k);
        std::string methodText;
        double value = 0.0;
        // Nothing to average here: a single value is reported as it is, and an index without
        // values as 0.
        if (index.n() <= 1) {
            methodText = "Không xử lý.............................";
            value = index.values.empty() ? 0.0 : index.values.front();
        } else if (index.method == IndexMethod::MeanSquareError) {
            methodText = "PP sai số bình phương trung bình";
            value = MeanSquareErrorValue(index);
            if (value < 0.0) {
                ui.ShowNotice("Chỉ tiêu thứ " + std::to_string(k + 1) + " : hệ số đồng nhất nhỏ hơn 0");
            }
        } else {
            methodText = "PP trị số trung bình cực tiểu";
            value = MeanMinimumValue(index);
        }
        lines.push_back(kTab + PadLabel(ReportName(index), 33) + kTab + std::to_string(index.n()) + kTab + kTab +
                        kTab + kTab + PadLabel(methodText, 33) + kTab + FormatGeneral(value));
    }
    lines.emplace_back();
    lines.push_back(kTab + "Kết thúc");
    return JoinLinesCrLf(lines);
}

std::string WriteIndexReport(const SoilIndexList& list, UserInterface& ui, const std::string& folder) {
    // An empty folder leaves the bare file name, which is relative to the current directory.
    const std::string path = folder.empty() ? std::string(kIndexReportName) : folder + "/" + kIndexReportName;
    // The text is complete before writing starts, so its notices appear first.
    WriteFileAtomically(path, IndexReportText(list, ui));
    return path;
}

}  // namespace fundo
