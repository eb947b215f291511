/*
 * Runs a window that edits one project of foundation columns, calculates all of its types on a
 * worker thread and shows, exports or opens what comes out. The window's state is project_, path_
 * and the optional result_; the tables are redrawn from it, through the Show methods or the column
 * model's Reload. A run works on a copy of the project and leaves its outcome in pending_, which
 * Finished takes over as result_ only when the run was neither cancelled nor had problems. A
 * change of the whole project goes through SetProject, which first ends a run in progress.
 */
#include "shell/project/project_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "model/data_file.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "output/dossier.h"
#include "output/project_dossier.h"
#include "output/qt_canvas.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"
#include "shell/project/combination_rules_dialog.h"
#include "shell/project/project_filter.h"
#include "shell/project/project_table_model.h"

namespace fundo {

namespace {

const QString kProjectFilter = QStringLiteral("Công trình (*.json);;Mọi tệp (*)");

// Leaving ItemIsEditable out of the flags makes the cell read-only. The table that gets the item
// through setItem becomes its owner.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A result cell; with `number`, it sorts by that number.
QStandardItem* ResultCell(const QString& text, std::optional<double> number = std::nullopt) {
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The key is the value itself, not its formatted text, since as text "10" would come before
    // "9". A cell without a number, such as "-", gets no key.
    if (number) {
        item->setData(*number, kSortRole);
    }
    return item;
}

// One pair of colours for a verdict that holds and one for a verdict that fails, shared by the
// results table and the checks table.
const QColor kHoldsBack(0xc8, 0xf0, 0xc8), kHoldsText(0x00, 0x70, 0x00);
const QColor kFailsBack(0xf8, 0xc8, 0xc8), kFailsText(0xb0, 0x00, 0x00);

// A template because QStandardItem and QTableWidgetItem have no common base that offers these
// setters.
template <typename Item>
void Colour(Item* item, bool holds) {
    item->setBackground(holds ? kHoldsBack : kFailsBack);
    item->setForeground(holds ? kHoldsText : kFailsText);
}

QString VerdictText(bool holds) { return holds ? QStringLiteral("Đạt") : QStringLiteral("Không đạt"); }

// A ratio that is infinite or not a number has no useful figure to show, so it becomes a dash.
QString RatioText(double r) { return std::isfinite(r) ? Q(FormatFixed(r, 0, 2)) : QStringLiteral("-"); }

// A "Lọc:" box before a table; the proxy keeps the rows holding its text.
QLineEdit* FilterBox(QWidget* parent, QHBoxLayout* row, ProjectFilterProxy* proxy, const QString& name,
                     const QString& hint) {
    row->addWidget(new QLabel(QStringLiteral("Lọc:"), parent));
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setClearButtonEnabled(true);
    box->setPlaceholderText(hint);
    row->addWidget(box, 1);
    // textChanged also fires for the clear button and for text set from code, so the proxy follows
    // the box however its text changes.
    QObject::connect(box, &QLineEdit::textChanged, proxy, &ProjectFilterProxy::SetFilterText);
    return box;
}

// Sorted on a header's click; a third click gives back the project's order.
void Sortable(QTableView* view) {
    // The order of these calls matters: setSortingEnabled sorts at once by the header's current
    // indicator, so the indicator is first set to no section (-1). Otherwise the table would open
    // sorted instead of in the project's order.
    view->horizontalHeader()->setSortIndicatorClearable(true);
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
}

}  // namespace

ProjectWindow::ProjectWindow(QWidget* parent, HelpSystem* help) : QMainWindow(parent), help_(help) {
    setObjectName(QStringLiteral("ProjectWindow"));
    // The save prompt, the message box and the run of the rules dialog are callables held in
    // members. The methods below go through them, so replacing one changes how the whole window
    // asks or reports. An empty file name means the user gave up.
    askSaveFileName = [this](const QString& title, const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, proposed, filter);
    };
    showMessage = [this](const QString& message) {
        QMessageBox::warning(this, QStringLiteral("Công trình"), message);
    };
    // True only when the dialog was accepted; EditCombinationRules drops the changes otherwise.
    runRulesDialog = [](CombinationRulesDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    presetPath = DataFolder(QCoreApplication::applicationDirPath() + QLatin1Char('/')) +
                 QStringLiteral("tohop_co_ban.json");

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Vertical, central);

    auto* columnsBox = new QGroupBox(QStringLiteral("Các cột và tổ hợp tải trọng"), splitter);
    auto* columnsLayout = new QVBoxLayout(columnsBox);
    // The model keeps a reference to project_, not a copy. A new project must therefore be
    // assigned into the same object, followed by Reload, as SetProject does.
    model_ = new ProjectTableModel(project_, this);
    columnsProxy_ = new ProjectFilterProxy({ProjectTableModel::kColumn, ProjectTableModel::kType}, this);
    columnsProxy_->setSourceModel(model_);
    auto* columnsRow = new QHBoxLayout;
    columnsFilter_ = FilterBox(columnsBox, columnsRow, columnsProxy_, QStringLiteral("columnsFilter"),
                               QStringLiteral("nhãn cột hoặc kiểu móng"));
    auto* rules = new QPushButton(QStringLiteral("Tổ hợp tải trọng..."), columnsBox);
    rules->setObjectName(QStringLiteral("combinationRules"));
    rules->setToolTip(QStringLiteral("Các tổ hợp lập từ trường hợp tải của cột và hệ số của chúng"));
    columnsRow->addWidget(rules);
    columnsLayout->addLayout(columnsRow);
    table_ = new QTableView(columnsBox);
    table_->setObjectName(QStringLiteral("columnsTable"));
    table_->setModel(columnsProxy_);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Sortable(table_);
    columnsLayout->addWidget(table_);
    message_ = new QLabel(columnsBox);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    columnsLayout->addWidget(message_);

    auto* typesBox = new QGroupBox(QStringLiteral("Các kiểu móng"), splitter);
    auto* typesLayout = new QVBoxLayout(typesBox);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(QStringLiteral("Lực dọc trong khoảng (%)"), typesBox));
    percent_ = new QDoubleSpinBox(typesBox);
    percent_->setObjectName(QStringLiteral("percent"));
    percent_->setRange(0, 100);
    percent_->setDecimals(1);
    groupRow->addWidget(percent_);
    auto* group = new QPushButton(QStringLiteral("Nhóm lại"), typesBox);
    group->setObjectName(QStringLiteral("group"));
    groupRow->addWidget(group);
    groupRow->addSpacing(24);
    // The step the types' sizes are rounded up to; the file refuses 0.
    groupRow->addWidget(new QLabel(QStringLiteral("Làm tròn kích thước lên (mm)"), typesBox));
    rounding_ = new QDoubleSpinBox(typesBox);
    rounding_->setObjectName(QStringLiteral("rounding"));
    rounding_->setRange(1, 1000);
    rounding_->setDecimals(0);
    groupRow->addWidget(rounding_);
    groupRow->addStretch(1);
    typesLayout->addLayout(groupRow);
    types_ = new QTableWidget(0, 3, typesBox);
    types_->setObjectName(QStringLiteral("typesTable"));
    types_->setHorizontalHeaderLabels({QStringLiteral("Kiểu móng"), QStringLiteral("Số cột"), QStringLiteral("Các cột")});
    types_->horizontalHeader()->setStretchLastSection(true);
    typesLayout->addWidget(types_);

    auto* resultsBox = new QGroupBox(QStringLiteral("Kết quả theo kiểu móng"), splitter);
    auto* resultsLayout = new QVBoxLayout(resultsBox);
    auto* runRow = new QHBoxLayout;
    run_ = new QPushButton(QStringLiteral("Tính toàn bộ"), resultsBox);
    run_->setObjectName(QStringLiteral("runAll"));
    cancel_ = new QPushButton(QStringLiteral("Dừng"), resultsBox);
    cancel_->setObjectName(QStringLiteral("cancelRun"));
    // Enabled by RunAll and disabled again by Finished, the opposite of the run button.
    cancel_->setEnabled(false);
    progress_ = new QProgressBar(resultsBox);
    progress_->setObjectName(QStringLiteral("progress"));
    // A range of 0 to 1 with value 0 draws an empty bar. A range of 0 to 0 would mean "busy" to
    // Qt, which is what RunAll uses at the start.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    openType_ = new QPushButton(QStringLiteral("Mở kiểu móng"), resultsBox);
    openType_->setObjectName(QStringLiteral("openType"));
    // This button and the two export buttons stay off until ShowResults has at least one type to
    // show.
    openType_->setEnabled(false);
    exportSchedule_ = new QPushButton(QStringLiteral("Xuất bảng thống kê XLSX..."), resultsBox);
    exportSchedule_->setObjectName(QStringLiteral("exportSchedule"));
    exportSchedule_->setEnabled(false);
    runRow->addWidget(run_);
    runRow->addWidget(cancel_);
    runRow->addWidget(progress_, 1);
    runRow->addWidget(openType_);
    runRow->addWidget(exportSchedule_);
    dossier_ = new QPushButton(QStringLiteral("Thuyết minh công trình..."), resultsBox);
    dossier_->setObjectName(QStringLiteral("projectDossier"));
    dossier_->setEnabled(false);
    runRow->addWidget(dossier_);
    // The help system is optional: without one the row simply has no help button.
    if (help_ != nullptr) {
        runRow->addWidget(MakeHelpButton(this, *help_, kProjectHelpTopic, resultsBox));
    }
    resultsLayout->addLayout(runRow);
    // Row r of this source model is always type r of result_->types. currentType depends on that
    // to get from a selected row back to its type, so rows must be appended in the order of the
    // types.
    results_ = new QStandardItemModel(0, kResFieldCount, this);
    resultsProxy_ = new ProjectFilterProxy({kResType, kResColumns}, this);
    resultsProxy_->setSourceModel(results_);
    auto* resultsRow = new QHBoxLayout;
    resultsFilter_ = FilterBox(resultsBox, resultsRow, resultsProxy_, QStringLiteral("resultsFilter"),
                               QStringLiteral("kiểu móng hoặc nhãn cột"));
    resultsLayout->addLayout(resultsRow);
    auto* resultsSplitter = new QSplitter(Qt::Vertical, resultsBox);
    resultsView_ = new QTableView(resultsSplitter);
    resultsView_->setObjectName(QStringLiteral("resultsTable"));
    resultsView_->setModel(resultsProxy_);
    // Selecting whole rows, one at a time, lets the current index stand for one type, whichever
    // cell was clicked.
    resultsView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultsView_->setSelectionMode(QAbstractItemView::SingleSelection);
    resultsView_->setWordWrap(false);
    Sortable(resultsView_);
    auto* checksBox = new QWidget(resultsSplitter);
    auto* checksLayout = new QVBoxLayout(checksBox);
    checksLayout->setContentsMargins(0, 0, 0, 0);
    checksTitle_ = new QLabel(checksBox);
    checksTitle_->setObjectName(QStringLiteral("checksTitle"));
    checksTitle_->setWordWrap(true);
    checksLayout->addWidget(checksTitle_);
    checks_ = new QTableWidget(0, kChkFieldCount, checksBox);
    checks_->setObjectName(QStringLiteral("checksTable"));
    // Labels go by position and must follow the order of the kChk fields: the first five belong to
    // the classic check, the other six to the current-code check beside it.
    checks_->setHorizontalHeaderLabels({QStringLiteral("Phương pháp cổ điển"), QStringLiteral("Cột"),
                                        QStringLiteral("Tổ hợp"), QStringLiteral("Tỷ số"), QStringLiteral("Kết luận"),
                                        QStringLiteral("Tiêu chuẩn hiện hành"), QStringLiteral("Điều khoản"),
                                        QStringLiteral("Cột"), QStringLiteral("Tổ hợp"),
                                        QStringLiteral("Hệ số sử dụng"), QStringLiteral("Kết luận")});
    checks_->verticalHeader()->hide();
    checks_->resizeColumnsToContents();  // the headers readable before a run
    checksLayout->addWidget(checks_);
    resultsSplitter->setStretchFactor(0, 1);
    resultsSplitter->setStretchFactor(1, 1);
    resultsLayout->addWidget(resultsSplitter, 1);
    totals_ = new QLabel(resultsBox);
    totals_->setObjectName(QStringLiteral("scheduleTotals"));
    resultsLayout->addWidget(totals_);

    // The results hold the types and the selected type's checks.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 3);
    layout->addWidget(splitter);
    setCentralWidget(central);

    // The model has left the project as it was, so a refusal only shows its reason and does not
    // mark the project modified.
    connect(model_, &ProjectTableModel::refused, this, [this](const QString& m) {
        message_->setStyleSheet(QStringLiteral("color: #b00000"));
        message_->setText(m);
    });
    // An edit may have moved a column to another type, so the table of types is rebuilt. Clearing
    // the label also removes the reason of an earlier refusal.
    connect(model_, &ProjectTableModel::edited, this, [this] {
        message_->clear();
        SetModified(true);
        ShowTypes();
    });
    // Only a value that differs from the project's counts as a change; the same holds for the
    // rounding step below.
    connect(percent_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (v != project_.grouping.percent) {
            project_.grouping.percent = v;
            SetModified(true);
        }
    });
    connect(rounding_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (v != project_.roundingMm) {
            project_.roundingMm = v;
            SetModified(true);
        }
    });
    connect(group, &QPushButton::clicked, this, &ProjectWindow::Group);
    connect(run_, &QPushButton::clicked, this, &ProjectWindow::RunAll);
    connect(cancel_, &QPushButton::clicked, this, &ProjectWindow::CancelRun);
    connect(openType_, &QPushButton::clicked, this, &ProjectWindow::OpenSelectedType);
    connect(exportSchedule_, &QPushButton::clicked, this, &ProjectWindow::ExportSchedule);
    connect(rules, &QPushButton::clicked, this, &ProjectWindow::EditCombinationRules);
    // Connected after setModel, because setModel gives the view a new selection model and a
    // connection to the earlier one would be lost.
    connect(resultsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ProjectWindow::ShowChecks);
    // A filter that hides the current type leaves no checks shown.
    connect(resultsProxy_, &QAbstractItemModel::rowsRemoved, this, &ProjectWindow::ShowChecks);
    connect(resultsProxy_, &QAbstractItemModel::rowsInserted, this, &ProjectWindow::ShowChecks);
    connect(resultsProxy_, &QAbstractItemModel::modelReset, this, &ProjectWindow::ShowChecks);
    connect(dossier_, &QPushButton::clicked, this, &ProjectWindow::WriteProjectDossierFile);
    resize(1000, 800);
    // Comes last because it fills the tables, boxes and labels made above. An empty project with
    // an empty path opens as a new, unmodified one.
    SetProject(Project{}, QString());
}

ProjectWindow::~ProjectWindow() {
    // The worker holds a copy of the project only; it stops at the next calculation.
    if (thread_ != nullptr) {
        cancel_flag_ = true;
        // The run's options point at cancel_flag_, a member of this window, so the thread must
        // have ended before the members are destroyed. The thread is then deleted directly,
        // without Finished, as there is nothing left to show.
        thread_->wait();
        delete thread_;
    }
}

// The title is made from path_ as it is now, so a caller that changes the path must set it first.
// For a modified nha.json it reads "Công trình - nha.json *"; with no path the name is "Công trình
// mới".
void ProjectWindow::SetModified(bool modified) {
    modified_ = modified;
    const QString name = path_.isEmpty() ? QStringLiteral("Công trình mới") : QFileInfo(path_).fileName();
    setWindowTitle(QStringLiteral("Công trình - %1%2").arg(name, modified ? QStringLiteral(" *") : QString()));
}

void ProjectWindow::SetProject(Project project, const QString& path) {
    // Must come before the assignment: ending a run calls Finished, which still redraws the
    // results and the message for the old project. What it shows is replaced further down.
    CancelRun();
    project_ = std::move(project);
    path_ = path;
    // The results belong to the project just replaced. They are dropped before ShowResults, which
    // then empties the results table and turns its buttons off.
    result_.reset();
    // The length unit of the results' headers comes from the project's template. If the template
    // cannot be turned into a problem, the default units are used and the project still opens.
    try {
        units_ = TemplateProblem(project_).units;
    } catch (const ProjectError&) {
        units_ = UnitSystem{};
    }
    model_->Reload();
    table_->resizeColumnsToContents();
    // The box shows one decimal, so a percent of 12.34 from a file becomes 12.3 in it. With
    // signals on, that rounded value would be written back into the project and mark it modified.
    percent_->blockSignals(true);
    percent_->setValue(project_.grouping.percent);
    percent_->blockSignals(false);
    // A step the box cannot show (a fraction of a millimetre, beyond its
    // range, written in the file by hand) is shown rounded and kept until
    // the user changes it.
    rounding_->blockSignals(true);
    rounding_->setValue(project_.roundingMm);
    rounding_->blockSignals(false);
    message_->clear();
    ShowTypes();
    ShowResults();
    progress_->setRange(0, 1);
    progress_->setValue(0);
    // Columns without a path are work that no file holds yet, so such a project starts as
    // modified. An empty new project, or one that came with a path, does not.
    SetModified(path.isEmpty() && !project_.columns.empty());
}

bool ProjectWindow::OpenProjectFile(const QString& path) {
    // The file is read into a local project, so one that cannot be read leaves the open project,
    // its results and any run in progress untouched.
    Project read;
    std::vector<std::string> warnings;
    try {
        ReadProjectFile(S(path), read, warnings);
    } catch (const FileError& e) {
        showMessage(QStringLiteral("Không đọc được tệp %1: %2").arg(Q(e.path()), Q(e.reason())));
        return false;
    } catch (const ProjectError& e) {
        showMessage(QString::fromUtf8(e.what()));
        return false;
    }
    // Warnings are written after this call because SetProject clears the message label. They do
    // not stop the project from opening.
    SetProject(std::move(read), path);
    if (!warnings.empty()) {
        QStringList lines;
        for (const std::string& w : warnings) {
            lines << Q(w);
        }
        message_->setStyleSheet(QStringLiteral("color: #b00000"));
        message_->setText(lines.join(QLatin1Char('\n')));
    }
    return true;
}

// Returns true only once the file is written. Giving up the prompt or a failed write returns false
// and leaves both the path and the modified mark as they were.
bool ProjectWindow::Save() {
    QString path = path_;
    if (path.isEmpty()) {
        path = askSaveFileName(QStringLiteral("Lưu công trình"), QStringLiteral("congtrinh.json"), kProjectFilter);
        if (path.isEmpty()) {
            return false;
        }
        // A name typed without a suffix gets one: "nha" becomes "nha.json". A name that already
        // has a suffix is kept as typed.
        if (QFileInfo(path).suffix().isEmpty()) {
            path += QStringLiteral(".json");
        }
    }
    try {
        WriteProjectFile(project_, S(path));
    } catch (const FileError& e) {
        showMessage(QStringLiteral("Không ghi được tệp %1: %2").arg(Q(e.path()), Q(e.reason())));
        return false;
    }
    // The path is taken over only after the write succeeded, so after a failed first save the next
    // one asks for a name again. It is set before SetModified, which puts it in the title.
    path_ = path;
    SetModified(false);
    return true;
}

void ProjectWindow::Group() {
    // "Nhóm lại" asks for the rule again, over types written by hand.
    project_.grouping.mode = GroupingMode::Rule;
    // Grouping rewrites the project in place, so both tables are refreshed and the project is
    // marked modified even when problems come back; the grouping mode was set in any case.
    const std::vector<std::string> problems = GroupColumns(project_);
    model_->Reload();
    ShowTypes();
    SetModified(true);
    if (problems.empty()) {
        message_->setStyleSheet(QString());
        message_->setText(QStringLiteral("Đã nhóm %1 cột thành %2 kiểu móng")
                              .arg(project_.columns.size())
                              .arg(project_.types.size()));
    } else {
        QStringList lines;
        for (const std::string& p : problems) {
            lines << Q(p);
        }
        message_->setStyleSheet(QStringLiteral("color: #b00000"));
        message_->setText(lines.join(QLatin1Char('\n')));
    }
}

// Gathers the columns by type name. With types M1 and M2 in the project, C1 and C2 in M1 and C3 in
// a handwritten X, the order is M1, M2, X; M2 has no column and is removed, leaving M1 with 2
// columns and X with 1.
void ProjectWindow::ShowTypes() {
    // In the order of the project's types (M1, M2, ...), then any written by hand.
    std::map<std::string, QStringList> members;
    std::vector<std::string> order;
    for (const TypeChoices& t : project_.types) {
        if (!members.count(t.name)) {
            // The bare access creates an empty entry. It marks the name as seen, so neither a
            // second type of that name nor a column of that type adds it to the order again.
            members[t.name];
            order.push_back(t.name);
        }
    }
    for (const ProjectColumn& c : project_.columns) {
        // Tested before the line that adds the label, since that access creates the entry and the
        // name would then never reach the order.
        if (!members.count(c.type)) {
            order.push_back(c.type);
        }
        members[c.type] << Q(c.label);
    }
    // A type no column is in any more is not shown.
    order.erase(std::remove_if(order.begin(), order.end(), [&members](const std::string& t) { return members[t].isEmpty(); }),
                order.end());
    types_->setRowCount(static_cast<int>(order.size()));
    for (int r = 0; r < static_cast<int>(order.size()); ++r) {
        const QStringList& labels = members[order[static_cast<std::size_t>(r)]];
        // Columns with no type yet share the empty name and so form one row, shown as "(chưa có)".
        const QString name = order[static_cast<std::size_t>(r)].empty() ? QStringLiteral("(chưa có)") : Q(order[static_cast<std::size_t>(r)]);
        types_->setItem(r, 0, Cell(name));
        types_->setItem(r, 1, Cell(QString::number(labels.size())));
        types_->setItem(r, 2, Cell(labels.join(QStringLiteral(", "))));
    }
}

void ProjectWindow::RunAll() {
    // One run at a time: thread_ is set from here until Finished clears it, and the members a run
    // uses, cancel_flag_ and pending_, exist once.
    if (thread_ != nullptr) {
        return;
    }
    if (project_.columns.empty()) {
        showMessage(QStringLiteral("Công trình chưa có cột nào"));
        return;
    }
    // The flag may still be set from a cancelled run; it must be cleared before the thread starts
    // or the new run would see itself as cancelled.
    cancel_flag_ = false;
    // The old results go at the start, so a run that is cancelled or meets problems ends with an
    // empty table, not with figures of an earlier run.
    result_.reset();
    ShowResults();
    run_->setEnabled(false);
    cancel_->setEnabled(true);
    // A range of 0 to 0 shows a busy bar until the first progress call brings the real number of
    // calculations.
    progress_->setRange(0, 0);
    message_->setStyleSheet(QString());
    message_->setText(QStringLiteral("Đang tính..."));
    // The worker writes into this object and the window reads it only after the thread has
    // finished, so it needs no lock. Both sides hold a share, so it lives as long as either needs
    // it.
    auto pending = std::make_shared<ProjectResult>();
    pending_ = pending;
    ProjectRunOptions options;
    options.threads = threads;
    options.cancel = &cancel_flag_;
    // From the workers (one call at a time): the bar is set in the window's
    // thread, once a hundredth of the run, not once a calculation; a call
    // still queued when the window goes is dropped with it.
    auto lastStep = std::make_shared<std::size_t>(0);
    options.progress = [this, lastStep](std::size_t done, std::size_t all) {
        // Whole hundredths by integer division: with 1000 calculations, 9 done gives 0 and is
        // skipped, 10 gives 1 and is sent, 11 to 19 are skipped again. The last calculation is
        // always sent, and a total of 0 does not divide.
        const std::size_t step = all == 0 ? 0 : done * 100 / all;
        if (step == *lastStep && done != all) {
            return;
        }
        *lastStep = step;
        QMetaObject::invokeMethod(
            this,
            [this, done, all] {
                // A queued call can arrive after Finished has set the bar to its final state; with
                // no run active it is ignored.
                if (thread_ == nullptr) {
                    return;
                }
                progress_->setRange(0, static_cast<int>(all));
                progress_->setValue(static_cast<int>(done));
            },
            Qt::QueuedConnection);
    };
    // The lambda owns its own copy of the project, so the table can be edited during the run
    // without the worker seeing half a change.
    thread_ = QThread::create([project = project_, options, pending] { *pending = RunProject(project, options); });
    // A run cancelled and waited for has finished already; its late signal
    // must not end the next run.
    QThread* thread = thread_;
    connect(thread_, &QThread::finished, this, [this, thread] {
        if (thread_ == thread) {
            Finished();
        }
    });
    // Started only after finished is connected, so that even a very short run cannot end
    // unnoticed.
    thread_->start();
}

// Blocks the window's thread until the worker stops, then calls Finished itself, as the queued
// finished signal has not been delivered yet. On return thread_ is null, which SetProject relies
// on before it replaces the project.
void ProjectWindow::CancelRun() {
    if (thread_ == nullptr) {
        return;
    }
    cancel_flag_ = true;
    thread_->wait();
    Finished();
}

void ProjectWindow::Finished() {
    // Reached from the thread's signal or from CancelRun. Whichever comes first clears thread_,
    // and a second call finds nothing to do.
    if (thread_ == nullptr) {
        return;
    }
    // Deletion is left to the event loop, since events of the thread object may still be waiting
    // there. Clearing thread_ at once is what allows the next run.
    thread_->deleteLater();
    thread_ = nullptr;
    run_->setEnabled(true);
    cancel_->setEnabled(false);
    const ProjectResult r = std::move(*pending_);
    pending_.reset();
    // The range ends at 1 or more, because a run with 0 calculations would otherwise give 0 to 0
    // and leave the bar showing busy.
    progress_->setRange(0, std::max<int>(1, static_cast<int>(r.calculations)));
    // The order decides what the user is told: a cancelled run says so even if it also gathered
    // problems. Only a run with neither sets result_; in the other two cases it stays empty, as
    // RunAll left it.
    if (r.cancelled) {
        progress_->setValue(0);
        message_->setStyleSheet(QStringLiteral("color: #b00000"));
        message_->setText(QStringLiteral("Đã dừng tính toán; chưa có kết quả"));
    } else if (!r.problems.empty()) {
        QStringList lines;
        for (const std::string& p : r.problems) {
            lines << Q(p);
        }
        message_->setStyleSheet(QStringLiteral("color: #b00000"));
        message_->setText(lines.join(QLatin1Char('\n')));
    } else {
        result_ = r;
        progress_->setValue(progress_->maximum());
        message_->setStyleSheet(QString());
        message_->setText(QStringLiteral("Đã tính %1 lần cho %2 kiểu móng").arg(r.calculations).arg(r.types.size()));
    }
    // The window is brought up to date before runFinished is emitted, so a receiver finds the new
    // results and buttons in place.
    ShowResults();
    emit runFinished();
}

void ProjectWindow::ShowResults() {
    const QString length = Q(units_.lengthLabel());
    // clear() drops the headers and the column count along with the rows, so both are set again
    // each time. The labels also carry the length unit, which can change with the project.
    results_->clear();
    results_->setColumnCount(kResFieldCount);
    results_->setHorizontalHeaderLabels({QStringLiteral("Kiểu móng"), QStringLiteral("Số cột"), QStringLiteral("Các cột"),
                                         QStringLiteral("BXM (%1)").arg(length), QStringLiteral("AYM (%1)").arg(length),
                                         QStringLiteral("HZM (%1)").arg(length), QStringLiteral("AsX (cm2)"),
                                         QStringLiteral("AsY (cm2)"), QStringLiteral("Cột quyết định"),
                                         QStringLiteral("Tổ hợp quyết định"), QStringLiteral("Phương pháp cổ điển"),
                                         QStringLiteral("Tiêu chuẩn hiện hành"),
                                         QStringLiteral("Chiều sâu (%1)").arg(length),
                                         QStringLiteral("Thép theo BXM"), QStringLiteral("Thép theo AYM"),
                                         QStringLiteral("Bê tông 1 móng (m³)"), QStringLiteral("Thép 1 móng (kg)")});
    const int rows = result_ ? static_cast<int>(result_->types.size()) : 0;
    // The schedule of footings, a row per type in the same order.
    schedule_.reset();
    // Without results there is no schedule, and the totals line below is empty. ExportSchedule
    // later writes this same object instead of building another.
    if (result_) {
        schedule_ = BuildFootingSchedule(project_, *result_);
    }
    // A count of 12, diameter text 16 and spacing text 150 read as "12Ø16 a150". Bars that are not
    // given show a dash.
    auto bars = [](const TypeBars& b) {
        return b.given ? QString::number(b.count) + QStringLiteral("Ø") + Q(b.diameterText) + QStringLiteral(" a") +
                             Q(b.spacingText)
                       : QStringLiteral("-");
    };
    for (int r = 0; r < rows; ++r) {
        const TypeResult& t = result_->types[static_cast<std::size_t>(r)];
        QStringList labels;
        for (const std::string& c : t.columns) {
            labels << Q(c);
        }
        QList<QStandardItem*> row;
        // A type that could not be sized shows a dash and carries no sort number, so its sizes are
        // not taken for real values.
        const auto size = [&t](double v) {
            return t.sized ? ResultCell(Q(FormatGeneral(v)), v) : ResultCell(QStringLiteral("-"));
        };
        // Cells are appended by position, so their order here must match the header labels and the
        // kRes fields.
        row << ResultCell(Q(t.name)) << ResultCell(QString::number(t.columns.size()), static_cast<double>(t.columns.size()))
            << ResultCell(labels.join(QStringLiteral(", "))) << size(t.sizes.BXM) << size(t.sizes.AYM)
            << size(t.sizes.HZM) << ResultCell(Q(FormatFixed(t.AsX, 0, 2)), t.AsX)
            << ResultCell(Q(FormatFixed(t.AsY, 0, 2)), t.AsY) << ResultCell(Q(t.governingColumn))
            << ResultCell(Q(t.governingCombination));
        auto* verdict = ResultCell(VerdictText(t.holds));
        Colour(verdict, t.holds);
        // The reasons a type fails are kept in the tip of the verdict, one to a line.
        if (!t.failures.empty()) {
            QStringList failures;
            for (const std::string& f : t.failures) {
                failures << Q(f);
            }
            verdict->setToolTip(failures.join(QLatin1Char('\n')));
        }
        row << verdict;
        // The current codes decide nothing here; no check run reached them: nothing to say.
        if (t.codeRuns > 0) {
            auto* code = ResultCell(VerdictText(t.codeHolds));
            Colour(code, t.codeHolds);
            if (!t.codeGoverningId.empty()) {
                code->setToolTip(QStringLiteral("Kiểm tra quyết định: %1, cột %2, tổ hợp %3")
                                     .arg(Q(t.codeGoverningId), Q(t.codeGoverningColumn), Q(t.codeGoverningCombination)));
            }
            row << code;
        } else {
            row << ResultCell(QStringLiteral("-"));
        }
        // The schedule's rows are matched to the types by index; these five cells fill the last
        // five of the seventeen columns.
        if (schedule_ && static_cast<std::size_t>(r) < schedule_->rows.size()) {
            const ScheduleRow& s = schedule_->rows[static_cast<std::size_t>(r)];
            row << (s.sized ? ResultCell(Q(FormatGeneral(s.depth)), s.depth) : ResultCell(QStringLiteral("-")))
                << ResultCell(bars(s.barsBXM)) << ResultCell(bars(s.barsAYM))
                << ResultCell(Q(FormatFixed(s.concreteM3, 0, 3)), s.concreteM3)
                << ResultCell(Q(FormatFixed(s.steelKg, 0, 2)), s.steelKg);
        }
        row[kResColumns]->setToolTip(labels.join(QStringLiteral(", ")));
        results_->appendRow(row);
    }
    // The two verdicts shown beside the type's name, where the eye starts.
    QHeaderView* header = resultsView_->horizontalHeader();
    // Moving sections changes only where a column is drawn; the model's column numbers, and so the
    // kRes fields, keep their meaning. Counted from 0, the classic verdict goes from place 10 to
    // 2, which leaves the code verdict at 11, and that then goes to 3. A section already in its
    // place is not moved.
    if (header->visualIndex(kResClassic) != kResColumns) {
        header->moveSection(header->visualIndex(kResClassic), kResColumns);
    }
    if (header->visualIndex(kResCode) != kResColumns + 1) {
        header->moveSection(header->visualIndex(kResCode), kResColumns + 1);
    }
    resultsView_->resizeColumnsToContents();
    // A type of many columns would push the verdicts out of sight; the whole list is in the tip.
    resultsView_->setColumnWidth(kResColumns, std::min(resultsView_->columnWidth(kResColumns), 200));
    totals_->setText(schedule_ ? QStringLiteral("%1: %2 móng, bê tông %3 m³, thép %4 kg")
                                     .arg(QString::fromUtf8(kFootingScheduleTitle))
                                     .arg(schedule_->footings)
                                     .arg(Q(FormatFixed(schedule_->concreteM3, 0, 3)))
                                     .arg(Q(FormatFixed(schedule_->steelKg, 0, 2)))
                               : QString());
    exportSchedule_->setEnabled(rows > 0);
    dossier_->setEnabled(rows > 0);
    openType_->setEnabled(rows > 0);
    // Row 0 of the proxy is the first type shown, under the current filter and sorting, which need
    // not be the first type of the results.
    if (resultsProxy_->rowCount() > 0) {
        resultsView_->selectRow(0);
    }
    // Called outright because a filter may hide every row or there may be no results; no row is
    // then selected, and the checks of the former type must still go.
    ShowChecks();
}

// Gives the index into result_->types of the type selected in the view, or -1 when there are no
// results or no current row. Callers must test for -1 before using it.
int ProjectWindow::currentType() const {
    const QModelIndex current = resultsView_->selectionModel()->currentIndex();
    if (!result_ || !current.isValid()) {
        return -1;
    }
    // The view's row counts in filtered and sorted order. If sorting puts the third type on top,
    // row 0 here maps back to row 2, its place in the results.
    const int row = resultsProxy_->mapToSource(current).row();
    // The bounds are tested against the results as they are now, since the signals of a table
    // being rebuilt can lead here while rows and results do not match yet.
    return row >= 0 && row < static_cast<int>(result_->types.size()) ? row : -1;
}

void ProjectWindow::ShowChecks() {
    checks_->setRowCount(0);
    const int index = currentType();
    if (index < 0) {
        // The hint to choose a type appears only when there are results to choose from; before a
        // run the title is empty.
        checksTitle_->setText(result_ ? QStringLiteral("Chọn một kiểu móng để xem các kiểm tra") : QString());
        return;
    }
    const TypeResult& t = result_->types[static_cast<std::size_t>(index)];
    QString title = QStringLiteral("Các kiểm tra của kiểu móng %1").arg(Q(t.name));
    if (!t.codeGoverningId.empty()) {
        // The type stores only the id of the governing code check. Its readable name is looked up
        // among the type's checks, and the id is shown if none matches.
        const auto governing = std::find_if(t.codeChecks.begin(), t.codeChecks.end(),
                                            [&t](const GoverningCodeCheck& c) { return c.id == t.codeGoverningId; });
        const QString name = governing != t.codeChecks.end() ? Q(governing->name) : Q(t.codeGoverningId);
        title += QStringLiteral("; theo tiêu chuẩn hiện hành quyết định: %1, cột %2, tổ hợp %3")
                     .arg(name, Q(t.codeGoverningColumn), Q(t.codeGoverningCombination));
    } else if (t.codeRuns == 0) {
        title += QStringLiteral("; chưa kiểm tra được theo tiêu chuẩn hiện hành");
    }
    checksTitle_->setText(title);
    // Fills one row from a classic check, a code check or both. A null pointer leaves its half of
    // the row blank.
    auto put = [this](int row, const GoverningCheck* c, const GoverningCodeCheck* code) {
        if (c != nullptr) {
            checks_->setItem(row, kChkName, Cell(Q(c->name)));
            checks_->item(row, kChkName)->setToolTip(Q(c->id));
            checks_->setItem(row, kChkColumn, Cell(Q(c->column)));
            checks_->setItem(row, kChkCombination, Cell(Q(c->combination)));
            checks_->setItem(row, kChkRatio, Cell(RatioText(c->ratio)));
            auto* verdict = Cell(VerdictText(c->holds));
            Colour(verdict, c->holds);
            checks_->setItem(row, kChkHolds, verdict);
        }
        if (code != nullptr) {
            checks_->setItem(row, kChkCodeName, Cell(Q(code->name)));
            checks_->item(row, kChkCodeName)->setToolTip(Q(code->id));
            checks_->setItem(row, kChkClause, Cell(Q(code->clause)));
            checks_->setItem(row, kChkCodeColumn, Cell(Q(code->column)));
            checks_->setItem(row, kChkCodeCombination, Cell(Q(code->combination)));
            checks_->setItem(row, kChkUtilization, Cell(RatioText(code->utilization)));
            auto* verdict = Cell(VerdictText(code->holds));
            Colour(verdict, code->holds);
            checks_->setItem(row, kChkCodeHolds, verdict);
        }
    };
    // Each classic check with the current-code checks that stand beside it
    // (the classic one on the first of their rows), then the code checks
    // that have no classic partner.
    std::vector<bool> placed(t.codeChecks.size(), false);
    // With classic checks A and B and code checks a1 and a2 for A plus x for neither, the rows
    // are: A with a1, blank with a2, B with blank, blank with x. The classic check is written
    // once, so its verdict is not repeated on each partner's row.
    for (const GoverningCheck& c : t.checks) {
        bool first = true;
        for (std::size_t k = 0; k < t.codeChecks.size(); ++k) {
            if (t.codeChecks[k].classicId == c.id) {
                const int row = checks_->rowCount();
                checks_->insertRow(row);
                put(row, first ? &c : nullptr, &t.codeChecks[k]);
                placed[k] = true;
                first = false;
            }
        }
        // Still true here means that no code check named this one, so the classic check gets a row
        // of its own.
        if (first) {
            const int row = checks_->rowCount();
            checks_->insertRow(row);
            put(row, &c, nullptr);
        }
    }
    // The placed marks keep a code check already shown beside a classic one from appearing a
    // second time.
    for (std::size_t k = 0; k < t.codeChecks.size(); ++k) {
        if (!placed[k]) {
            const int row = checks_->rowCount();
            checks_->insertRow(row);
            put(row, nullptr, &t.codeChecks[k]);
        }
    }
    checks_->resizeColumnsToContents();
}

void ProjectWindow::ExportSchedule() {
    if (!schedule_) {
        return;
    }
    const QFileInfo project(path_);
    // For a project saved as nha.json the proposal is "nha - thong ke mong.xlsx" in the same
    // folder; an unsaved project has no folder and gets a plain name.
    const QString proposed = path_.isEmpty() ? QStringLiteral("thong ke mong.xlsx")
                                             : project.dir().filePath(project.completeBaseName() +
                                                                      QStringLiteral(" - thong ke mong.xlsx"));
    QString chosen = askSaveFileName(QStringLiteral("Ghi bảng thống kê móng"), proposed,
                                     QStringLiteral("Bảng tính XLSX (*.xlsx)"));
    if (chosen.isEmpty()) {
        return;
    }
    // The ending is added unless the name already has it in upper or lower case, so "bang.xls"
    // becomes "bang.xls.xlsx".
    if (!chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        chosen += QStringLiteral(".xlsx");
    }
    try {
        WriteFootingScheduleXlsx(*schedule_, S(chosen));
        showMessage(QStringLiteral("Đã ghi bảng thống kê móng: ") + chosen);
    } catch (const FileError& e) {
        showMessage(Q("Không ghi được tệp " + e.path() + " : " + e.reason()));
    }
}

void ProjectWindow::WriteProjectDossierFile() {
    if (!result_) {
        return;
    }
    const QFileInfo project(path_);
    // The project's own name with .pdf, in its folder: nha.json gives nha.pdf.
    const QString proposed = path_.isEmpty() ? QStringLiteral("thuyet minh cong trinh.pdf")
                                             : project.dir().filePath(project.completeBaseName() + QStringLiteral(".pdf"));
    QString chosen = askSaveFileName(QStringLiteral("Ghi thuyết minh công trình"), proposed,
                                     QStringLiteral("Thuyết minh PDF (*.pdf);;Văn bản ODT (*.odt)"));
    if (chosen.isEmpty()) {
        return;
    }
    // The format follows from the file name; a name that tells none becomes a PDF by its added
    // suffix.
    if (DossierFormatOf(S(chosen)) == DossierFormat::Unknown) {
        chosen += QStringLiteral(".pdf");
    }
    std::vector<std::string> warnings;
    try {
        const QtTextMetrics metrics;
        // Both failures return early, so the message of success below is reached only when the
        // dossier was written. Warnings do not count as failure and are added to that message.
        WriteProjectDossier(project_, *result_, metrics, S(chosen),
                            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString(), warnings);
    } catch (const FileError& e) {
        showMessage(Q("Không ghi được tệp " + e.path() + " : " + e.reason()));
        return;
    } catch (const ProjectError& e) {
        showMessage(QString::fromUtf8(e.what()));
        return;
    }
    QString message = QStringLiteral("Đã ghi thuyết minh công trình: ") + chosen;
    for (const std::string& w : warnings) {
        message += QLatin1Char('\n') + Q(w);
    }
    showMessage(message);
}

void ProjectWindow::OpenSelectedType() {
    const int row = currentType();
    if (row < 0) {
        return;
    }
    const TypeResult& type = result_->types[static_cast<std::size_t>(row)];
    // Without sizes there is no foundation to write into a data file, so the user is told before
    // being asked for a name.
    if (!type.sized) {
        showMessage(QStringLiteral("Kiểu móng %1 chưa có kích thước: không thiết kế được").arg(Q(type.name)));
        return;
    }
    // Beside the project file, named by the type.
    const QFileInfo project(path_);
    // For type M1 of nha.json the proposal is nha_M1.FDO in the project's folder, so the files of
    // several types do not collide; an unsaved project gives M1.FDO.
    const QString proposed = path_.isEmpty() ? Q(type.name) + QStringLiteral(".FDO")
                                             : project.absolutePath() + QLatin1Char('/') + project.completeBaseName() +
                                                   QLatin1Char('_') + Q(type.name) + QStringLiteral(".FDO");
    QString path = askSaveFileName(QStringLiteral("Ghi tệp số liệu của kiểu móng %1").arg(Q(type.name)), proposed,
                                   QStringLiteral("Tệp số liệu (*.FDO)"));
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".FDO");
    }
    try {
        Problem problem = TypeProblem(project_, type);
        // Set before writing, so that the problem handed to WriteDataFile already carries the path
        // it is being written to.
        problem.currentDataFile = S(path);
        WriteDataFile(problem, S(path));
    } catch (const FileError& e) {
        showMessage(QStringLiteral("Không ghi được tệp %1: %2").arg(Q(e.path()), Q(e.reason())));
        return;
    } catch (const ProjectError& e) {
        showMessage(QString::fromUtf8(e.what()));
        return;
    }
    // Emitted only after the file has been written, since both failures return above; a receiver
    // can open the path at once.
    emit openDataFile(path);
}

void ProjectWindow::EditCombinationRules() {
    // The load cases of the columns, in the order they first appear.
    std::vector<std::string> cases;
    for (const ProjectColumn& c : project_.columns) {
        for (const LoadCase& lc : c.loadCases) {
            // A load case found in several columns is listed once, at its first place: columns
            // with TT, HT and then TT, GX give TT, HT, GX. A set would lose that order.
            if (std::find(cases.begin(), cases.end(), lc.name) == cases.end()) {
                cases.push_back(lc.name);
            }
        }
    }
    CombinationRulesDialog dialog(project_.combinationRules, cases, presetPath, this, help_);
    // Accepting the dialog without changing a rule does not mark the project modified.
    if (!runRulesDialog(dialog) || dialog.rules() == project_.combinationRules) {
        return;
    }
    // The results on screen are not recalculated here, so the message asks the user to run again.
    project_.combinationRules = dialog.rules();
    SetModified(true);
    message_->setStyleSheet(QString());
    message_->setText(QStringLiteral("Đã sửa các tổ hợp lập từ trường hợp tải: %1 tổ hợp; tính lại để có kết quả mới")
                          .arg(project_.combinationRules.size()));
}

void ProjectWindow::closeEvent(QCloseEvent* event) {
    // A run does not outlive the closing of the window: it is stopped and waited for before the
    // event goes on to the base class.
    CancelRun();
    QMainWindow::closeEvent(event);
}

}  // namespace fundo
