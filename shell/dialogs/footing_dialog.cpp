/*
 * Builds the modal entry form for a footing and its loads, and paints a small oblique picture of
 * the block with its column. Texts travel both ways through textBindings_: Refresh copies the
 * problem into the boxes, and an edit in a bound box writes back at once unless refreshing_ is
 * set. Clicks on mode and eccentricity change the problem first and then call ApplyRules, which
 * opens, closes and wipes controls from the problem's state. The constructor has to create the
 * controls before it lays them out, connects them and refreshes. Drawing goes into sketch_, and
 * ShowSketch hands the result to the label.
 */
#include "shell/dialogs/footing_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "model/numbers.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/dialogs/unit_text.h"

namespace fundo {

namespace {

// Width in pixels shared by the bound boxes and by the diameter box, which is made without
// AddEdit.
constexpr int kBoxWidth = 80;
const QString kEccentricHint = QStringLiteral("Lựa chọn dạng móng có cột lệch");

// The kept text of a closed box must stay readable on the grey.
void OpenEdit(QLineEdit* edit, bool open) {
    // The readability step follows the switch for both states, so ApplyRules can pass any
    // condition without a case of its own.
    SetBoxOpen(edit, open);
    KeepClosedTextReadable(edit);
}

// Called once for each mode. The two ticks look alike but belong to different flags of the
// footing, so the object name is what tells them apart.
QCheckBox* EccentricBox(QWidget* parent, const char* name) {
    auto* box = new QCheckBox(QStringLiteral("Cột đặt lệch tâm"), parent);
    box->setObjectName(QString::fromLatin1(name));
    SetHint(box, kEccentricHint);
    return box;
}

// The caption doubles as the hint. Exclusion between the two modes is not set here:
// BuildCheckEntries joins both buttons in one QButtonGroup.
QRadioButton* ModeButton(QWidget* parent, const QString& caption, const char* name, int topic) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    SetHint(button, caption);
    SetHelpTopic(button, topic);
    return button;
}

QGroupBox* Group(QWidget* parent, const QString& caption, const char* name, const QString& hint) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    SetHint(group, hint);
    return group;
}

// A box on the right of its caption, the space between them stretching,
// and its unit, if it has one, after it.
QHBoxLayout* CaptionRow(QWidget* parent, const QString& caption, const char* labelName, QLineEdit* edit,
                        QLabel* unit = nullptr) {
    // The row has no parent yet. LayOut adds it to an outer layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(parent, caption, labelName, edit));
    row->addStretch();
    row->addWidget(edit);
    if (unit != nullptr) {
        row->addWidget(unit);
    }
    return row;
}

// One row for PutInRows: an existing box, the object name of its caption label, and the caption as
// UTF-8 text.
struct EditRow {
    QLineEdit* edit;
    const char* label;
    const char* caption;
};

// Moves each box into the group of the grid, on a row of its own after its
// caption and before its unit; every box of such a group is a length.
void PutInRows(QGridLayout* grid, std::initializer_list<EditRow> rows, std::vector<std::pair<QLabel*, Quantity>>& units) {
    // The grid must already be installed on its group box, or parentWidget is null and the boxes
    // would be left without a parent.
    QWidget* group = grid->parentWidget();
    int r = 0;
    for (const EditRow& row : rows) {
        // AddEdit makes its boxes children of the dialog. Moved into the group, they are disabled
        // together with it.
        row.edit->setParent(group);
        grid->addWidget(MakeLabel(group, QString::fromUtf8(row.caption), row.label, row.edit), r, 0);
        grid->addWidget(row.edit, r, 1);
        QLabel* unit = MakeUnitLabel(row.edit);
        grid->addWidget(unit, r, 2);
        // Registering the label lets Refresh rewrite it when the problem's units change.
        units.emplace_back(unit, Quantity::Length);
        ++r;
    }
}

// ---- the sketch -------------------------------------------------------

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kNavy = qRgb(0, 0, 128);
// Outlines the column and is also the colour at which FillInsideYellow stops, so a column face
// must not be filled with it.
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kMaroon = qRgb(128, 0, 0);

// The plan is turned by 2π/17 about the footing's corner.
constexpr double kTurn = 0.36959913571644626;

// Column height above the plan, in pixels.
constexpr int kColumnRise = 25;

// Maps a plan point into the oblique view: turned about (x0, y0) and moved
// right by `shift` pixels.
QPoint Turn(int x, int y, int x0, int y0, double shift) {
    // Callers pass points with x >= x0, and y >= y0 where x equals x0; atan covers just that half
    // plane, and a point further left would come out mirrored. DrawSketch meets this because the
    // column lies within the plan.
    const double dx = x - x0;
    const double dy = y - y0;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The vertical edge is taken apart to avoid dividing by zero. A point 100 below the corner
    // gets alpha = π/2 and lands about 36 left and 93 down before the shift; a point 100 to the
    // right gets alpha = 0 and lands about 93 right and 36 down. At the corner itself d is 0, so
    // alpha does not matter.
    const double alpha = x == x0 ? std::numbers::pi / 2 : std::atan(dy / dx);
    return {x0 + static_cast<int>(nint(d * std::cos(alpha + kTurn) + shift)),
            y0 + static_cast<int>(nint(d * std::sin(alpha + kTurn)))};
}

// Fills the 4-connected area around `seed` of the pixels `fillable` accepts.
// A face is closed by its outline, so its area never leaves the bounding
// box of the face's corners; an area that does means the seed missed a face
// only a pixel or two thick, and filling it would paint the whole picture:
// then nothing is filled.
template <typename Fillable>
void FloodFill(QImage& image, QPoint seed, QRgb colour, Fillable fillable, const QRect& face) {
    const int width = image.width();
    const int height = image.height();
    // Reading a scan line as QRgb needs a 32-bit format, which sketch_ has. constScanLine reads
    // without detaching the image's shared data.
    auto at = [&](int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; };
    // The seed may lie outside the picture, as with the side of a very tall block; that face then
    // stays unfilled.
    if (!image.rect().contains(seed) || !fillable(at(seed.x(), seed.y()))) {
        return;
    }
    // One byte for each pixel, 198 * 249 = 49302 for the sketch, addressed as y * width + x.
    std::vector<unsigned char> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<QPoint> stack{seed};
    std::vector<QPoint> area;
    seen[static_cast<std::size_t>(seed.y()) * width + seed.x()] = 1;
    // Each pixel enters the stack at most once: the loop ends after at most
    // width * height steps.
    while (!stack.empty()) {
        // An explicit stack takes the place of recursion, whose depth could grow with the number
        // of pixels in the face.
        const QPoint p = stack.back();
        stack.pop_back();
        // Giving up here leaves the image as it was, because pixels have so far been collected and
        // not painted.
        if (!face.contains(p)) {
            return;
        }
        area.push_back(p);
        // Diagonal neighbours are left out on purpose: a slanted line one pixel wide advances in
        // diagonal steps, and a fill moving diagonally would slip through it.
        const QPoint next[4] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
        for (const QPoint& n : next) {
            if (n.x() < 0 || n.y() < 0 || n.x() >= width || n.y() >= height) {
                continue;
            }
            unsigned char& mark = seen[static_cast<std::size_t>(n.y()) * width + n.x()];
            // The mark is set when the pixel is pushed, not when it is popped, so two neighbours
            // of the same pixel cannot both push it.
            if (mark == 0 && fillable(at(n.x(), n.y()))) {
                mark = 1;
                stack.push_back(n);
            }
        }
    }
    // Painting waits until the whole area is known to lie inside the face.
    for (const QPoint& p : area) {
        reinterpret_cast<QRgb*>(image.scanLine(p.y()))[p.x()] = colour;
    }
}

// For integer points the rectangle includes the extreme corners themselves, so pixels on the
// outline still count as inside the face.
QRect Bounds(std::initializer_list<QPoint> corners) {
    return QPolygon(QList<QPoint>(corners)).boundingRect();
}

// Matches pure white exactly, so it works on a face that is still blank: each block face is filled
// right after its own outline and before the column is drawn over it.
void FillWhite(QImage& image, QPoint seed, QRgb colour, const QRect& face) {
    FloodFill(image, seed, colour, [](QRgb c) { return c == kWhite; }, face);
}

// The column stands on faces already painted blue or navy, so everything but its yellow outline
// counts as fillable. The outline must be closed before the call.
void FillInsideYellow(QImage& image, QPoint seed, QRgb colour, const QRect& face) {
    FloodFill(image, seed, colour, [](QRgb c) { return c != kYellow; }, face);
}

// Each set of lines has a painter of its own: the flood fills write the
// image's pixels directly, which must not happen under an active painter.
void Polyline(QImage& image, QRgb colour, std::initializer_list<QPoint> points) {
    const QList<QPoint> list(points);
    QPainter painter(&image);
    // Smoothed lines would leave blended pixels that equal neither white nor yellow, and the fills
    // compare colours exactly.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(colour), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(list.data(), static_cast<int>(list.size()));
}

}  // namespace

// Keeps references to the state, the notices and the help system, so all three must outlive the
// dialog.
FootingDialog::FootingDialog(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), help_(help), sketch_(kSketchWidth, kSketchHeight, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("Tfrmmong"));
    setWindowTitle(QStringLiteral("Nhập các số liệu về kích thước và tải trọng tác dụng lên móng"));
    SetHint(this, QStringLiteral("Thực hiện nhập các thông số về móng đơn"));
    setFont(ProgramFont());
    // A QImage made from a size has uninitialised pixels. They are set before BuildSketchColumn
    // shows the image for the first time.
    sketch_.fill(Qt::white);
    InstallHelpKey(this, help_);

    // The groups are made in the order Tab visits them.
    QHBoxLayout* depthRow = BuildDepthRow();
    QGroupBox* loads = BuildLoadsGroup();
    QHBoxLayout* aspectRow = BuildDesignEntries();
    QGroupBox* column = BuildColumnGroup();
    BuildCheckEntries();
    QVBoxLayout* sketch = BuildSketchColumn();
    QHBoxLayout* buttons = BuildButtonRow();
    LayOut(depthRow, loads, aspectRow, column, sketch, buttons);
    // Connecting and refreshing come last because they use the buttons, boxes and unit labels
    // created by the steps above.
    ConnectEntries();
    Refresh();
}

QHBoxLayout* FootingDialog::BuildDepthRow() {
    // The binding is a function from a Problem to one of its strings, not a pointer to the string,
    // so it is resolved anew on each read or write.
    depthEdit_ = AddEdit("edichieusau", [](Problem& q) -> std::string& { return q.footing.depth; });
    SetHint(depthEdit_, QStringLiteral("Chiều sâu đặt móng kể từ mặt lớp đất thứ nhất"));
    SetHelpTopic(depthEdit_, 18);
    return CaptionRow(this, QStringLiteral("Chiều sâu đặt móng"), "lblchieusau", depthEdit_,
                      AddUnit(depthEdit_, Quantity::Length));
}

QGroupBox* FootingDialog::BuildLoadsGroup() {
    auto* loads = Group(this, QStringLiteral(" Tải trọng "), "grbtaitrong", QStringLiteral("Các giá trị tải trọng"));
    SetHelpTopic(loads, 19);
    // Describes one load: the pointer to member picks the text within ColumnLoads, so a single
    // loop can bind all five boxes.
    struct Row {
        const char* edit;
        const char* label;
        const char* caption;
        std::string ColumnLoads::*field;
        Quantity unit;
    };
    const Row rows[] = {
        {"ediNz", "lblNz", "Lực dọc Nz =", &ColumnLoads::Nz, Quantity::Force},
        {"ediQx", "lblQx", "Lực cắt Qx =", &ColumnLoads::Qx, Quantity::Force},
        {"ediQy", "lblQy", "Lực cắt Qy =", &ColumnLoads::Qy, Quantity::Force},
        {"ediMx", "lblMx", "Mô men Mx =", &ColumnLoads::Mx, Quantity::Moment},
        {"ediMy", "lblMy", "Mô men My =", &ColumnLoads::My, Quantity::Moment},
    };
    auto* grid = new QGridLayout(loads);
    int r = 0;
    for (const Row& row : rows) {
        // The lambda copies the member pointer. It outlives this method, while row refers to a
        // local array that does not.
        auto member = row.field;
        QLineEdit* edit = AddEdit(row.edit, [member](Problem& q) -> std::string& { return q.loads.*member; });
        edit->setParent(loads);
        grid->addWidget(MakeLabel(loads, QString::fromUtf8(row.caption), row.label, edit), r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(AddUnit(edit, row.unit), r, 2);
        ++r;
    }
    return loads;
}

QHBoxLayout* FootingDialog::BuildDesignEntries() {
    designMode_ = ModeButton(this, QStringLiteral("Bài toán thiết kế"), "rbtthietke", 24);
    // Just a starting state; the Refresh at the end of the constructor sets the mode from the
    // problem.
    designMode_->setChecked(true);

    aspectRatioEdit_ = AddEdit("edihstl", [](Problem& q) -> std::string& { return q.footing.aspectRatio; });
    SetHint(aspectRatioEdit_, QStringLiteral("Hệ số tỷ lệ giữa 2 cạnh móng (trong bài toán thiết kế)"));
    SetHelpTopic(aspectRatioEdit_, 21);
    QHBoxLayout* aspectRow = CaptionRow(this, QStringLiteral("Hệ số tỷ lệ"), "lblhstl", aspectRatioEdit_);

    eccentricDesign_ = EccentricBox(this, "Chblechtk");

    // The edge a column off centre stands flush with.
    offsetSideGroup_ = new QGroupBox(this);
    offsetSideGroup_->setObjectName(QStringLiteral("Rdiogrlechtk"));
    SetHint(offsetSideGroup_, kEccentricHint);
    offsetSideButtons_ = new QButtonGroup(this);
    // Both arrays are read with the same index, and that index becomes the button id that
    // ConnectEntries casts to OffsetSide. Reordering the entries would therefore change what is
    // stored: the third button has id 2 and stores the side with code 2.
    const char* names[] = {"rbtlechtrai", "rbtlechphai", "rbtlechtren", "rbtlechduoi"};
    const char* captions[] = {"Lệch ngang (BX) bên trái", "Lệch ngang (BX) bên phải", "Lệch dọc (AY) phía trên",
                              "Lệch dọc (AY) phía dưới"};
    auto* box = new QVBoxLayout(offsetSideGroup_);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(captions[i]), offsetSideGroup_);
        button->setObjectName(QString::fromLatin1(names[i]));
        SetHint(button, kEccentricHint);
        offsetSideButtons_->addButton(button, i);  // the id is the side's code
        box->addWidget(button);
    }
    return aspectRow;
}

QGroupBox* FootingDialog::BuildColumnGroup() {
    auto* column =
        Group(this, QStringLiteral(" Kích thước cột "), "grbcot", QStringLiteral("Các kích thước tiết diện cột"));
    SetHelpTopic(column, 17);
    auto* grid = new QGridLayout(column);
    // ApplyRules opens either BXC and AYC or DZC, depending on whether the footing shape is the
    // circular column.
    bxcEdit_ = AddEdit("ediBXC", [](Problem& q) -> std::string& { return q.column.BXC; });
    aycEdit_ = AddEdit("ediAYC", [](Problem& q) -> std::string& { return q.column.AYC; });
    dzcEdit_ = AddEdit("ediDZC", [](Problem& q) -> std::string& { return q.column.DZC; });
    PutInRows(grid, {{bxcEdit_, "lblBXC", "BXC ="}, {aycEdit_, "lblAYC", "AYC ="}, {dzcEdit_, "lblDZC", "DZC ="}},
              unitLabels_);
    return column;
}

void FootingDialog::BuildCheckEntries() {
    checkMode_ = ModeButton(this, QStringLiteral("Bài toán kiểm tra"), "rbtkiemtra", 23);
    // designMode_ must exist by now, which is why BuildDesignEntries runs earlier. The group makes
    // the two modes exclude each other.
    auto* modes = new QButtonGroup(this);
    modes->addButton(designMode_);
    modes->addButton(checkMode_);

    footingGroup_ =
        Group(this, QStringLiteral(" Kích thước móng "), "grbmong", QStringLiteral("Các kích thước cơ bản của móng"));
    SetHelpTopic(footingGroup_, 22);
    auto* sizes = new QGridLayout(footingGroup_);
    bxmEdit_ = AddEdit("ediBXM", [](Problem& q) -> std::string& { return q.footing.BXM; });
    aymEdit_ = AddEdit("ediAYM", [](Problem& q) -> std::string& { return q.footing.AYM; });
    hzmEdit_ = AddEdit("ediHZM", [](Problem& q) -> std::string& { return q.footing.HZM; });
    // Shown for the look of the group; it edits nothing and stays empty.
    diameterEdit_ = new QLineEdit(footingGroup_);
    diameterEdit_->setObjectName(QStringLiteral("ediDmong"));
    diameterEdit_->setFixedWidth(kBoxWidth);
    // The diameter box shares the rows and gets a unit label, yet it is absent from textBindings_:
    // Refresh clears it and ApplyRules keeps it closed.
    PutInRows(sizes, {{bxmEdit_, "lblBXM", "BXM ="},
                      {aymEdit_, "lblAYM", "AYM ="},
                      {hzmEdit_, "lblHZM", "HZM ="},
                      {diameterEdit_, "lblDmong", "D móng ="}},
              unitLabels_);

    eccentricCheck_ = EccentricBox(this, "Chblechkt");

    offsetGroup_ = new QGroupBox(this);
    offsetGroup_->setObjectName(QStringLiteral("grblech"));
    SetHint(offsetGroup_, kEccentricHint);
    auto* offsets = new QGridLayout(offsetGroup_);
    // The offsets are bound in either mode; ApplyRules decides when they can be typed in.
    offsetXEdit_ = AddEdit("edilechX", [](Problem& q) -> std::string& { return q.footing.offsetX; });
    offsetYEdit_ = AddEdit("edilechY", [](Problem& q) -> std::string& { return q.footing.offsetY; });
    offsetXEdit_->setParent(offsetGroup_);
    offsetYEdit_->setParent(offsetGroup_);
    offsets->addWidget(MakeLabel(offsetGroup_, QStringLiteral("Phương BX ="), "lbllechX", offsetXEdit_), 0, 0);
    offsets->addWidget(offsetXEdit_, 0, 1);
    offsets->addWidget(AddUnit(offsetXEdit_, Quantity::Length), 0, 2);
    offsets->addWidget(MakeLabel(offsetGroup_, QStringLiteral("Phương  AY ="), "lbllechY", offsetYEdit_), 1, 0);
    offsets->addWidget(offsetYEdit_, 1, 1);
    offsets->addWidget(AddUnit(offsetYEdit_, Quantity::Length), 1, 2);
}

QVBoxLayout* FootingDialog::BuildSketchColumn() {
    auto* caption = MakeLabel(this, QStringLiteral("Hình vẽ minh hoạ"), "lblhinhve");
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlhinhve"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sketchLabel_ = new QLabel(panel);
    sketchLabel_->setObjectName(QStringLiteral("imghinhve"));
    // The label has exactly the size of the image, so one image pixel is shown as one pixmap
    // pixel.
    sketchLabel_->setFixedSize(kSketchWidth, kSketchHeight);
    SetHint(sketchLabel_, QStringLiteral("Thề hiện hình vẽ minh hoạ của móng trong bài toán kiểm tra"));
    SetHelpTopic(sketchLabel_, 26);
    auto* frame = new QVBoxLayout(panel);
    frame->setContentsMargins(1, 1, 1, 1);
    frame->addWidget(sketchLabel_);
    drawSketchButton_ = MakeButton(this, QStringLiteral("&Xem hình vẽ"), "btbxem",
                                   QStringLiteral("Xem hình vẽ sơ bộ móng với kích thước hiện thời"), 25);
    // Needs sketchLabel_ and puts the blank picture into it.
    ShowSketch();

    auto* column = new QVBoxLayout;
    column->addWidget(caption);
    column->addWidget(panel);
    column->addWidget(drawSketchButton_);
    column->addStretch();
    return column;
}

QHBoxLayout* FootingDialog::BuildButtonRow() {
    auto* ok = new QPushButton(QStringLiteral("&Nhận "), this);
    ok->setObjectName(QStringLiteral("btbnhan"));
    SetHint(ok, QStringLiteral("Chấp nhận loại bê tông hiện thời"));
    SetHelpTopic(ok, 16);
    ok->setDefault(true);
    auto* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "btbgiup",
                                  QStringLiteral("Các trợ giúp cụ thể khi chọn một loại bê tông từ thư viện"));
    // Accepting stores nothing, since the edits are already in the problem. Closing the dialog in
    // another way keeps them as well.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton, &QPushButton::clicked, this, [this] { help_.ShowTopic(2); });
    return CentredButtonRow({ok, helpButton});
}

// The design-mode entries under the loads on the left, the check-mode
// entries under the column section in the middle, the sketch on the right.
void FootingDialog::LayOut(QHBoxLayout* depthRow, QGroupBox* loads, QHBoxLayout* aspectRow, QGroupBox* column,
                           QVBoxLayout* sketch, QHBoxLayout* buttons) {
    auto* left = new QVBoxLayout;
    left->addLayout(aspectRow);
    left->addWidget(eccentricDesign_);
    left->addWidget(offsetSideGroup_);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(footingGroup_);
    middle->addWidget(eccentricCheck_);
    middle->addWidget(offsetGroup_);
    middle->addStretch();

    // Row 0 holds the depth, row 1 the loads and the column, row 2 the mode buttons and row 3 the
    // entries of each mode. The sketch spans all four rows in the third column.
    auto* grid = new QGridLayout;
    grid->addLayout(depthRow, 0, 0);
    grid->addWidget(loads, 1, 0, Qt::AlignTop);
    grid->addWidget(column, 1, 1, Qt::AlignTop);
    grid->addWidget(designMode_, 2, 0);
    grid->addWidget(checkMode_, 2, 1);
    grid->addLayout(left, 3, 0);
    grid->addLayout(middle, 3, 1);
    grid->addLayout(sketch, 0, 2, 4, 1);
    grid->setColumnMinimumWidth(0, 230);
    grid->setColumnMinimumWidth(1, 200);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Ties the window to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FootingDialog::ConnectEntries() {
    // Uses clicked, which setChecked does not emit, so Refresh can set the buttons without coming
    // back through these handlers.
    connect(designMode_, &QRadioButton::clicked, this, [this] { SetModeFromButton(true); });
    connect(checkMode_, &QRadioButton::clicked, this, [this] { SetModeFromButton(false); });
    connect(eccentricDesign_, &QCheckBox::clicked, this, [this](bool ticked) { SetEccentric(true, ticked); });
    connect(eccentricCheck_, &QCheckBox::clicked, this, [this](bool ticked) { SetEccentric(false, ticked); });
    // The id is the index given in BuildDesignEntries. No ApplyRules follows, as no control opens
    // or closes by the chosen side.
    connect(offsetSideButtons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (!refreshing_) {
            state_.problem.footing.offsetSide = static_cast<OffsetSide>(id);
        }
    });
    connect(drawSketchButton_, &QPushButton::clicked, this, &FootingDialog::DrawSketch);
}

QLabel* FootingDialog::AddUnit(QLineEdit* box, Quantity quantity) {
    QLabel* unit = MakeUnitLabel(box);
    unitLabels_.emplace_back(unit, quantity);
    return unit;
}

QLineEdit* FootingDialog::AddEdit(const char* name, std::function<std::string&(Problem&)> field) {
    QLineEdit* edit = MakeBox(this, name, kBoxWidth);
    KeepClosedTextReadable(edit);
    // Every keystroke goes straight into the problem; there is no cancel.
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        if (!refreshing_) {
            field(state_.problem) = S(text);
        }
    });
    // The connection above has taken its own copy of field, so moving it here is fine; the move
    // must stay after the connect.
    textBindings_.push_back({edit, std::move(field)});
    return edit;
}

// Showing the dialog runs showEvent, which refreshes it. The result of exec is dropped because
// accepting and rejecting leave the problem the same.
void FootingDialog::Edit() { exec(); }

void FootingDialog::showEvent(QShowEvent* event) {
    // However it is opened, the dialog shows the problem as it is now (New
    // and Open change it while the dialog is hidden).
    if (!event->spontaneous()) {
        Refresh();
    }
    QDialog::showEvent(event);
}

void FootingDialog::Refresh() {
    // Putting the texts into the boxes must not write them back: a box may
    // hold fewer characters than the problem's text.
    refreshing_ = true;
    Problem& p = state_.problem;
    for (const TextBinding& t : textBindings_) {
        // A text that differs from the box's makes setText emit textChanged, which the refreshing_
        // flag keeps from being written back.
        t.edit->setText(Q(t.field(p)));
        // Puts the cursor at the start, so a text wider than the box shows its beginning.
        t.edit->setCursorPosition(0);
    }
    diameterEdit_->clear();
    const bool design = p.options.problemKind == ProblemKind::Design;
    // An exclusive group refuses to untick its ticked button, so one of these two calls may do
    // nothing. The other ticks the right button, which releases its partner.
    designMode_->setChecked(design);
    checkMode_->setChecked(!design);
    eccentricDesign_->setChecked(p.footing.eccentricDesign);
    eccentricCheck_->setChecked(p.footing.eccentricCheck);
    // No side chosen shows no ticked button (a group would otherwise keep
    // the last one).
    offsetSideButtons_->setExclusive(false);
    for (QAbstractButton* b : offsetSideButtons_->buttons()) {
        // A side whose code matches none of the ids 0 to 3 leaves all four buttons unticked.
        b->setChecked(offsetSideButtons_->id(b) == CodeOf(p.footing.offsetSide));
    }
    offsetSideButtons_->setExclusive(true);
    for (const auto& [label, quantity] : unitLabels_) {
        label->setText(UnitText(p.units, quantity));
    }
    refreshing_ = false;
    // Runs after the controls are filled and reads the problem rather than the controls, so the
    // outcome does not depend on any signal.
    ApplyRules();
}

void FootingDialog::ApplyRules() {
    const Problem& p = state_.problem;
    // True for each shape other than the circular column, including any shape added later.
    const bool rect = p.options.footingShape != FootingShape::CircularColumn;
    const bool design = p.options.problemKind == ProblemKind::Design;

    OpenEdit(bxcEdit_, rect);
    OpenEdit(aycEdit_, rect);
    OpenEdit(dzcEdit_, !rect);

    OpenEdit(aspectRatioEdit_, design);
    // The tick stays available while the sides are closed; the sides need the tick as well as
    // design mode and a column that is not circular.
    eccentricDesign_->setEnabled(design && rect);
    offsetSideGroup_->setEnabled(design && rect && p.footing.eccentricDesign);

    footingGroup_->setEnabled(!design);
    OpenEdit(bxmEdit_, !design);
    OpenEdit(aymEdit_, !design);
    OpenEdit(hzmEdit_, !design);
    OpenEdit(diameterEdit_, false);
    eccentricCheck_->setEnabled(!design && rect);
    // Example: in check mode with a rectangular column and the tick set, the offsets open.
    // Switching to design closes them but leaves their texts and the tick in the problem.
    const bool offsets = !design && rect && p.footing.eccentricCheck;
    offsetGroup_->setEnabled(offsets);
    OpenEdit(offsetXEdit_, offsets);
    OpenEdit(offsetYEdit_, offsets);

    // The sketch shows a centred column only: with the column off centre
    // it is wiped and cannot be drawn.
    const bool eccentric = design ? p.footing.eccentricDesign : p.footing.eccentricCheck;
    drawSketchButton_->setEnabled(!eccentric);
    if (eccentric) {
        ClearSketch();
    }
}

// The problem is changed before ApplyRules, which reads the new mode from there.
void FootingDialog::SetModeFromButton(bool design) {
    if (refreshing_) {
        return;
    }
    state_.problem.options.problemKind = design ? ProblemKind::Design : ProblemKind::Check;
    ApplyRules();
}

// Picks the flag of the mode the tick belongs to; the other mode's flag is untouched.
void FootingDialog::SetEccentric(bool design, bool ticked) {
    if (refreshing_) {
        return;
    }
    (design ? state_.problem.footing.eccentricDesign : state_.problem.footing.eccentricCheck) = ticked;
    ApplyRules();
}

void FootingDialog::ClearSketch() {
    sketch_.fill(Qt::white);
    ShowSketch();
}

// The label holds a pixmap made from the image at this moment, so a later change to sketch_ stays
// invisible until this is called again.
void FootingDialog::ShowSketch() { sketchLabel_->setPixmap(QPixmap::fromImage(sketch_)); }

void FootingDialog::DrawSketch() {
    const Problem& p = state_.problem;
    if (p.options.footingShape == FootingShape::CircularColumn) {
        return;  // a circular column has no sketch
    }
    const char* const badSizes = "Kích thước của móng hoặc của cột không phù hợp";
    const bool check = p.options.problemKind == ProblemKind::Check;
    // The column sizes are needed in both modes. The footing sizes are parsed for check mode
    // alone, so text in their closed boxes cannot stop a design sketch.
    const std::optional<double> bxc = ParseNumber(p.column.BXC);
    const std::optional<double> ayc = ParseNumber(p.column.AYC);
    std::optional<double> bxm, aym, hzm;
    if (check) {
        bxm = ParseNumber(p.footing.BXM);
        aym = ParseNumber(p.footing.AYM);
        hzm = ParseNumber(p.footing.HZM);
    }
    if (!bxc || !ayc || (check && (!bxm || !aym || !hzm))) {
        // Reached before the sketch is cleared, so the previous picture stays. The notices further
        // down leave a white one.
        ui_.ShowNotice(badSizes);
        return;
    }

    ClearSketch();
    const int W = sketch_.width();
    const int H = sketch_.height();
    if (*bxc <= 0 || *ayc <= 0) {
        ui_.ShowNotice("Vị trí của cột không phù hợp");
        return;
    }
    // Pixels per unit of length at which the column alone would just fit the picture: for 0.3 by
    // 0.4 it is min(198 / 0.3, 249 / 0.4) = min(660, 622.5) = 622.5.
    const double sc = std::min(W / *bxc, H / *ayc);
    double b = 0;
    double a = 0;
    double q = 0;
    double r = 0;
    if (check) {
        // The footing must be strictly larger than the column both ways; equal sizes are refused.
        // This also keeps the column's corners inside the plan, as Turn requires.
        if (!(*bxm > *bxc && *aym > *ayc && *hzm > 0)) {
            ui_.ShowNotice("Dữ liệu đưa vào không hợp lý");
            return;
        }
        b = *bxm;
        a = *aym;
        // With the factor 0.6 below, the plan takes at most 60% of the picture each way. A footing
        // of 2 by 2.5 and 0.5 high gives q = min(99, 99.6, sc) = 99 for that column, so wd =
        // 118.8, hd = 148.5 and r = 29.7.
        q = std::min({W / b, H / a, sc});
        r = 0.6 * q * *hzm;
    } else {
        // In design mode the footing sizes are not read, so the block is drawn five times the
        // column each way and 30 pixels high. For the 0.3 by 0.4 column q = 622.5 / 8, about 77.8,
        // and the plan is about 70 by 93 pixels.
        b = 5 * *bxc;
        a = 5 * *ayc;
        q = sc / 8;
        r = 30;
    }
    const double wd = 0.6 * q * b;
    const double hd = 0.6 * q * a;
    const double wcd = 0.6 * q * *bxc;
    const double hcd = 0.6 * q * *ayc;
    // Sizes near the ends of the number range overflow the scale; such a
    // footing cannot be drawn.
    if (!std::isfinite(wd) || !std::isfinite(hd) || !std::isfinite(wcd) || !std::isfinite(hcd)) {
        ui_.ShowNotice(badSizes);
        return;
    }
    // A block taller than a few pictures looks the same as one that reaches
    // past the bottom edge; the limit keeps the pixel count an int.
    const int rise = static_cast<int>(nint(std::min(r, 4.0 * H)));

    const int w = static_cast<int>(nint(wd));
    const int h = static_cast<int>(nint(hd));
    // Centres the plan and then lifts it by 20 pixels, as the sides of the block hang below it. A
    // plan of 70 by 93 starts at x0 = 64, y0 = 58.
    const int x0 = (W - w) / 2;
    const int y0 = (H - h) / 2 - 20;
    const int x1 = x0 + w;
    const int y1 = y0 + h;
    // Turning swings the lower left corner to the left by about 0.36 of h; the shift moves the
    // whole figure back to the right. For 70 by 93 that is about 34 pixels left against 17.5
    // right.
    const double shift = w / 4.0;
    auto T = [&](int x, int y) { return Turn(x, y, x0, y0, shift); };
    const QPoint P1 = T(x0, y0);
    const QPoint P2 = T(x0, y1);
    const QPoint P3 = T(x1, y1);
    const QPoint P4 = T(x1, y0);
    const QPoint down(0, rise);

    // The block: top face, front face, right face.
    Polyline(sketch_, kRed, {P1, P2, P3, P4, P1});
    FillWhite(sketch_, {(P2.x() + P4.x()) / 2, (P2.y() + P4.y()) / 2}, kBlue, Bounds({P1, P2, P3, P4}));
    // The edge P2-P3 is already there from the top face and closes this outline. The seed is the
    // middle of the parallelogram, half the rise below the middle of that edge.
    Polyline(sketch_, kRed, {P2, P2 + down, P3 + down, P3});
    FillWhite(sketch_, {(P2.x() + P3.x()) / 2, (P2.y() + P3.y() + rise) / 2}, kNavy,
              Bounds({P2, P2 + down, P3 + down, P3}));
    // Adds the three missing edges; the vertical edge at P3 is shared with the front face.
    Polyline(sketch_, kRed, {P3 + down, P4 + down, P4});
    FillWhite(sketch_, {(P3.x() + P4.x()) / 2, (P3.y() + P4.y() + rise) / 2}, kNavy,
              Bounds({P3, P3 + down, P4 + down, P4}));

    // The column, rising above the middle of the block.
    const int wc = static_cast<int>(nint(wcd));
    const int hc = static_cast<int>(nint(hcd));
    // Centred and lifted exactly like the plan, and turned about the same corner with the same
    // shift, so the column stands in the middle of the top face.
    const int cx0 = (W - wc) / 2;
    const int cy0 = (H - hc) / 2 - 20;
    const int cx1 = cx0 + wc;
    const int cy1 = cy0 + hc;
    const QPoint Q1 = T(cx0, cy0);
    const QPoint Q2 = T(cx0, cy1);
    const QPoint Q3 = T(cx1, cy1);
    const QPoint Q4 = T(cx1, cy0);
    const QPoint up(0, kColumnRise);

    // The top of the column is its base moved up by 25 pixels. Its outline is drawn over the
    // finished block, which is why the white fill no longer serves.
    Polyline(sketch_, kYellow, {Q1 - up, Q2 - up, Q3 - up, Q4 - up, Q1 - up});
    FillInsideYellow(sketch_, {(Q2.x() + Q4.x()) / 2, (Q2.y() + Q4.y()) / 2 - kColumnRise}, kMaroon,
                     Bounds({Q1 - up, Q2 - up, Q3 - up, Q4 - up}));
    Polyline(sketch_, kYellow, {Q2 - up, Q2, Q3});
    // This edge must be drawn before the fill below. Without it the front face is open on the
    // right, the area leaves its bounding box and FloodFill paints nothing.
    Polyline(sketch_, kYellow, {Q3 - up, Q3});
    FillInsideYellow(sketch_, {(Q2.x() + Q3.x()) / 2, (Q2.y() + Q3.y() - kColumnRise) / 2}, kMaroon,
                     Bounds({Q2 - up, Q2, Q3, Q3 - up}));
    Polyline(sketch_, kYellow, {Q3, Q4, Q4 - up});
    FillInsideYellow(sketch_, {(Q3.x() + Q4.x()) / 2, (Q3.y() + Q4.y() - kColumnRise) / 2}, kMaroon,
                     Bounds({Q3 - up, Q3, Q4, Q4 - up}));
    // The drawing above went into the image alone; this makes it visible.
    ShowSketch();
}

}  // namespace fundo
