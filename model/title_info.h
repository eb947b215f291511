// The title information of a problem: who it is for and who signs it. It
// heads a calculation dossier and a drawing; the calculation never reads it.
#pragma once

#include <string>

namespace fundo {

struct TitleInfo {
    std::string project;         // Công trình
    std::string item;            // Hạng mục
    std::string place;           // Địa điểm
    std::string investor;        // Chủ đầu tư
    std::string firm;            // Đơn vị thiết kế
    std::string footingMark;     // Ký hiệu móng, e.g. "M1"
    std::string designer;        // Thiết kế
    std::string checker;         // Kiểm tra
    std::string chiefDesigner;   // Chủ trì thiết kế
    std::string projectManager;  // Chủ nhiệm dự án
    std::string approver;        // Phê duyệt
    std::string date;            // as the user writes it, e.g. "02/01/2027"
    std::string revision;        // Lần sửa đổi, e.g. "A"
    // The construction drawing's title block.
    std::string drafter;        // Vẽ
    std::string drawingNumber;  // Số bản vẽ, e.g. "KC-01"
    std::string designStage;    // Giai đoạn thiết kế, e.g. "TKBVTC"
    std::string sheetNumber;    // Tờ số, e.g. "1/12"

    friend bool operator==(const TitleInfo&, const TitleInfo&) = default;
};

}  // namespace fundo
