/*
 * Builds a form from three constant tables and moves text between its boxes and the title
 * information of the current problem. Each table row ties a widget name, caption and hint to a
 * member of TitleInfo, and the constructor turns the rows into label and box pairs while noting
 * box and member in boxes_. Refresh, Store and the Tab order all walk boxes_, so a row added to a
 * table is shown, reached and saved without further code. Edit runs Refresh, then the modal loop,
 * and calls Store only on acceptance.
 */
#include "shell/dialogs/title_info_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "model/data_file_trailer.h"
#include "shell/dialogs/dialog_kit.h"

namespace fundo {

namespace {

constexpr int kHelpTopic = 62;
constexpr int kBoxWidth = 330;

// The member pointer lets one loop read or write whichever string of TitleInfo the row stands for.
// `name` needs a three-letter prefix, because the constructor cuts three characters off to form
// the label's name.
struct TitleBox {
    const char* name;  // "edicongtrinh" has the caption "lblcongtrinh"
    const char* label;
    const char* hint;
    std::string TitleInfo::*field;
};

// Row order is both the order from top to bottom in the group and the order Tab follows.
constexpr TitleBox kProjectBoxes[] = {
    {"edicongtrinh", "Công trình", "Tên công trình", &TitleInfo::project},
    {"edihangmuc", "Hạng mục", "Hạng mục công trình có móng này", &TitleInfo::item},
    {"edidiadiem", "Địa điểm", "Địa điểm xây dựng công trình", &TitleInfo::place},
    {"edichudautu", "Chủ đầu tư", "Tên chủ đầu tư", &TitleInfo::investor},
    {"edidonvitk", "Đơn vị thiết kế", "Đơn vị thiết kế; được nhớ cho các bài toán mới", &TitleInfo::firm},
    {"edikyhieumong", "Ký hiệu móng", "Ký hiệu của móng trên bản vẽ, ví dụ M1", &TitleInfo::footingMark},
};

constexpr TitleBox kDossierBoxes[] = {
    {"edithietke", "Thiết kế", "Người thiết kế; được nhớ cho các bài toán mới", &TitleInfo::designer},
    {"edikiemtra", "Kiểm tra", "Người kiểm tra hồ sơ", &TitleInfo::checker},
    {"edichutri", "Chủ trì thiết kế", "Người chủ trì thiết kế", &TitleInfo::chiefDesigner},
    {"edichunhiem", "Chủ nhiệm dự án", "Người chủ nhiệm dự án", &TitleInfo::projectManager},
    {"edipheduyet", "Phê duyệt", "Người phê duyệt hồ sơ", &TitleInfo::approver},
    {"edingay", "Ngày", "Ngày lập hồ sơ, ví dụ 02/01/2027", &TitleInfo::date},
    {"edilansua", "Lần sửa đổi", "Lần sửa đổi của hồ sơ, ví dụ A", &TitleInfo::revision},
};

// What only the construction drawing's title block shows.
constexpr TitleBox kDrawingBoxes[] = {
    {"edive", "Vẽ", "Người vẽ bản vẽ thi công", &TitleInfo::drafter},
    {"edisobanve", "Số bản vẽ", "Số hiệu của bản vẽ thi công, ví dụ KC-01", &TitleInfo::drawingNumber},
    {"edigiaidoan", "Giai đoạn thiết kế", "Giai đoạn thiết kế ghi trong khung tên; để trống là TKBVTC",
     &TitleInfo::designStage},
    {"editoso", "Tờ số", "Số tờ của bản vẽ trong bộ hồ sơ, ví dụ 1/12; để trống là 1/1", &TitleInfo::sheetNumber},
};

}  // namespace

// Widgets are made once and live as long as the dialog, while the texts are loaded again on every
// Edit. `state` and `help` are kept as references, so both must outlive the dialog.
TitleInfoDialog::TitleInfoDialog(AppState& state, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state), help_(help) {
    setObjectName(QStringLiteral("Tfrmttct"));
    setWindowTitle(QStringLiteral("Thông tin công trình"));
    ShowCloseBoxOnly(this);
    SetHelpTopic(this, kHelpTopic);
    InstallHelpKey(this, help);

    auto* layout = new QVBoxLayout(this);
    // Generic in `boxes` because the three tables are arrays of different lengths (6, 7 and 4
    // rows) and the range loop needs the array type. The grid is returned so that the label
    // columns can be matched once all the groups exist.
    auto addGroup = [&](const char* name, const QString& caption, const auto& boxes) {
        auto* group = new QGroupBox(caption, this);
        group->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(group);
        int row = 0;
        for (const TitleBox& b : boxes) {
            QLineEdit* box = MakeBox(group, b.name, kBoxWidth);
            SetHint(box, QString::fromUtf8(b.hint));
            // mid(3) drops "edi": "edihangmuc" leaves "hangmuc", and the label becomes
            // "lblhangmuc".
            const QByteArray labelName = QByteArray("lbl") + QByteArray(b.name).mid(3);
            grid->addWidget(MakeLabel(group, QString::fromUtf8(b.label), labelName.constData(), box), row, 0);
            grid->addWidget(box, row, 1);
            boxes_.emplace_back(box, b.field);
            ++row;
        }
        layout->addWidget(group);
        return grid;
    };
    QGridLayout* project = addGroup("grbcongtrinh", QStringLiteral(" Công trình "), kProjectBoxes);
    QGridLayout* dossier = addGroup("grbhoso", QStringLiteral(" Hồ sơ thiết kế "), kDossierBoxes);
    QGridLayout* drawing = addGroup("grbbanve", QStringLiteral(" Bản vẽ thi công "), kDrawingBoxes);
    // The groups line their boxes up in one column.
    int labelWidth = 0;
    // The search is recursive, so it finds the labels inside the group boxes. It has to run after
    // the last addGroup, or a wider label added later would push its own group's boxes out of
    // line.
    for (const QLabel* label : findChildren<QLabel*>()) {
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    }
    for (QGridLayout* grid : {project, dossier, drawing}) {
        grid->setColumnMinimumWidth(0, labelWidth);
    }

    QPushButton* ok = MakeButton(this, QStringLiteral("&Nhận "), "bitb_nhan",
                                 QStringLiteral("Chấp nhận thông tin công trình hiện thời"));
    ok->setDefault(true);
    QPushButton* cancel =
        MakeButton(this, QStringLiteral("&Hủy bỏ "), "bitb_huy", QStringLiteral("Không thay đổi thông tin công trình"));
    QPushButton* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "bitb_giup",
                                         QStringLiteral("Các trợ giúp cụ thể về thông tin công trình"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] { help_.ShowTopic(kHelpTopic); });
    layout->addSpacing(6);
    layout->addLayout(CentredButtonRow({ok, cancel, helpButton}));
    // The window is held at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The boxes of all three groups come first in table order, then the buttons.
    QList<QWidget*> order;
    for (const auto& [box, field] : boxes_) {
        order << box;
    }
    order << ok << cancel << helpButton;
    SetTabOrder(order);
    Refresh();
}

void TitleInfoDialog::Refresh() {
    for (const auto& [box, field] : boxes_) {
        box->setText(Q(state_.problem.title.*field));
        // setText leaves the cursor at the end, which would scroll a long text to its tail;
        // position 0 shows its beginning.
        box->setCursorPosition(0);
    }
    if (!boxes_.empty()) {
        // The dialog is reused, so without this it would reopen with the focus where the last run
        // left it.
        boxes_.front().first->setFocus();
    }
}

// The edits go into a copy that is compared as a whole with the stored title. Accepting without a
// change therefore leaves problemModified as it was; the flag is set here but not cleared.
void TitleInfoDialog::Store() {
    TitleInfo& title = state_.problem.title;
    TitleInfo edited = title;
    for (const auto& [box, field] : boxes_) {
        // A box left as shown keeps the stored bytes, even those a QString
        // cannot hold (a hand-edited file's stray byte).
        if (box->text() != Q(title.*field)) {
            edited.*field = OneLineValue(S(box->text()));
        }
    }
    if (edited != title) {
        title = std::move(edited);
        state_.problem.problemModified = true;
    }
}

// Refresh comes first because the boxes still hold whatever was typed in an earlier run that was
// cancelled.
bool TitleInfoDialog::Edit() {
    Refresh();
    if (ExecCentred(this) != QDialog::Accepted) {
        return false;
    }
    Store();
    return true;
}

}  // namespace fundo
