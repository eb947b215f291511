/*
 * Turns a table of column reactions, from a file or the clipboard, into a project. Loading stores
 * the raw table in table_; from then on a changed choice leads to Refresh, which imports the table
 * anew with CurrentMapping and rebuilds result_, the preview, the list of unread rows and the
 * state of the OK button. MakeProject reads the template file, refreshes once more so the loads
 * come in the template's units, and builds the columns from result_. Refresh also drops project_,
 * so a project made earlier does not outlive a change of the choices. The dialog closes as
 * accepted when MakeProject succeeds.
 */
#include "shell/project/import_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "model/file_io.h"
#include "model/numbers.h"
#include "project/project_import.h"
#include "project/project_run.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/project/project_table_model.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"

namespace fundo {

namespace {

// Rows of the preview: enough to see the mapping, few enough to show at once.
constexpr int kPreviewRows = 20;
// Unread rows listed; the rest are counted.
constexpr std::size_t kListedUnread = 1000;

// Indexed by axis number 0 to 2, the same numbering the axis choices and AxisMap use.
const char* const kAxes[] = {"X", "Y", "Z"};

// Each item carries an integer that the code reads in place of the text, so wording can change but
// the values cannot. The first item becomes the current one and is thus the default.
QComboBox* Choices(QWidget* parent, const QString& name, std::initializer_list<std::pair<QString, int>> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const auto& [text, value] : items) {
        box->addItem(text, value);
    }
    return box;
}

// One number holds axis and direction: axis * 2, plus 1 when reversed. +X is 0, −X is 1, +Y is 2,
// up to −Z as 5; -1 leaves the choice to the table's layout. CurrentMapping undoes this, so the
// two must change together.
QComboBox* AxisChoices(QWidget* parent, const QString& name) {
    auto* box = Choices(parent, name, {{QStringLiteral("Theo bố cục của bảng"), -1}});
    for (int axis = 0; axis < 3; ++axis) {
        box->addItem(QStringLiteral("+%1 của bảng").arg(QLatin1String(kAxes[axis])), axis * 2);
        box->addItem(QStringLiteral("−%1 của bảng").arg(QLatin1String(kAxes[axis])), axis * 2 + 1);
    }
    return box;
}

QString AxisText(reactions::AxisMap a) {
    return QStringLiteral("%1%2").arg(a.reversed ? QStringLiteral("−") : QStringLiteral("+"), QLatin1String(kAxes[a.axis]));
}

QString BaseName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

ImportDialog::ImportDialog(QWidget* parent, HelpSystem* help) : QDialog(parent) {
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Nhập phản lực chân cột"));
    // Both browse buttons ask for a file through this function; an empty path means the user
    // cancelled.
    askOpenFileName = [this](const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, QString(), filter);
    };

    auto* layout = new QVBoxLayout(this);

    auto* source = new QGroupBox(QStringLiteral("Bảng phản lực"), this);
    auto* sourceRow = new QHBoxLayout(source);
    tablePath_ = new QLineEdit(source);
    tablePath_->setObjectName(QStringLiteral("tablePath"));
    // Not for typing: TakeRead sets this text, so it names the source of the table now held in
    // table_.
    tablePath_->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("Chọn tệp..."), source);
    browse->setObjectName(QStringLiteral("browseTable"));
    auto* paste = new QPushButton(QStringLiteral("Dán từ bộ nhớ tạm"), source);
    paste->setObjectName(QStringLiteral("pasteTable"));
    sourceRow->addWidget(tablePath_, 1);
    sourceRow->addWidget(browse);
    sourceRow->addWidget(paste);
    layout->addWidget(source);

    layout_ = new QLabel(QStringLiteral("Chưa có bảng phản lực"), this);
    layout_->setObjectName(QStringLiteral("layoutLabel"));
    layout_->setWordWrap(true);
    layout->addWidget(layout_);

    auto* mapping = new QGroupBox(QStringLiteral("Cách đọc bảng"), this);
    auto* form = new QFormLayout(mapping);
    // The value 1 is what RowsAreLoadCases looks for.
    rowsAre_ = Choices(mapping, QStringLiteral("rowsAre"),
                       {{QStringLiteral("tổ hợp tải trọng"), 0}, {QStringLiteral("trường hợp tải"), 1}});
    rowsAre_->setToolTip(QStringLiteral("Trường hợp tải: mỗi dòng là một trường hợp tải của cột, các tổ hợp lập "
                                        "từ chúng theo các quy tắc tổ hợp của công trình"));
    vertical_ = Choices(mapping, QStringLiteral("vertical"),
                        {{QStringLiteral("Theo bố cục của bảng"), -1},
                         {QStringLiteral("FX (F1)"), 0},
                         {QStringLiteral("FY (F2)"), 1},
                         {QStringLiteral("FZ (F3)"), 2}});
    footingX_ = AxisChoices(mapping, QStringLiteral("footingX"));
    footingY_ = AxisChoices(mapping, QStringLiteral("footingY"));
    sign_ = Choices(mapping, QStringLiteral("sign"),
                    {{QStringLiteral("Theo bố cục của bảng"), -1},
                     {QStringLiteral("Phản lực tại gối: móng chịu ngược dấu"), 1},
                     {QStringLiteral("Tải trọng lên móng: giữ nguyên dấu"), 0}});
    forceUnit_ = Choices(mapping, QStringLiteral("forceUnit"), {{QStringLiteral("Theo bảng"), -1}});
    // CurrentMapping passes the text of the chosen unit to ParseForceUnit, so these labels must
    // stay spellings it can read. count() before the insertion makes the item's value equal its
    // index: 1 for kN up to 4 for T.
    for (const char* unit : {"kN", "tonf", "kgf", "T"}) {
        forceUnit_->addItem(QString::fromLatin1(unit), forceUnit_->count());
    }
    lengthUnit_ = Choices(mapping, QStringLiteral("lengthUnit"), {{QStringLiteral("Theo bảng"), -1}});
    for (const char* unit : {"m", "cm", "mm"}) {
        lengthUnit_->addItem(QString::fromLatin1(unit), lengthUnit_->count());
    }
    form->addRow(QStringLiteral("Các dòng của bảng là:"), rowsAre_);
    form->addRow(QStringLiteral("Lực đứng là cột"), vertical_);
    form->addRow(QStringLiteral("Trục X của móng"), footingX_);
    form->addRow(QStringLiteral("Trục Y của móng"), footingY_);
    form->addRow(QStringLiteral("Dấu"), sign_);
    form->addRow(QStringLiteral("Đơn vị lực của bảng"), forceUnit_);
    form->addRow(QStringLiteral("Đơn vị dài của bảng"), lengthUnit_);
    // The map of case names beside the choices, so the preview keeps its rows.
    auto* readRow = new QHBoxLayout;
    readRow->addWidget(mapping, 1);
    layout->addLayout(readRow);

    // The preset's rules: a new project of load cases runs with them at once.
    try {
        presetRules_ = PresetCombinationRules();
    } catch (const ProjectError&) {
        // Built in and tested: cannot fail; a project then starts without rules.
    }
    // Collects the distinct load cases of the preset rules in the order first used: rules over A,
    // B and A, C give A, B, C. The note below and the choices in the case map both use this list.
    for (const CombinationRule& rule : presetRules_) {
        for (const auto& factor : rule.factors) {
            if (std::find(ruleCases_.begin(), ruleCases_.end(), factor.first) == ruleCases_.end()) {
                ruleCases_.push_back(factor.first);
            }
        }
    }
    caseMapBox_ = new QGroupBox(QStringLiteral("Tên trường hợp tải trong các tổ hợp"), this);
    auto* caseLayout = new QVBoxLayout(caseMapBox_);
    auto* caseNote = new QLabel(QStringLiteral("Các tổ hợp mẫu dùng %1; để trống: giữ tên của bảng.")
                                    .arg(Q([this] {
                                        std::string names;
                                        for (const std::string& n : ruleCases_) {
                                            names += (names.empty() ? "" : ", ") + n;
                                        }
                                        return names;
                                    }())),
                                caseMapBox_);
    caseNote->setWordWrap(true);
    caseLayout->addWidget(caseNote);
    caseMap_ = new QTableWidget(0, 2, caseMapBox_);
    caseMap_->setObjectName(QStringLiteral("caseMap"));
    caseMap_->setHorizontalHeaderLabels({QStringLiteral("Trường hợp tải của bảng"), QStringLiteral("Trong các tổ hợp")});
    caseMap_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    caseMap_->horizontalHeader()->setStretchLastSection(true);
    caseMap_->verticalHeader()->hide();
    caseMap_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    caseLayout->addWidget(caseMap_);
    // Shown by Refresh when the rows are load cases; names of combinations need no map.
    caseMapBox_->setVisible(false);
    readRow->addWidget(caseMapBox_, 1);

    // The eight headings match, in order, the cells that Refresh writes for a row.
    preview_ = new QTableWidget(0, 8, this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setHorizontalHeaderLabels({QStringLiteral("Dòng"), QStringLiteral("Cột"), QStringLiteral("Tổ hợp"),
                                         QStringLiteral("Nz"), QStringLiteral("Qx"), QStringLiteral("Qy"),
                                         QStringLiteral("Mx"), QStringLiteral("My")});
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->verticalHeader()->hide();
    layout->addWidget(new QLabel(QStringLiteral("Các dòng đầu (tải trọng lên móng):"), this));
    layout->addWidget(preview_, 2);

    unread_ = new QListWidget(this);
    unread_->setObjectName(QStringLiteral("unread"));
    layout->addWidget(new QLabel(QStringLiteral("Các dòng không đọc được:"), this));
    layout->addWidget(unread_, 1);

    auto* templateBox = new QGroupBox(QStringLiteral("Tệp số liệu mẫu (nền đất, vật liệu, tham số)"), this);
    auto* templateRow = new QHBoxLayout(templateBox);
    templatePath_ = new QLineEdit(templateBox);
    templatePath_->setObjectName(QStringLiteral("templatePath"));
    auto* browseTemplate = new QPushButton(QStringLiteral("Chọn tệp..."), templateBox);
    browseTemplate->setObjectName(QStringLiteral("browseTemplate"));
    templateRow->addWidget(templatePath_, 1);
    templateRow->addWidget(browseTemplate);
    layout->addWidget(templateBox);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(message_);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("Tạo công trình"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("ok"));
    buttons->addButton(QStringLiteral("Hủy bỏ"), QDialogButtonBox::RejectRole);
    if (help != nullptr) {
        buttons->addButton(MakeHelpButton(this, *help, kImportHelpTopic, buttons), QDialogButtonBox::HelpRole);
    }
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ImportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ImportDialog::reject);

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = askOpenFileName(QStringLiteral("Chọn bảng phản lực"),
                                             QStringLiteral("Bảng phản lực (*.csv *.txt *.tsv *.xlsx *.ods);;Mọi tệp (*)"));
        if (!path.isEmpty()) {
            LoadTableFile(path);
        }
    });
    connect(paste, &QPushButton::clicked, this, [this] { LoadTableText(QApplication::clipboard()->text()); });
    connect(browseTemplate, &QPushButton::clicked, this, [this] {
        const QString path = askOpenFileName(QStringLiteral("Chọn tệp số liệu mẫu"), QStringLiteral("Tệp số liệu (*.FDO *.fdo)"));
        if (!path.isEmpty()) {
            SetTemplateFile(path);
        }
    });
    // editingFinished comes on Enter or when the field loses focus, so the template is not read
    // again for each letter typed. The units must be read before Refresh, which uses them through
    // CurrentMapping.
    connect(templatePath_, &QLineEdit::editingFinished, this, [this] {
        ReadTemplateUnits();
        Refresh();
    });
    // Connected after the boxes are filled, because adding the first item already changes the
    // current index and would start Refresh on a half-built dialog.
    for (QComboBox* box : {rowsAre_, vertical_, footingX_, footingY_, sign_, forceUnit_, lengthUnit_}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    }
    resize(820, 760);
    // With no table yet, this puts the dialog in its empty state, with the OK button off.
    Refresh();
}

void ImportDialog::Refuse(const QString& message) { message_->setText(message); }

bool ImportDialog::RowsAreLoadCases() const { return rowsAre_->currentData().toInt() == 1; }

// Gives null for a row that has no box.
QComboBox* ImportDialog::caseTargetBox(int row) const {
    return qobject_cast<QComboBox*>(caseMap_->cellWidget(row, 1));
}

// Holds only real renamings. A blank target, or one equal to the table's own name, is left out:
// "A" given as " B " yields A to B, while "A" given as "A" yields nothing. Targets are trimmed
// here because caseTargets_ keeps them as typed.
std::map<std::string, std::string> ImportDialog::CaseNames() const {
    std::map<std::string, std::string> names;
    // Walks the cases of the present table, not caseTargets_, which may still hold names typed for
    // an earlier table.
    for (const std::string& name : shownCases_) {
        const auto it = caseTargets_.find(name);
        const std::string target = it == caseTargets_.end() ? std::string() : S(Q(it->second).trimmed());
        if (!target.empty() && target != name) {
            names[name] = target;
        }
    }
    return names;
}

void ImportDialog::ShowCaseNames() {
    const std::vector<std::string> names = TableCaseNames(result_.rows);
    // Refresh also runs while the user types in one of these boxes. Without this return the rows
    // would be rebuilt at each key press, destroying the box being typed in.
    if (names == shownCases_) {
        return;
    }
    shownCases_ = names;
    caseMap_->setRowCount(static_cast<int>(names.size()));
    for (int r = 0; r < caseMap_->rowCount(); ++r) {
        const std::string& name = names[static_cast<std::size_t>(r)];
        caseMap_->setItem(r, 0, new QTableWidgetItem(Q(name)));
        auto* box = new QComboBox(caseMap_);
        box->setEditable(true);
        box->addItem(QString());
        for (const std::string& c : ruleCases_) {
            box->addItem(Q(c));
        }
        // A name the rules use already needs no renaming.
        const auto typed = caseTargets_.find(name);
        // A name typed before comes first, even a blank one, so the user's choice survives a
        // change of table. Failing that, a case the rules know is shown as itself, and an unknown
        // one stays blank.
        box->setCurrentText(typed != caseTargets_.end() ? Q(typed->second)
                            : std::find(ruleCases_.begin(), ruleCases_.end(), name) != ruleCases_.end()
                                ? Q(name)
                                : QString());
        // Connected after the text is set, so filling the box does not start Refresh from within
        // Refresh. `name` is captured by value because the list it comes from is local.
        connect(box, &QComboBox::currentTextChanged, this, [this, name](const QString& text) {
            caseTargets_[name] = S(text);
            Refresh();
        });
        caseMap_->setCellWidget(r, 1, box);
    }
}

// A refused read changes the message alone: the former table, its source and its preview stay in
// use. On success the new table replaces the old one and is imported at once.
void ImportDialog::TakeRead(reactions::TableRead read, const QString& source) {
    if (!read.table) {
        Refuse(QStringLiteral("Không đọc được bảng phản lực %1: %2").arg(source, Q(read.refusal)));
        return;
    }
    table_ = std::move(*read.table);
    readerUnread_ = std::move(read.unread);
    tablePath_->setText(source);
    message_->clear();
    Refresh();
}

bool ImportDialog::LoadTableFile(const QString& path) {
    reactions::TableRead read = reactions::ReadTableFile(S(path));
    // Asked before the move, since `read` should not be looked at once it has been handed over.
    const bool ok = read.table.has_value();
    TakeRead(std::move(read), path);
    return ok;
}

bool ImportDialog::LoadTableText(const QString& text) {
    // A clipboard without text, such as one holding a picture, gives an empty string and is
    // refused here.
    if (text.trimmed().isEmpty()) {
        Refuse(QStringLiteral("Bộ nhớ tạm không có bảng nào"));
        return false;
    }
    reactions::TableRead read = reactions::ParseTextTable(S(text));
    const bool ok = read.table.has_value();
    TakeRead(std::move(read), QStringLiteral("(bộ nhớ tạm)"));
    return ok;
}

// Setting the text from code does not emit editingFinished, so the two steps of that handler are
// repeated here.
void ImportDialog::SetTemplateFile(const QString& path) {
    templatePath_->setText(path);
    ReadTemplateUnits();
    Refresh();
}

// Both units are cleared first, so a blank path or an unreadable file leaves none, not those of
// the previous template. The file is tried on a separate project, which leaves project_ alone.
void ImportDialog::ReadTemplateUnits() {
    intoForce_.reset();
    intoLength_.reset();
    const QString path = templatePath_->text().trimmed();
    if (path.isEmpty()) {
        return;
    }
    try {
        Project probe;
        probe.templateText = ReadWholeFile(S(path));
        const Problem base = TemplateProblem(probe);
        intoForce_ = reactions::ParseForceUnit(base.units.forceLabel());
        intoLength_ = reactions::ParseLengthUnit(base.units.lengthLabel());
    } catch (const FileError&) {
        // Said when the project is made; the preview stays in the table's units.
    } catch (const ProjectError&) {
    }
}

// Only definite choices are filled in; a value of -1, or index 0 for the units, leaves the field
// to what the table itself says.
reactions::Mapping ImportDialog::CurrentMapping() const {
    reactions::Mapping m;
    if (const int v = vertical_->currentData().toInt(); v >= 0) {
        m.vertical = v;
    }
    // Splits the number made in AxisChoices: 3 gives axis 3 / 2 = 1 and remainder 1, hence −Y; 4
    // gives axis 2 and remainder 0, hence +Z.
    if (const int x = footingX_->currentData().toInt(); x >= 0) {
        m.footingX = reactions::AxisMap{x / 2, x % 2 == 1};
    }
    if (const int y = footingY_->currentData().toInt(); y >= 0) {
        m.footingY = reactions::AxisMap{y / 2, y % 2 == 1};
    }
    // There are three states: 1 changes the sign of the loads, 0 keeps it, and -1 leaves the field
    // unset for the layout to decide.
    if (const int s = sign_->currentData().toInt(); s >= 0) {
        m.reactions = s == 1;
    }
    if (forceUnit_->currentIndex() > 0) {
        m.force = reactions::ParseForceUnit(S(forceUnit_->currentText()));
    }
    if (lengthUnit_->currentIndex() > 0) {
        m.length = reactions::ParseLengthUnit(S(lengthUnit_->currentText()));
    }
    // These are the units to convert into; they are empty while no template has been read.
    m.intoForce = intoForce_;
    m.intoLength = intoLength_;
    return m;
}

// Clears what was shown before doing anything else, so the early returns below leave no rows of an
// earlier reading behind.
void ImportDialog::Refresh() {
    preview_->setRowCount(0);
    unread_->clear();
    // A project made under the former choices no longer fits what the dialog shows.
    project_.reset();
    if (!table_) {
        result_ = {};
        ok_->setEnabled(false);
        return;
    }
    // Starts from the raw table each time, so changes of unit or sign do not pile up from one
    // refresh to the next.
    result_ = reactions::ImportReactions(*table_, CurrentMapping());
    const bool cases = RowsAreLoadCases();
    caseMapBox_->setVisible(cases);
    preview_->horizontalHeaderItem(2)->setText(cases ? QStringLiteral("Trường hợp tải") : QStringLiteral("Tổ hợp"));
    // Must come before CaseNames() below, which goes through the shownCases_ list set here.
    ShowCaseNames();
    // What the reader could not split and what the rows could not give, in line order.
    std::vector<reactions::RowProblem> unread = readerUnread_;
    unread.insert(unread.end(), result_.unread.begin(), result_.unread.end());
    if (cases) {
        // A trial run to learn which rows would be refused. Its columns are thrown away, so an
        // empty section is enough; MakeProject repeats the step with the template's section.
        const LoadCaseColumns read = LoadCaseColumnsFromReactions(result_.rows, Section{}, CaseNames());
        unread.insert(unread.end(), read.refused.begin(), read.refused.end());
    }
    // A stable sort keeps problems of the same line in the order added: the reader's first, then
    // the import's, then those of the load cases.
    std::stable_sort(unread.begin(), unread.end(),
                     [](const reactions::RowProblem& a, const reactions::RowProblem& b) { return a.line < b.line; });
    result_.unread = unread;
    // The list is cut at its limit: 1200 unread rows give 1000 entries and one last line that
    // counts the other 200.
    for (std::size_t i = 0; i < unread.size() && i < kListedUnread; ++i) {
        unread_->addItem(QStringLiteral("Dòng %1: %2").arg(unread[i].line).arg(Q(unread[i].reason)));
    }
    if (unread.size() > kListedUnread) {
        unread_->addItem(QStringLiteral("... và %1 dòng khác").arg(unread.size() - kListedUnread));
    }
    // The unread rows are already listed at this point, so they stay visible beside the reason for
    // the refusal.
    if (!result_.recognised) {
        layout_->setText(QStringLiteral("Không nhận ra bảng: %1").arg(Q(result_.refusal)));
        ok_->setEnabled(false);
        return;
    }
    const char* const forceNames[] = {"FX", "FY", "FZ"};
    QString units;
    // An empty name means the table states no force unit. The units of FZ and MX stand for those
    // of the forces and the moments; kN for both, with a length of m, reads "kN, kN·m".
    if (!result_.tableUnits[reactions::kFZ].force.name.empty()) {
        units = QStringLiteral("; đơn vị của bảng: %1").arg(Q(result_.tableUnits[reactions::kFZ].force.name));
        if (result_.tableUnits[reactions::kMX].length) {
            units += QStringLiteral(", %1·%2").arg(Q(result_.tableUnits[reactions::kMX].force.name),
                                                   Q(result_.tableUnits[reactions::kMX].length->name));
        }
    }
    units += result_.converted ? QStringLiteral("; đã đổi sang đơn vị của tệp mẫu")
                               : QStringLiteral("; tải trọng giữ đơn vị của bảng");
    // The first three arg calls fill %1 to %3. The last one fills %4 to %8 in a single pass, so a
    // percent sign inside one of its texts is not taken for another place to fill.
    layout_->setText(QStringLiteral("Bảng dạng %1 (dòng tiêu đề %2), %3 dòng đọc được; lực đứng %4, X của móng %5, "
                                    "Y của móng %6, %7%8")
                         .arg(QString::fromUtf8(reactions::LayoutName(result_.layout)))
                         .arg(result_.headerLine)
                         .arg(result_.rows.size())
                         .arg(QLatin1String(forceNames[result_.vertical]), AxisText(result_.footingX),
                              AxisText(result_.footingY),
                              result_.reactions ? QStringLiteral("phản lực đổi dấu") : QStringLiteral("giữ dấu"), units));
    // A table of 7 rows shows 7, one of 500 shows the first 20.
    const int shown = static_cast<int>(std::min<std::size_t>(result_.rows.size(), kPreviewRows));
    preview_->setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        const reactions::Reaction& row = result_.rows[static_cast<std::size_t>(r)];
        // The order follows the headings set in the constructor. The third cell is the load case
        // or the combination, as its heading was set above.
        const QString cells[] = {QString::number(row.line),
                                 Q(row.joint),
                                 Q(cases ? row.outputCase : row.combination),
                                 ProjectTableModel::ShownLoad(row.loads.Nz),
                                 ProjectTableModel::ShownLoad(row.loads.Qx),
                                 ProjectTableModel::ShownLoad(row.loads.Qy),
                                 ProjectTableModel::ShownLoad(row.loads.Mx),
                                 ProjectTableModel::ShownLoad(row.loads.My)};
        for (int c = 0; c < 8; ++c) {
            preview_->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
    // One readable row is enough to go on; rows that could not be read are listed but do not block
    // the user.
    ok_->setEnabled(!result_.rows.empty());
}

// Each refusal puts its reason in the message line and returns nullopt with project_ empty. The
// project is built in a local variable and stored at the very end, when nothing can fail any more.
std::optional<Project> ImportDialog::MakeProject() {
    project_.reset();
    if (!result_.recognised || result_.rows.empty()) {
        Refuse(QStringLiteral("Chưa có dòng phản lực nào đọc được"));
        return std::nullopt;
    }
    const QString path = templatePath_->text().trimmed();
    if (path.isEmpty()) {
        Refuse(QStringLiteral("Hãy chọn tệp số liệu mẫu"));
        return std::nullopt;
    }
    Project project;
    // Keeps the file's name without its folder; the content itself goes into the project as
    // templateText.
    project.templateName = S(BaseName(path));
    Problem base;
    try {
        project.templateText = ReadWholeFile(S(path));
        base = TemplateProblem(project);
    } catch (const FileError& e) {
        Refuse(QStringLiteral("Không đọc được tệp %1: %2").arg(Q(e.path()), Q(e.reason())));
        return std::nullopt;
    } catch (const ProjectError& e) {
        Refuse(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // The column size comes from the template, since the columns built below are given this
    // section. Without a usable size no column can be made.
    const std::optional<Section> section = TemplateSection(base);
    if (!section) {
        Refuse(QStringLiteral("Tệp mẫu %1 không cho kích thước cột (%2 phải là số lớn hơn 0)")
                   .arg(path, base.options.footingShape == FootingShape::CircularColumn ? QStringLiteral("DZC")
                                                                                         : QStringLiteral("BXC, AYC")));
        return std::nullopt;
    }
    // The loads must be in the template's units: read again with them.
    ReadTemplateUnits();
    // Rebuilds result_ in the units just read, which the steps below rely on. It also empties
    // project_, which is why the new project is still held in the local variable.
    Refresh();
    project.title = base.title;
    if (RowsAreLoadCases()) {
        LoadCaseColumns read = LoadCaseColumnsFromReactions(result_.rows, *section, CaseNames());
        // Some refused rows are acceptable, as Refresh has listed them for the user. When 4 rows
        // out of 4 are refused, nothing is left to build from.
        if (read.columns.empty() || read.refused.size() == result_.rows.size()) {
            Refuse(QStringLiteral("Không có dòng nào của bảng là một trường hợp tải"));
            return std::nullopt;
        }
        project.columns = std::move(read.columns);
        // Rows of load cases carry no combinations of their own, so the project takes the preset's
        // rules along; the list is empty if the preset could not be had.
        project.combinationRules = presetRules_;
    } else {
        project.columns = ColumnsFromReactions(result_.rows, *section);
    }
    // One problem in the grouping is enough to give up the project; the message line shows the
    // first of them.
    const std::vector<std::string> problems = GroupColumns(project);
    if (!problems.empty()) {
        Refuse(Q(problems.front()));
        return std::nullopt;
    }
    project_ = std::move(project);
    // The caller gets a copy, and project_ keeps the project after the dialog has closed.
    return project_;
}

// On a failure the dialog stays open with the reason that MakeProject has shown. The returned
// project can be dropped here, since project_ holds it too.
void ImportDialog::accept() {
    if (MakeProject()) {
        QDialog::accept();
    }
}

}  // namespace fundo
