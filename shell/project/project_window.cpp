#include "shell/project/project_window.h"

#include <QCloseEvent>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "model/data_file.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "output/dossier.h"
#include "output/project_dossier.h"
#include "output/qt_canvas.h"
#include "shell/main/app_state.h"
#include "shell/project/project_table_model.h"

namespace fundo {

namespace {

const QString kProjectFilter = QStringLiteral("Công trình (*.json);;Mọi tệp (*)");

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

ProjectWindow::ProjectWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("ProjectWindow"));
    askSaveFileName = [this](const QString& title, const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, proposed, filter);
    };
    showMessage = [this](const QString& message) {
        QMessageBox::warning(this, QStringLiteral("Công trình"), message);
    };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Vertical, central);

    auto* columnsBox = new QGroupBox(QStringLiteral("Các cột và tổ hợp tải trọng"), splitter);
    auto* columnsLayout = new QVBoxLayout(columnsBox);
    model_ = new ProjectTableModel(project_, this);
    table_ = new QTableView(columnsBox);
    table_->setObjectName(QStringLiteral("columnsTable"));
    table_->setModel(model_);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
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
    cancel_->setEnabled(false);
    progress_ = new QProgressBar(resultsBox);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    openType_ = new QPushButton(QStringLiteral("Mở kiểu móng"), resultsBox);
    openType_->setObjectName(QStringLiteral("openType"));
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
    resultsLayout->addLayout(runRow);
    results_ = new QTableWidget(0, 16, resultsBox);
    results_->setObjectName(QStringLiteral("resultsTable"));
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    resultsLayout->addWidget(results_);
    totals_ = new QLabel(resultsBox);
    totals_->setObjectName(QStringLiteral("scheduleTotals"));
    resultsLayout->addWidget(totals_);

    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 2);
    layout->addWidget(splitter);
    setCentralWidget(central);

    connect(model_, &ProjectTableModel::refused, this, [this](const QString& m) {
        message_->setStyleSheet(QStringLiteral("color: #b00000"));
        message_->setText(m);
    });
    connect(model_, &ProjectTableModel::edited, this, [this] {
        message_->clear();
        SetModified(true);
        ShowTypes();
    });
    connect(percent_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (v != project_.grouping.percent) {
            project_.grouping.percent = v;
            SetModified(true);
        }
    });
    connect(group, &QPushButton::clicked, this, &ProjectWindow::Group);
    connect(run_, &QPushButton::clicked, this, &ProjectWindow::RunAll);
    connect(cancel_, &QPushButton::clicked, this, &ProjectWindow::CancelRun);
    connect(openType_, &QPushButton::clicked, this, &ProjectWindow::OpenSelectedType);
    connect(exportSchedule_, &QPushButton::clicked, this, &ProjectWindow::ExportSchedule);
    connect(dossier_, &QPushButton::clicked, this, &ProjectWindow::WriteProjectDossierFile);
    resize(1000, 800);
    SetProject(Project{}, QString());
}

ProjectWindow::~ProjectWindow() {
    // The worker holds a copy of the project only; it stops at the next calculation.
    if (thread_ != nullptr) {
        cancel_flag_ = true;
        thread_->wait();
        delete thread_;
    }
}

void ProjectWindow::SetModified(bool modified) {
    modified_ = modified;
    const QString name = path_.isEmpty() ? QStringLiteral("Công trình mới") : QFileInfo(path_).fileName();
    setWindowTitle(QStringLiteral("Công trình - %1%2").arg(name, modified ? QStringLiteral(" *") : QString()));
}

void ProjectWindow::SetProject(Project project, const QString& path) {
    CancelRun();
    project_ = std::move(project);
    path_ = path;
    result_.reset();
    try {
        units_ = TemplateProblem(project_).units;
    } catch (const ProjectError&) {
        units_ = UnitSystem{};
    }
    model_->Reload();
    table_->resizeColumnsToContents();
    percent_->blockSignals(true);
    percent_->setValue(project_.grouping.percent);
    percent_->blockSignals(false);
    message_->clear();
    ShowTypes();
    ShowResults();
    progress_->setRange(0, 1);
    progress_->setValue(0);
    SetModified(path.isEmpty() && !project_.columns.empty());
}

bool ProjectWindow::OpenProjectFile(const QString& path) {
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

bool ProjectWindow::Save() {
    QString path = path_;
    if (path.isEmpty()) {
        path = askSaveFileName(QStringLiteral("Lưu công trình"), QStringLiteral("congtrinh.json"), kProjectFilter);
        if (path.isEmpty()) {
            return false;
        }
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
    path_ = path;
    SetModified(false);
    return true;
}

void ProjectWindow::Group() {
    // "Nhóm lại" asks for the rule again, over types written by hand.
    project_.grouping.mode = GroupingMode::Rule;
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

void ProjectWindow::ShowTypes() {
    // In the order of the project's types (M1, M2, ...), then any written by hand.
    std::map<std::string, QStringList> members;
    std::vector<std::string> order;
    for (const TypeChoices& t : project_.types) {
        if (!members.count(t.name)) {
            members[t.name];
            order.push_back(t.name);
        }
    }
    for (const ProjectColumn& c : project_.columns) {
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
        const QString name = order[static_cast<std::size_t>(r)].empty() ? QStringLiteral("(chưa có)") : Q(order[static_cast<std::size_t>(r)]);
        types_->setItem(r, 0, Cell(name));
        types_->setItem(r, 1, Cell(QString::number(labels.size())));
        types_->setItem(r, 2, Cell(labels.join(QStringLiteral(", "))));
    }
}

void ProjectWindow::RunAll() {
    if (thread_ != nullptr) {
        return;
    }
    if (project_.columns.empty()) {
        showMessage(QStringLiteral("Công trình chưa có cột nào"));
        return;
    }
    cancel_flag_ = false;
    result_.reset();
    ShowResults();
    run_->setEnabled(false);
    cancel_->setEnabled(true);
    progress_->setRange(0, 0);
    message_->setStyleSheet(QString());
    message_->setText(QStringLiteral("Đang tính..."));
    auto pending = std::make_shared<ProjectResult>();
    pending_ = pending;
    ProjectRunOptions options;
    options.threads = threads;
    options.cancel = &cancel_flag_;
    // From the workers: the bar is set in the window's thread; a call still
    // queued when the window goes is dropped with it.
    options.progress = [this](std::size_t done, std::size_t all) {
        QMetaObject::invokeMethod(
            this,
            [this, done, all] {
                if (thread_ == nullptr) {
                    return;
                }
                progress_->setRange(0, static_cast<int>(all));
                progress_->setValue(static_cast<int>(done));
            },
            Qt::QueuedConnection);
    };
    thread_ = QThread::create([project = project_, options, pending] { *pending = RunProject(project, options); });
    // A run cancelled and waited for has finished already; its late signal
    // must not end the next run.
    QThread* thread = thread_;
    connect(thread_, &QThread::finished, this, [this, thread] {
        if (thread_ == thread) {
            Finished();
        }
    });
    thread_->start();
}

void ProjectWindow::CancelRun() {
    if (thread_ == nullptr) {
        return;
    }
    cancel_flag_ = true;
    thread_->wait();
    Finished();
}

void ProjectWindow::Finished() {
    if (thread_ == nullptr) {
        return;
    }
    thread_->deleteLater();
    thread_ = nullptr;
    run_->setEnabled(true);
    cancel_->setEnabled(false);
    const ProjectResult r = std::move(*pending_);
    pending_.reset();
    progress_->setRange(0, std::max<int>(1, static_cast<int>(r.calculations)));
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
    ShowResults();
    emit runFinished();
}

void ProjectWindow::ShowResults() {
    const QString length = Q(units_.lengthLabel());
    results_->clear();
    results_->setHorizontalHeaderLabels({QStringLiteral("Kiểu móng"), QStringLiteral("Số cột"), QStringLiteral("Các cột"),
                                         QStringLiteral("BXM (%1)").arg(length), QStringLiteral("AYM (%1)").arg(length),
                                         QStringLiteral("HZM (%1)").arg(length), QStringLiteral("AsX (cm2)"),
                                         QStringLiteral("AsY (cm2)"), QStringLiteral("Cột quyết định"),
                                         QStringLiteral("Tổ hợp quyết định"), QStringLiteral("Kết luận"),
                                         QStringLiteral("Chiều sâu (%1)").arg(length),
                                         QStringLiteral("Thép theo BXM"), QStringLiteral("Thép theo AYM"),
                                         QStringLiteral("Bê tông 1 móng (m³)"), QStringLiteral("Thép 1 móng (kg)")});
    const int rows = result_ ? static_cast<int>(result_->types.size()) : 0;
    results_->setRowCount(rows);
    // The schedule of footings, a row per type in the same order.
    schedule_.reset();
    if (result_) {
        schedule_ = BuildFootingSchedule(project_, *result_);
    }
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
        const auto size = [&t](double v) { return t.sized ? Q(FormatGeneral(v)) : QStringLiteral("-"); };
        results_->setItem(r, 0, Cell(Q(t.name)));
        results_->setItem(r, 1, Cell(QString::number(t.columns.size())));
        results_->setItem(r, 2, Cell(labels.join(QStringLiteral(", "))));
        results_->setItem(r, 3, Cell(size(t.sizes.BXM)));
        results_->setItem(r, 4, Cell(size(t.sizes.AYM)));
        results_->setItem(r, 5, Cell(size(t.sizes.HZM)));
        results_->setItem(r, 6, Cell(Q(FormatFixed(t.AsX, 0, 2))));
        results_->setItem(r, 7, Cell(Q(FormatFixed(t.AsY, 0, 2))));
        results_->setItem(r, 8, Cell(Q(t.governingColumn)));
        results_->setItem(r, 9, Cell(Q(t.governingCombination)));
        auto* verdict = Cell(t.holds ? QStringLiteral("Đạt") : QStringLiteral("Không đạt"));
        verdict->setBackground(t.holds ? QColor(0xc8, 0xf0, 0xc8) : QColor(0xf8, 0xc8, 0xc8));
        verdict->setForeground(t.holds ? QColor(0x00, 0x70, 0x00) : QColor(0xb0, 0x00, 0x00));
        if (!t.failures.empty()) {
            QStringList failures;
            for (const std::string& f : t.failures) {
                failures << Q(f);
            }
            verdict->setToolTip(failures.join(QLatin1Char('\n')));
        }
        results_->setItem(r, 10, verdict);
        if (schedule_ && static_cast<std::size_t>(r) < schedule_->rows.size()) {
            const ScheduleRow& row = schedule_->rows[static_cast<std::size_t>(r)];
            results_->setItem(r, 11, Cell(row.sized ? Q(FormatGeneral(row.depth)) : QStringLiteral("-")));
            results_->setItem(r, 12, Cell(bars(row.barsBXM)));
            results_->setItem(r, 13, Cell(bars(row.barsAYM)));
            results_->setItem(r, 14, Cell(Q(FormatFixed(row.concreteM3, 0, 3))));
            results_->setItem(r, 15, Cell(Q(FormatFixed(row.steelKg, 0, 2))));
        }
    }
    results_->resizeColumnsToContents();
    totals_->setText(schedule_ ? QStringLiteral("%1: %2 móng, bê tông %3 m³, thép %4 kg")
                                     .arg(QString::fromUtf8(kFootingScheduleTitle))
                                     .arg(schedule_->footings)
                                     .arg(Q(FormatFixed(schedule_->concreteM3, 0, 3)))
                                     .arg(Q(FormatFixed(schedule_->steelKg, 0, 2)))
                               : QString());
    exportSchedule_->setEnabled(rows > 0);
    dossier_->setEnabled(rows > 0);
    openType_->setEnabled(rows > 0);
    if (rows > 0) {
        results_->selectRow(0);
    }
}

void ProjectWindow::ExportSchedule() {
    if (!schedule_) {
        return;
    }
    const QFileInfo project(path_);
    const QString proposed = path_.isEmpty() ? QStringLiteral("thong ke mong.xlsx")
                                             : project.dir().filePath(project.completeBaseName() +
                                                                      QStringLiteral(" - thong ke mong.xlsx"));
    QString chosen = askSaveFileName(QStringLiteral("Ghi bảng thống kê móng"), proposed,
                                     QStringLiteral("Bảng tính XLSX (*.xlsx)"));
    if (chosen.isEmpty()) {
        return;
    }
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
    const QString proposed = path_.isEmpty() ? QStringLiteral("thuyet minh cong trinh.pdf")
                                             : project.dir().filePath(project.completeBaseName() + QStringLiteral(".pdf"));
    QString chosen = askSaveFileName(QStringLiteral("Ghi thuyết minh công trình"), proposed,
                                     QStringLiteral("Thuyết minh PDF (*.pdf);;Văn bản ODT (*.odt)"));
    if (chosen.isEmpty()) {
        return;
    }
    if (DossierFormatOf(S(chosen)) == DossierFormat::Unknown) {
        chosen += QStringLiteral(".pdf");
    }
    std::vector<std::string> warnings;
    try {
        const QtTextMetrics metrics;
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
    const int row = results_->currentRow();
    if (!result_ || row < 0 || row >= static_cast<int>(result_->types.size())) {
        return;
    }
    const TypeResult& type = result_->types[static_cast<std::size_t>(row)];
    if (!type.sized) {
        showMessage(QStringLiteral("Kiểu móng %1 chưa có kích thước: không thiết kế được").arg(Q(type.name)));
        return;
    }
    // Beside the project file, named by the type.
    const QFileInfo project(path_);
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
        problem.currentDataFile = S(path);
        WriteDataFile(problem, S(path));
    } catch (const FileError& e) {
        showMessage(QStringLiteral("Không ghi được tệp %1: %2").arg(Q(e.path()), Q(e.reason())));
        return;
    } catch (const ProjectError& e) {
        showMessage(QString::fromUtf8(e.what()));
        return;
    }
    emit openDataFile(path);
}

void ProjectWindow::closeEvent(QCloseEvent* event) {
    CancelRun();
    QMainWindow::closeEvent(event);
}

}  // namespace fundo
