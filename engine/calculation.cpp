#include "calculation.h"

#include "validation.h"

namespace fundo {

bool RunCalculation(Problem& p, UserInterface& ui) {
    ui.SetProgressTitle("Chương trình Fundo - Tiến hành tính toán xử lý");
    ui.ShowProgress();
    ui.SetProgress("Đang tiến hành kiểm tra số liệu", 20);
    if (!ValidateProblem(p, ui)) {
        ui.ShowNotice(kInvalidInputNotice);
        return false;
    }
    return true;
}

}  // namespace fundo
