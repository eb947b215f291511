/*
 * Runs the modal dialogs that take a concrete, steel or soil row from a library file into the
 * program's state. Setup supplies what differs between the kinds, and LibraryPicker does the rest.
 * Pick reloads the list and runs the dialog; TakeSelected hands the selected row's text to the
 * kind's apply function and accepts. LibraryPath prefers the user's own copy of a library over the
 * installed one. EditLibrary creates that copy when the installed file may not be replaced, and
 * drops it again if it comes back unchanged.
 */
#include "shell/dialogs/library_pickers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

#include "model/file_io.h"
#include "model/library_files.h"
#include "shell/dialogs/dialog_kit.h"

namespace fundo {

namespace {

// Stops within one list of headings must strictly increase, because the constructor divides by the
// difference between neighbours.
struct Heading {
    const char* text;
    int stop;  // the tab stop it stands over (0: the left edge)
};

// Filled by position in Setup, so the order of the fields matters. rows turns the lines of the
// file into list rows, and apply receives the text of one such row.
struct PickerSetup {
    const char* objectName;
    const char* caption;
    std::vector<Heading> headings;
    const char* listHint;
    int helpTopic;
    int tabDialogUnits;
    const char* fileName;
    const char* editHint;
    const char* notice;
    std::vector<std::string> (*rows)(const std::vector<std::string>&);
    void (*apply)(AppState&, std::string_view);
};

// The tables are static and built on first use, so the returned reference stays valid for the life
// of the program. A kind other than steel or soil gets the concrete table.
const PickerSetup& Setup(LibraryKind kind) {
    static const PickerSetup concrete{"Tfrmbt",
                                      "Lấy một loại bê tông từ thư viện",
                                      {{"Mác bê tông", 0}, {"Rn", 1}, {"Rc", 2}},
                                      "Các loại bê tông có trong thư viện",
                                      42,
                                      40,
                                      kConcreteLibraryFile,
                                      "Chỉnh lại các thông số trong thư viện bê tông",
                                      "Bạn phải chọn một loại bê tông đã có trong thư viện!",
                                      ConcreteRows,
                                      [](AppState& s, std::string_view row) { ApplyConcreteRow(s.problem, row); }};
    static const PickerSetup steel{"Tfrmthep",
                                   "Lấy một loại thép từ thư viện",
                                   {{"Loại thép", 0}, {"Ra", 1}},
                                   "Các loại bê tông có trong thư viện",
                                   40,
                                   50,
                                   kSteelLibraryFile,
                                   "Chỉnh lại các thông số trong thư viện thép",
                                   "Bạn phải chọn một loại thép trong thư viện đã",
                                   SteelRows,
                                   [](AppState& s, std::string_view row) { ApplySteelRow(s.problem, row); }};
    // The second heading stands at stop 2, which gives the soil's name the room of two stops. Its
    // apply function fills soilEntryTexts, where the other two kinds write to the problem.
    static const PickerSetup soil{"Tfrmdattv",
                                  "Lấy một loại đất từ thư viện",
                                  {{"Loại đất", 0}, {"(γ)", 2}, {"(φ)", 3}, {"C", 4}, {"Eo", 5}},
                                  "Thư viện các loại đất có sẵn",
                                  30,
                                  40,
                                  kSoilLibraryFile,
                                  "Chỉnh lại các thông số trong thư viện các loại đất",
                                  "Bạn phải chọn một loại đất đã có trong thư viện!",
                                  SoilRows,
                                  [](AppState& s, std::string_view row) { ApplySoilRow(s.soilEntryTexts, row); }};
    switch (kind) {
        case LibraryKind::Steel: return steel;
        case LibraryKind::Soil: return soil;
        default: return concrete;
    }
}

// Gap kept between a field cut short and the next field.
constexpr qreal kFieldGap = 6;

// Draws each row's TAB-separated fields at the tab stops, field k at stop k,
// so that they stand under the headings however long a name is: a field too
// long for the room before the next non-empty field is cut with an ellipsis.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(qreal tabStop, QObject* parent) : QStyledItemDelegate(parent), tabStop_(tabStop) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStringList fields = opt.text.split(QLatin1Char('\t'));
        // With the text removed, the style draws the rest of the item, such as its background and
        // selection, and the fields are painted on top. The item's own text keeps its tabs, which
        // TakeSelected relies on.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const int margin = widget != nullptr ? ListTextMargin(widget) : 2;
        const QRectF area = QRectF(opt.rect).adjusted(margin, 0, -margin, 0);
        const QFontMetricsF metrics(opt.font);
        // The view uses one painter for many items, so font, pen and clip are put back at the end.
        painter->save();
        painter->setFont(opt.font);
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        painter->setPen(opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(opt.rect);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields[i].isEmpty()) {
                continue;
            }
            // Empty fields lend their room to the field before them. With stops of 80 pixels and
            // fields 0 and 2 filled, field 0 may run from 0 to 160 - 6 = 154; the last filled
            // field runs to the right margin.
            qsizetype next = i + 1;
            while (next < fields.size() && fields[next].isEmpty()) {
                ++next;
            }
            const qreal left = area.left() + static_cast<qreal>(i) * tabStop_;
            const qreal right =
                next < fields.size() ? area.left() + static_cast<qreal>(next) * tabStop_ - kFieldGap : area.right();
            // A field that starts beyond the visible area has no room and is skipped.
            if (right <= left) {
                continue;
            }
            const QString shown = metrics.elidedText(fields[i], Qt::ElideRight, right - left);
            painter->drawText(QRectF(left, area.top(), right - left, area.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
        painter->restore();
    }

private:
    qreal tabStop_;
};

// A file is replaced through a temporary file in its folder, so both must
// be writable.
bool CanReplaceInPlace(const QString& path) {
#ifdef Q_OS_WIN
    // The installed libraries lie under Program Files, which is not the
    // user's (and whose NTFS rights QFileInfo does not read): a change
    // always goes to his own copy in the application-data folder.
    Q_UNUSED(path);
    return false;
#else
    // A missing file passes if its folder is writable, since it can be created there. A missing
    // folder fails, which sends EditLibrary to the user's copy.
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && folder.isWritable() && (!file.exists() || file.isWritable());
#endif
}

}  // namespace

// Qt derives this folder from the application's names, so they must be set first. The folder need
// not exist yet, and the result is empty if no location can be determined.
QString UserDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

LibraryPicker::LibraryPicker(LibraryKind kind, AppState& state, UserInterface& ui, HelpSystem& help, TextWindow& text,
                             QWidget* parent)
    : QDialog(parent),
      kind_(kind),
      state_(state),
      ui_(ui),
      help_(help),
      textWindow_(text),
      list_(new QListWidget(this)) {
    const PickerSetup& setup = Setup(kind);
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(QString::fromUtf8(setup.caption));
    ShowCloseBoxOnly(this);
    SetHelpTopic(this, setup.helpTopic);
    InstallHelpKey(this, help_);
    // EditLibrary asks through this member instead of calling the function directly, so the test
    // can be replaced.
    canWriteInstalled = CanReplaceInPlace;

    list_->setObjectName(QStringLiteral("lstthuvien"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MakeLightYellow(list_);
    SetHint(list_, QString::fromUtf8(setup.listHint));
    // Tab stops every so many dialog units, widened when this font's heading
    // would not fit before the next one.
    qreal tabStop = DialogUnitsToPixels(list_->font(), setup.tabDialogUnits);
    // Heading k needs its width plus the gap within the stops up to the next heading. One 170
    // pixels wide with two stops to itself asks for (170 + 6) / 2 = 88 per stop. The last heading
    // has no successor and is not measured.
    for (std::size_t k = 0; k + 1 < setup.headings.size(); ++k) {
        const int span = setup.headings[k + 1].stop - setup.headings[k].stop;
        const qreal width = QFontMetricsF(font()).horizontalAdvance(QString::fromUtf8(setup.headings[k].text));
        tabStop = std::max(tabStop, (width + kFieldGap) / span);
    }
    // setItemDelegate does not take ownership, so the list is made the delegate's parent.
    list_->setItemDelegate(new TabStopDelegate(tabStop, list_));
    const int lastStop = setup.headings.back().stop;
    // The last column gets one and a half stops. With stops of 80 and a last stop of 2 that is 80
    // * 3.5 = 280 pixels, plus both frame edges and 24 more; the result is never below 300.
    const int listWidth = static_cast<int>(tabStop * (lastStop + 1.5)) + 2 * list_->frameWidth() + 24;
    list_->setFixedSize(std::max(listWidth, 300), list_->fontMetrics().height() * 14);

    // The headings stand over the tab stops of the rows.
    const int left = list_->frameWidth() + ListTextMargin(list_);
    std::vector<ColumnHeading> columns;
    for (const Heading& heading : setup.headings) {
        columns.push_back({QString::fromUtf8(heading.text), QStringLiteral("lbltieude%1").arg(columns.size() + 1),
                           left + static_cast<int>(heading.stop * tabStop)});
    }
    QWidget* headings = MakeHeadingRow(this, columns);
    headings->setFixedWidth(list_->width());

    QPushButton* take = MakeButton(this, QStringLiteral("&Nhận "), "bitb_nhan",
                                   QStringLiteral("Chấp nhận loại bê tông hiện thời"));
    take->setDefault(true);
    QPushButton* cancel = MakeButton(this, QStringLiteral("&Hủy bỏ "), "bitb_huy",
                                     QStringLiteral("Không chọn bê tông từ thư viện"));
    QPushButton* edit =
        MakeButton(this, QStringLiteral("Chỉnh lại..."), "bitb_chinh", QString::fromUtf8(setup.editHint));
    QPushButton* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "bitb_giup",
                                         QStringLiteral("Các trợ giúp cụ thể khi chọn một loại bê tông từ thư viện"));
    connect(take, &QPushButton::clicked, this, &LibraryPicker::TakeSelected);
    // A double-click picks the row, as "Nhận" does. Not `itemActivated`:
    // Enter activates a row too and then also presses the default button.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        list_->setCurrentItem(item);
        TakeSelected();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edit, &QPushButton::clicked, this, &LibraryPicker::EditLibrary);
    const int topic = setup.helpTopic;
    connect(helpButton, &QPushButton::clicked, this, [this, topic] { help_.ShowTopic(topic); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(take);
    buttons->addWidget(cancel);
    buttons->addWidget(edit);
    buttons->addWidget(helpButton);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(headings);
    layout->addWidget(list_);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Decided anew at each call, so creating or deleting the user's copy takes effect at the next
// reload. The installed path is the answer even when no file is there.
QString LibraryPicker::LibraryPath() const {
    const QString own = UserLibraryPath();
    return !own.isEmpty() && QFileInfo(own).isFile() ? own : InstalledLibraryPath();
}

// Plain concatenation: the folder text has to end with its separator.
QString LibraryPicker::InstalledLibraryPath() const {
    return DataFolder(state_.programDir) + QString::fromLatin1(Setup(kind_).fileName);
}

// An empty result means there is no place for a user copy; both callers test for it.
QString LibraryPicker::UserLibraryPath() const {
    if (state_.userDataDir.isEmpty()) {
        return {};
    }
    return QDir(state_.userDataDir).filePath(QString::fromLatin1(Setup(kind_).fileName));
}

void LibraryPicker::ReloadList() {
    list_->clear();
    std::vector<std::string> lines;
    try {
        lines = ReadLibraryFile(S(LibraryPath()));
    } catch (const FileTooLargeError& e) {
        ui_.ShowNotice("Không đọc được tệp " + e.path() + " : " + e.reason());
    }
    for (const std::string& row : Setup(kind_).rows(lines)) {
        list_->addItem(Q(row));
    }
}

// The list is read again each time, so changes to the file since the last call show up, and the
// earlier selection is gone. The size is settled before the dialog is centred.
bool LibraryPicker::Pick() {
    ReloadList();
    adjustSize();
    CentreOnScreen(this);
    list_->setFocus();
    return exec() == QDialog::Accepted;
}

void LibraryPicker::TakeSelected() {
    // Asks for the selection and not the current row, because a list can have a current row that
    // is not selected.
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        // The dialog stays open, so the user can select a row and try again.
        ui_.ShowNotice(Setup(kind_).notice);
        return;
    }
    // The state is changed before accept, so it already holds the row when Pick returns true.
    Setup(kind_).apply(state_, S(selected.front()->text()));
    accept();
}

void LibraryPicker::EditLibrary() {
    const QString installed = InstalledLibraryPath();
    const QString own = UserLibraryPath();
    QString path = LibraryPath();
    // The content the user's new copy started with; kept only when he saved
    // a change, so an untouched library still comes from the installation.
    std::optional<std::string> copied;
    // Holds when there is no user copy yet, a place for one exists and the installed file may not
    // be replaced. An existing copy is edited directly and is not deleted afterwards, as copied
    // stays empty.
    if (path == installed && !own.isEmpty() && !canWriteInstalled(installed)) {
        std::string content;
        // A missing installed file is no error here: the user's copy then starts empty.
        if (QFileInfo::exists(installed)) {
            try {
                content = ReadWholeFile(S(installed));
            } catch (const FileError& e) {
                ui_.ShowNotice("Không đọc được tệp " + e.path() + " : " + e.reason());
                return;
            }
        }
        // The folder may not exist before the first copy. mkpath makes the missing parents too and
        // succeeds if the folder is already there.
        if (!QDir().mkpath(state_.userDataDir)) {
            ui_.ShowNotice("Không tạo được thư mục " + S(state_.userDataDir));
            return;
        }
        try {
            WriteFileAtomically(S(own), content);
        } catch (const FileError& e) {
            ui_.ShowNotice("Không ghi được tệp " + e.path() + " : " + e.reason());
            return;
        }
        // Set once the copy has been written, so the clean-up below cannot touch a file that this
        // call did not create.
        copied = std::move(content);
        path = own;
    }
    // The comparison below relies on this call returning when the editing is finished.
    textWindow_.EditLibrary(path);
    if (copied) {
        try {
            // Compares the whole content, so a change that was saved and then undone also counts
            // as untouched. With the copy removed, LibraryPath falls back to the installed file.
            if (ReadWholeFile(S(own)) == *copied) {
                QFile::remove(own);
            }
        } catch (const FileError&) {
            // Gone or unreadable: the list below shows what is there.
        }
    }
    // Picks the path again, so the list shows the user's copy if it was kept.
    ReloadList();
}

// This class and the two after it just fix the library kind; the behaviour comes from
// LibraryPicker and the table in Setup.
ConcreteLibraryPicker::ConcreteLibraryPicker(AppState& state, UserInterface& ui, HelpSystem& help, TextWindow& text,
                                             QWidget* parent)
    : LibraryPicker(LibraryKind::Concrete, state, ui, help, text, parent) {}

SteelLibraryPicker::SteelLibraryPicker(AppState& state, UserInterface& ui, HelpSystem& help, TextWindow& text,
                                       QWidget* parent)
    : LibraryPicker(LibraryKind::Steel, state, ui, help, text, parent) {}

SoilLibraryPicker::SoilLibraryPicker(AppState& state, UserInterface& ui, HelpSystem& help, TextWindow& text,
                                     QWidget* parent)
    : LibraryPicker(LibraryKind::Soil, state, ui, help, text, parent) {}

}  // namespace fundo
