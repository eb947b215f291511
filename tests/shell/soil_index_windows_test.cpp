// The soil index windows driven through their controls, as a user would.
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/dialogs/soil_index_windows.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

namespace {

using fundo::IndexMethod;
using fundo::Q;
using fundo::S;

// Both windows give this notice: the tests expect it for the 101st value and for the 101st index.
const std::string kTooMany = "Số lượng các chỉ tiêu vượt quá giới hạn của chương trình !";
// Choice 0 of the name box; tests that call Fields(0, ...) expect this name in the list.
const QString kFirstName = QStringLiteral("Dung trọng tự nhiên");

// Keeps the leading blanks, the padding and the tabs of each row, so comparisons cover the layout
// as well as the values.
QStringList Entries(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries << list->item(i)->text();
    }
    return entries;
}

// A control of `window` itself (the statistics window also holds the
// individual-values window, whose controls have the same names).
template <class T>
T* Find(QWidget* window, const char* name) {
    // findChildren() goes down through every level, so a name such as btbthem gives a button from
    // each window. window() returns the top-level window a widget sits in, which tells the two
    // apart.
    for (T* child : window->findChildren<T*>(QString::fromLatin1(name))) {
        if (child->window() == window) {
            return child;
        }
    }
    return nullptr;
}

// Runs in `folder` as the current folder and comes back afterwards.
class InFolder {
public:
    // The old folder is read in the initializer, before chdir() changes it. A constructor cannot
    // fail a test, so the result is kept for the caller to check with ok().
    explicit InFolder(const QString& folder) : saved_(QDir::currentPath()) { ok_ = ::chdir(S(folder).c_str()) == 0; }
    // Tests declare this object after the Fixture, so it is destroyed first and the process has
    // left the scratch folder before the fixture's ScratchDir goes away.
    ~InFolder() { (void)::chdir(S(saved_).c_str()); }
    bool ok() const { return ok_; }

private:
    QString saved_;
    bool ok_ = false;
};

// Both windows with everything they talk to.
struct Fixture {
    // The order of these members matters: each is built from ones above it (help from dir and ui,
    // text from state, ui and help, window from ui, help and text), and they are destroyed in the
    // opposite order.
    fundo::testing::ScratchDir dir;
    fundo::AppState state;
    fundo::ScriptedUserInterface ui;
    // Help is looked up in the scratch folder, where no test puts a page, so a request for a topic
    // ends in a notice that carries its number. HelpNotice() builds the same text for comparison.
    fundo::HelpSystem help{Q(dir.path()) + "/", ui};
    fundo::TextWindow text{state, ui, help};
    fundo::SoilIndexListWindow window{ui, help, text};
    // One values window serves the whole fixture, and what it holds stays there between openings.
    // A test that wants a fresh set has to empty it first.
    fundo::SoilIndexValuesWindow& values = window.valuesWindow();

    // click() runs the connected slots before it returns, so results can be checked on the next
    // line; for a button that opens a modal window it returns only after that window closes. A
    // failed QVERIFY2 here marks the test as failed but leaves only this helper, and the caller
    // goes on.
    static void Click(QWidget* owner, const char* name) {
        auto* button = Find<QPushButton>(owner, name);
        QVERIFY2(button != nullptr, name);
        button->click();
    }
    void ClickStats(const char* name) { Click(&window, name); }
    void ClickValues(const char* name) { Click(&values, name); }

    // Opens the individual-values window with "C&hi tiết...", adds the
    // texts with "&Thêm" and closes it with "&Nhận " or its close box.
    void EnterValues(const QStringList& texts, bool accept = true) {
        // Stays false if the button opened no window: no event loop would have run, so the timer
        // could not have fired by the time the click returns.
        bool ran = false;
        // Queued before the click, because the click does not come back until the values window
        // has closed. The lambda runs in that window's loop, so the locals it captures by
        // reference still exist.
        QTimer::singleShot(0, &values, [&] {
            ran = true;
            for (const QString& t : texts) {
                values.valueEdit()->setText(t);
                ClickValues("btbthem");
            }
            if (accept) {
                ClickValues("bitb_nhan");
            }
            // Covers both accept == false and a window that stayed open after the accept button;
            // left open, its modal loop would never end and the test would hang.
            if (values.isVisible()) {
                values.reject();
            }
        });
        ClickStats("btbchitiet");
        QVERIFY(ran);
    }

    // Fills the editing fields: choice, values (accepted), method.
    void Fields(int choice, const QStringList& texts, IndexMethod method) {
        window.nameBox()->setCurrentIndex(choice);
        // Without this the new texts would be added behind those of the previous index: 3 values
        // and then 2 would make 5.
        values.Clear();
        EnterValues(texts);
        // Set through the button itself, so the choice stays checked after an index is added and
        // repeated adds need no new choice.
        window.methodButton(method)->setChecked(true);
    }

    QString Label() const { return window.countLabel()->text(); }
    // The notice holds the full path of the missing page, so it depends on the scratch folder of
    // this fixture and cannot be a constant.
    std::string HelpNotice(int topic) const {
        return "Không tìm thấy tệp trợ giúp " + dir.path() + "/help/topic-" + std::to_string(topic) + ".html";
    }
};

// Names fill a column of 26 characters in front of the tab: the 19 characters of kFirstName get 7
// blanks, the 5 of "Độ ẩm" get 21.
QString Padded(const QString& name) { return name + QString(26 - name.size(), QLatin1Char(' ')); }

}  // namespace

// Tests the two windows through a Fixture built afresh in each test function, so nothing carries
// over from one test to the next. Commands are given by clicking buttons found by object name;
// results are read from the lists, the count label, indices() and ui.notices. Notices pile up in
// the order they were given, so a test clears them before the steps whose notices it compares.
// Where a click opens a modal window, a zero timer queued beforehand does the work inside it and
// closes it.
class SoilIndexWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The texts are compared exactly, spelling and blanks at the ends included, so a caption or
    // hint changed in the windows has to be changed here as well.
    void captionsHintsAndChoices() {
        Fixture f;
        QCOMPARE(f.window.windowTitle(), QString("Xử lý các chỉ tiêu cơ lý của đất"));
        QCOMPARE(f.window.toolTip(), QString("Xử lý các chỉ tiêu cơ lý của đất"));
        QCOMPARE(f.values.windowTitle(), QString("Các chỉ tiêu riêng"));
        QCOMPARE(f.values.toolTip(), QString("Vào các chỉ tiêu riêng về một tính chất cơ lý"));
        // The owner column is needed because btbthem, btbxoa, btbchen, btbthaydoi, bitb_nhan and
        // bitb_giup exist in both windows with different hints.
        const struct {
            QWidget* owner;
            const char* name;
            const char* caption;
            const char* hint;
        } buttons[] = {
            {&f.window, "btbchitiet", "C&hi tiết...", "Vào các giá trị của các chỉ tiêu cục bộ "},
            {&f.window, "btbthem", "&Thêm", "Chấp nhận chỉ tiêu hiện thời vào trong danh sách"},
            {&f.window, "btbxoa", "&Xoá", "Xoá bỏ chỉ tiêu tại vị tríhiện thời trong danh sách"},
            {&f.window, "btbchen", "&Chèn", "Chèn chỉ tiêu vào vị trí hiện thời trong danh sách"},
            {&f.window, "btbthaydoi", "Th&ay đổi ", "Thay đổi các số liệu về chỉ tiêu hện thời"},
            {&f.window, "btbbaocao", "&Báo cáo...", "Lập báo cáo về giá trị các chỉ tiêu tính toán"},
            {&f.window, "btbchuyen", "C&huyển...",
             "Chuyển các kết quả tính toán sang phần số liệu về đất để tính toán móng đơn"},
            {&f.window, "bitb_nhan", "&Nhận ", "Chấp nhận danh sách các chỉ tiêu đã đưa vào"},
            {&f.window, "bitb_giup", "&Giúp đỡ ", "Các trợ giúp cụ thể khi đưa các chỉ tiêu cơ lý vào tính toán"},
            {&f.values, "btbthem", "&Thêm", "Đưa chỉ tiêu riêng hiện thời vào tập hợp tính toán"},
            {&f.values, "btbxoa", "&Xoá", "Xoá bỏ chỉ tiêu riêng hiện thời trong tập hợp"},
            {&f.values, "btbchen", "&Chèn", "Đặt chỉ tiêu riêng vào tập hợp tại vị trí hiện thời"},
            {&f.values, "btbthaydoi", "Th&ay đổi ", "Thay đổi giá trị chỉ tiêu riêng hiện thời"},
            {&f.values, "bitb_nhan", "&Nhận ", "Chấp nhận các chỉ tiêu riêng đã vào"},
            {&f.values, "bitb_giup", "&Giúp đỡ ", "Các trợ giúp cụ thể về cách vào các chỉ tiêu"},
        };
        for (const auto& b : buttons) {
            auto* button = Find<QPushButton>(b.owner, b.name);
            QVERIFY2(button != nullptr, b.name);
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->toolTip(), QString::fromUtf8(b.hint));
        }
        const struct {
            QWidget* owner;
            const char* name;
            const char* hint;
        } hints[] = {
            {&f.window, "combochitieu", "Tên chỉ tiêu cơ lý của đất"},
            {&f.window, "lblslct", "Số lượng các chỉ tiêu cục bộ , từ đó xác định các chỉ tiêu tính toán"},
            {&f.window, "rgrpp", "Phương pháp xác suất thống kê nhằm xác định các chỉ tiêu tính toán"},
            {&f.window, "lstchitieu", "Danh sách các chỉ tiêu tính toán"},
            {&f.values, "edi_ctcb", "Giá trị của chỉ tiêu riêng"},
            {&f.values, "lstchitieu", "Danh sách các chỉ tiêu riêng trong tập hợp"},
        };
        for (const auto& h : hints) {
            // Looked up as plain QWidget, since the hints sit on controls of several types: a
            // combo box, labels, group boxes, lists and an edit field.
            auto* widget = Find<QWidget>(h.owner, h.name);
            QVERIFY2(widget != nullptr, h.name);
            QCOMPARE(widget->toolTip(), QString::fromUtf8(h.hint));
        }
        QCOMPARE(Find<QGroupBox>(&f.window, "grbthongso")->title(), QString(" Các thông số về chỉ tiêu cơ lý của đất "));
        QCOMPARE(Find<QGroupBox>(&f.window, "rgrpp")->title(), QString(" Phương pháp xác định chỉ tiêu tính toán "));
        QCOMPARE(f.window.methodButton(IndexMethod::MeanSquareError)->text(),
                 QString("Phương pháp sai số bình phương trung bình (A)"));
        QCOMPARE(f.window.methodButton(IndexMethod::MeanMinimum)->text(),
                 QString("Phương pháp trị số trung bình cực tiểu (B)"));
        // No method is checked at the start. acceptingValuesSetsTheCountAndAddStoresThem relies on
        // this to get the notice about a missing method from its very first click.
        QVERIFY(!f.window.methodButton(IndexMethod::MeanSquareError)->isChecked());
        QVERIFY(!f.window.methodButton(IndexMethod::MeanMinimum)->isChecked());
        QCOMPARE(f.Label(), QString("Số lượng các chỉ tiêu cục bộ : 0"));
        QStringList labels;
        // These labels are looked for by caption, not by object name. The filter on window()
        // leaves out those of the values window, which findChildren() returns too.
        for (QLabel* label : f.window.findChildren<QLabel*>()) {
            if (label->window() == &f.window) {
                labels << label->text();
            }
        }
        for (const char* caption : {"Loại chỉ tiêu", "Tên chỉ tiêu", "Số lượng chỉ tiêu cục bộ", "Phương pháp xác định"}) {
            QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
        }
        QVERIFY(Find<QLabel>(&f.values, "lblgiatri") != nullptr);
        QCOMPARE(Find<QLabel>(&f.values, "lblgiatri")->text(), QString("Giá trị của chỉ tiêu riêng"));
        QCOMPARE(Find<QLabel>(&f.values, "lbldanhsach")->text(), QString("Giá trị chỉ tiêu riêng"));

        // The order counts as much as the texts, because the other tests choose by position: 6 is
        // "Độ ẩm", 7 "Độ bão hòa", 8 "Giới hạn chảy " with its blank at the end, and 15 "Lực dính
        // đơn vị".
        const QStringList choices{"Dung trọng tự nhiên", "Dung trọng khô", "Dung trọng hạt", "Tỷ trọng",
                                  "Độ rỗng", "Hệ số rỗng", "Độ ẩm", "Độ bão hòa", "Giới hạn chảy ",
                                  "Giới hạn dẻo", "Chỉ số dẻo", "Độ sệt", "Độ chặt tương đối", "Hệ số thấm",
                                  "Hệ số nén", "Lực dính đơn vị", "Góc ma sát trong", "áp lực tiêu chuẩn"};
        QStringList items;
        for (int i = 0; i < f.window.nameBox()->count(); ++i) {
            items << f.window.nameBox()->itemText(i);
        }
        QCOMPARE(items, choices);
        QCOMPARE(f.window.nameBox()->currentText(), kFirstName);
    }

    // The table is one continuous script: each step works on the list the step before it left, and
    // `entries` is the whole list expected afterwards. A step added or removed in the middle
    // changes what the later ones must expect.
    void valuesWindowCommands() {
        Fixture f;
        f.values.show();
        QListWidget* list = f.values.valueList();
        QLineEdit* edit = f.values.valueEdit();
        const struct {
            const char* command;
            int select;  // row selected first; -1 none
            const char* text;
            // An accepted text is trimmed and stored behind two blanks, so " 1.8 " becomes "
            // 1.8"; it is otherwise kept as typed, as "-1.7e0" shows. A decimal comma, as in
            // "1,9", is refused.
            QStringList entries;
            const char* notice;  // "" for none
            // Insert puts the new value before the selected one, which stays selected and so moves
            // from row 1 to row 2. Delete keeps the row number, now held by the next entry, or
            // ends at -1 if the last row went.
            int selectedAfter;
        } steps[] = {
            {"btbthem", -1, "abc", {}, "Giá trị chỉ tiêu cục bộ không phù hợp", -1},
            {"btbthem", -1, "", {}, "Giá trị chỉ tiêu cục bộ không phù hợp", -1},
            {"btbchen", -1, "1", {}, "Số lượng chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn", -1},
            {"btbthem", -1, " 1.8 ", {"  1.8"}, "", -1},
            {"btbthem", -1, "2", {"  1.8", "  2"}, "", -1},
            {"btbchen", -1, "1.9", {"  1.8", "  2"}, "Số lượng chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn", -1},
            {"btbchen", 1, "1.9", {"  1.8", "  1.9", "  2"}, "", 2},
            {"btbchen", 1, "1,9", {"  1.8", "  1.9", "  2"}, "Giá trị chỉ tiêu cục bộ không hpù hợp", 1},
            {"btbthaydoi", 0, "-1.7e0", {"  -1.7e0", "  1.9", "  2"}, "", 0},
            {"btbthaydoi", 0, "x", {"  -1.7e0", "  1.9", "  2"},
             "Giá trị chỉ tiêu cục bộ không phù hợp hoặc bạn chưa chọn", 0},
            {"btbthaydoi", -1, "1", {"  -1.7e0", "  1.9", "  2"},
             "Giá trị chỉ tiêu cục bộ không phù hợp hoặc bạn chưa chọn", -1},
            {"btbxoa", -1, "", {"  -1.7e0", "  1.9", "  2"},
             "Số lượng chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn chỉ tiêu", -1},
            {"btbxoa", 0, "", {"  1.9", "  2"}, "", 0},
            {"btbxoa", 1, "", {"  1.9"}, "", -1},
            {"btbxoa", 0, "", {}, "", -1},
            {"btbxoa", -1, "", {}, "Số lượng chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn chỉ tiêu", -1},
        };
        int step = 0;
        for (const auto& s : steps) {
            // Step number and command go into the failure messages, since the steps share the same
            // check lines.
            const QByteArray where = QByteArray::number(++step) + " " + s.command;
            f.ui.notices.clear();
            // Selecting the row that is already current reports no change. Step 10 does this with
            // row 0, so the edit field must still hold the "-1.7e0" that step 9 put there.
            list->setCurrentRow(s.select);
            if (s.select >= 0) {
                // Selecting shows the entry without its blanks.
                QCOMPARE(edit->text(), list->item(s.select)->text().trimmed());
            }
            // Has to follow the selection, which overwrites the edit field with the selected
            // entry.
            edit->setText(QString::fromUtf8(s.text));
            // Starts each step with the focus away from the edit field, so a command that moves it
            // there can be noticed. Calling click() on a button does not take the focus as a mouse
            // click may.
            list->setFocus();
            Fixture::Click(&f.values, s.command);
            QVERIFY2(Entries(list) == s.entries, where + ": " + Entries(list).join('|').toUtf8());
            // An empty notice in the table means that no notice is expected, not one with an empty
            // text.
            const std::vector<std::string> notices =
                *s.notice != '\0' ? std::vector<std::string>{s.notice} : std::vector<std::string>{};
            QVERIFY2(f.ui.notices == notices, where);
            QVERIFY2(list->currentRow() == s.selectedAfter, where);
            const QByteArray command(s.command);
            // After a delete that went through the edit field must be empty. For a refused delete
            // neither the field nor the focus is checked.
            if (command == "btbxoa") {
                QVERIFY2(s.notice[0] != '\0' || edit->text().isEmpty(), where);
            } else {
                // A refused value keeps the focus where it was only for Add.
                const bool toEdit = command != "btbthem" || s.notice[0] == '\0';
                // focusWidget() gives the child that last got the focus within this window, so the
                // check does not need the window to be the active one.
                QVERIFY2((f.values.focusWidget() == edit) == toEdit, where);
            }
        }
        f.values.close();
    }

    void valuesWindowHoldsAtMostHundredValues() {
        Fixture f;
        for (int i = 1; i <= 100; ++i) {
            f.values.valueEdit()->setText(QString::number(i));
            f.ClickValues("btbthem");
        }
        QVERIFY(f.ui.notices.empty());
        f.values.valueEdit()->setText("101");
        f.ClickValues("btbthem");
        // Insert also refuses when nothing is selected. With row 0 selected and a valid number in
        // the field, the limit is the one reason left.
        f.values.valueList()->setCurrentRow(0);
        f.values.valueEdit()->setText("0.5");
        f.ClickValues("btbchen");
        QCOMPARE(f.ui.notices, (std::vector<std::string>{kTooMany, kTooMany}));
        QCOMPARE(f.values.count(), 100);
        // The first and last rows show that neither refused command pushed an entry along or
        // replaced one.
        QCOMPARE(f.values.valueList()->item(0)->text(), QString("  1"));
        QCOMPARE(f.values.valueList()->item(99)->text(), QString("  100"));
    }

    void acceptingValuesSetsTheCountAndAddStoresThem() {
        Fixture f;
        f.ClickStats("btbthem");  // nothing chosen yet
        // Method and values are both missing at this point, yet only the method is reported: it is
        // checked first, and the command stops there.
        QCOMPARE(f.ui.notices, std::vector<std::string>{"Bạn chưa chọn phương pháp tính toán chỉ tiêu"});
        f.window.methodButton(IndexMethod::MeanSquareError)->setChecked(true);
        f.ui.notices.clear();
        f.ClickStats("btbthem");
        QCOMPARE(f.ui.notices, std::vector<std::string>{"Chưa có số liệu chi tiết về chỉ tiêu tính toán"});

        f.EnterValues({"1.80", "1.90", "2.00"});
        QCOMPARE(f.Label(), QString("Số lượng các chỉ tiêu cục bộ : 3"));
        f.EnterValues({"2.1"}, false);  // closed without accepting: the count stays
        QCOMPARE(f.Label(), QString("Số lượng các chỉ tiêu cục bộ : 3"));
        // Closing without accepting leaves the label alone but does not take back what was added:
        // the window holds the three accepted values and 2.1.
        QCOMPARE(f.values.count(), 4);
        // Takes 2.1 out again, so that the values held match the 3 on the label before the index
        // is stored.
        f.values.valueList()->setCurrentRow(3);
        f.ClickValues("btbxoa");

        f.ui.notices.clear();
        f.ClickStats("btbthem");
        QVERIFY(f.ui.notices.empty());
        // A row is the padded name, a tab, the count, a tab and the letter of the method: A for
        // MeanSquareError, B for MeanMinimum.
        QCOMPARE(Entries(f.window.indexList()), QStringList{Padded(kFirstName) + "\t3\tA"});
        QCOMPARE(f.window.indices().size(), 1u);
        QCOMPARE(f.window.indices().at(0).name, S(kFirstName));
        QCOMPARE(f.window.indices().at(0).values, (std::vector<double>{1.8, 1.9, 2.0}));
    }

    void countAndValuesOutOfStep() {
        // The label still shows 2 after the values were deleted without
        // accepting: no index without values may enter the list.
        Fixture f;
        f.Fields(6, {"20", "22"}, IndexMethod::MeanMinimum);
        f.ClickStats("btbthem");
        // Clear() empties the values window without touching the label, which produces the
        // mismatch that the test is about.
        f.values.Clear();
        QCOMPARE(f.Label(), QString("Số lượng các chỉ tiêu cục bộ : 2"));
        f.ClickStats("btbthem");
        f.window.indexList()->setCurrentRow(0);
        // Selecting row 0 has just refilled the values window with 20 and 22, so it has to be
        // emptied again before the insert is tried.
        f.values.Clear();
        f.ClickStats("btbchen");
        f.values.Clear();
        f.ClickStats("btbthaydoi");
        // Add words its refusal differently from insert and change, which share one text.
        QCOMPARE(f.ui.notices, (std::vector<std::string>{"Chưa có số liệu chi tiết về chỉ tiêu tính toán",
                                                         "Số lượng các chỉ tiêu cục bộ bằng 0",
                                                         "Số lượng các chỉ tiêu cục bộ bằng 0"}));
        // The three refused commands leave the one stored index as it was, values included.
        QCOMPARE(f.window.indices().size(), 1u);
        QCOMPARE(f.window.indices().at(0).values, (std::vector<double>{20, 22}));

        // A count above the values held brings back only the values held.
        f.ui.notices.clear();
        f.window.indexList()->setCurrentRow(-1);
        f.Fields(7, {"0.8", "0.9", "0.95"}, IndexMethod::MeanMinimum);
        // Row 2 is 0.95. Deleting it without accepting leaves two values in the window while the
        // label still says 3.
        f.values.valueList()->setCurrentRow(2);
        f.ClickValues("btbxoa");
        f.ClickStats("btbthem");
        // The row takes its count from the label, so it reads 3, while the index itself stores the
        // two values that were held.
        QCOMPARE(f.window.indexList()->item(1)->text(), Padded("Độ bão hòa") + "\t3\tB");
        QCOMPARE(f.window.indices().at(1).values, (std::vector<double>{0.8, 0.9}));
        f.window.indexList()->setCurrentRow(1);
        QCOMPARE(Entries(f.values.valueList()), (QStringList{"  0.8", "  0.9"}));
        QVERIFY(f.ui.notices.empty());
    }

    void selectingAnIndexRefillsTheFields() {
        Fixture f;
        // The two indices differ in name, number of values and method, so a field that was not
        // refilled on selection would show what belongs to the other one.
        f.Fields(0, {"1.8", "1.9", "2"}, IndexMethod::MeanMinimum);
        f.ClickStats("btbthem");
        f.Fields(8, {"31.5", "-2e-7"}, IndexMethod::MeanSquareError);  // "Giới hạn chảy "
        f.ClickStats("btbthem");
        QCOMPARE(Entries(f.window.indexList()),
                 (QStringList{Padded(kFirstName) + "\t3\tB", Padded("Giới hạn chảy") + "\t2\tA"}));

        f.window.indexList()->setCurrentRow(0);
        QCOMPARE(f.window.nameBox()->currentText(), kFirstName);
        QCOMPARE(f.Label(), QString("Số lượng các chỉ tiêu cục bộ : 3"));
        QCOMPARE(Entries(f.values.valueList()), (QStringList{"  1.8", "  1.9", "  2"}));
        QVERIFY(f.window.methodButton(IndexMethod::MeanMinimum)->isChecked());

        f.window.indexList()->setCurrentRow(1);
        // The choice in the box ends in a blank, but the name that comes back from the index does
        // not. The box therefore shows a text that equals none of its items.
        QCOMPARE(f.window.nameBox()->currentText(), QString("Giới hạn chảy"));
        QCOMPARE(f.Label(), QString("Số lượng các chỉ tiêu cục bộ : 2"));
        // The texts are made anew from the stored numbers, in plain decimals: -2e-7 was typed,
        // -0.0000002 comes back.
        QCOMPARE(Entries(f.values.valueList()), (QStringList{"  31.5", "  -0.0000002"}));
        QVERIFY(f.window.methodButton(IndexMethod::MeanSquareError)->isChecked());

        // Changing it keeps the name as it was shown.
        f.window.methodButton(IndexMethod::MeanMinimum)->setChecked(true);
        f.ClickStats("btbthaydoi");
        QCOMPARE(f.window.indexList()->item(1)->text(), Padded("Giới hạn chảy") + "\t2\tB");
        // The change read the values back from the refilled texts, so this also shows that turning
        // -2e-7 into text and back loses nothing.
        QCOMPARE(f.window.indices().at(1).values, (std::vector<double>{31.5, -2e-7}));
        QVERIFY(f.ui.notices.empty());
    }

    void insertBeforeTheFirstKeepsEveryIndex() {
        Fixture f;
        f.Fields(0, {"1", "2"}, IndexMethod::MeanSquareError);
        f.ClickStats("btbthem");
        f.Fields(6, {"3", "4", "5"}, IndexMethod::MeanMinimum);
        f.ClickStats("btbthem");

        // The row is selected first because selecting refills all the fields; a name, values or
        // method set before it would be overwritten by those of the first index.
        f.window.indexList()->setCurrentRow(0);
        f.window.nameBox()->setCurrentIndex(15);
        f.values.Clear();
        f.EnterValues({"6"});
        f.window.methodButton(IndexMethod::MeanMinimum)->setChecked(true);
        f.ClickStats("btbchen");
        QVERIFY(f.ui.notices.empty());

        const struct {
            QString name;
            QString count;
            QStringList values;
        } expected[] = {
            {"Lực dính đơn vị", "1", {"  6"}},
            {kFirstName, "2", {"  1", "  2"}},
            {"Độ ẩm", "3", {"  3", "  4", "  5"}},
        };
        QCOMPARE(f.window.indexList()->count(), 3);
        // Each row is selected in turn, so the stored index is checked through the fields it
        // refills. Values that did not move down with their row would appear under the wrong name.
        for (int i = 0; i < 3; ++i) {
            f.window.indexList()->setCurrentRow(i);
            QCOMPARE(f.window.nameBox()->currentText(), expected[i].name);
            QCOMPARE(f.Label(), "Số lượng các chỉ tiêu cục bộ : " + expected[i].count);
            QCOMPARE(Entries(f.values.valueList()), expected[i].values);
        }
        QCOMPARE(f.window.indices().at(1).values, (std::vector<double>{1, 2}));
    }

    void commandsNeedASelectedIndexAndAMethod() {
        Fixture f;
        f.ClickStats("btbchen");
        f.ClickStats("btbthaydoi");
        f.ClickStats("btbxoa");
        // One notice for each command in the order of the clicks: insert, change, delete. The same
        // missing selection is worded differently by each.
        QCOMPARE(f.ui.notices, (std::vector<std::string>{"Số lượng các chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn",
                                                         "Bạn chưa chọn chỉ tiêu tính toán",
                                                         "Chưa có số liệu về chỉ tiêu tính toán hoặc bạn chưa chọn"}));
        f.Fields(0, {"1", "2"}, IndexMethod::MeanSquareError);
        f.ClickStats("btbthem");
        f.ui.notices.clear();
        f.ClickStats("btbchen");  // nothing selected
        f.ClickStats("btbxoa");
        // Comes before the method is unchecked, because selecting an index checks its method
        // again.
        f.window.indexList()->setCurrentRow(0);
        // Once chosen a method cannot be unchosen by the user; the group
        // is opened up to reach the check.
        auto* methods = f.window.findChild<QButtonGroup*>();
        QVERIFY(methods != nullptr);
        // In an exclusive group Qt ignores setChecked(false) on the checked button, so without
        // this the next line would do nothing.
        methods->setExclusive(false);
        f.window.methodButton(IndexMethod::MeanSquareError)->setChecked(false);
        f.ClickStats("btbchen");
        f.ClickStats("btbthaydoi");
        QCOMPARE(f.ui.notices, (std::vector<std::string>{"Số lượng các chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn",
                                                         "Chưa có số liệu về chỉ tiêu tính toán hoặc bạn chưa chọn",
                                                         "Bạn chưa chọn phương pháp xác định chỉ tiêu tính toán",
                                                         "Bạn chưa chọn phương pháp xác định chỉ tiêu tính toán"}));
        // Of all the commands since the first add none went through, so the single index is still
        // there.
        QCOMPARE(f.window.indexList()->count(), 1);
    }

    void deleteResetsTheEditingFields() {
        Fixture f;
        for (int choice : {0, 1, 2}) {
            // The values are {1, 9}, {2, 9} and {3, 9}, so the first value tells which index is
            // left after a delete.
            f.Fields(choice, {QString::number(choice + 1), "9"}, IndexMethod::MeanMinimum);
            f.ClickStats("btbthem");
        }
        // Moves the box to a name that none of the indices has, so the name checked two lines
        // below can only come from the selection.
        f.window.nameBox()->setCurrentIndex(4);
        f.window.indexList()->setCurrentRow(1);
        QCOMPARE(f.window.nameBox()->currentText(), QString("Dung trọng khô"));
        f.ClickStats("btbxoa");
        QCOMPARE(Entries(f.window.indexList()),
                 (QStringList{Padded(kFirstName) + "\t2\tB", Padded("Dung trọng hạt") + "\t2\tB"}));
        QCOMPARE(f.window.indices().at(1).values, (std::vector<double>{3, 9}));
        // Row 1 stays selected and now holds the third index, but the fields are reset and do not
        // show it: the count is 0 and the values window is empty.
        QCOMPARE(f.window.indexList()->currentRow(), 1);
        // Asks only that the box shows the text of its current item, without fixing which item
        // that is.
        QCOMPARE(f.window.nameBox()->currentText(), f.window.nameBox()->itemText(f.window.nameBox()->currentIndex()));
        QCOMPARE(f.Label(), QString("Số lượng các chỉ tiêu cục bộ : 0"));
        // The deleted index used method B, so A being checked is part of the reset and not a
        // leftover.
        QVERIFY(f.window.methodButton(IndexMethod::MeanSquareError)->isChecked());
        QCOMPARE(f.values.count(), 0);
        QVERIFY(f.values.valueEdit()->text().isEmpty());

        f.ClickStats("btbxoa");  // the last one: nothing is selected afterwards
        QCOMPARE(f.window.indexList()->count(), 1);
        QCOMPARE(f.window.indexList()->currentRow(), -1);
        QVERIFY(f.ui.notices.empty());
    }

    void listHoldsAtMostHundredIndices() {
        Fixture f;
        f.Fields(3, {"2.65", "2.7"}, IndexMethod::MeanMinimum);
        for (int i = 0; i < 100; ++i) {
            // The fields are filled once and added a hundred times. This works because adding
            // leaves them as they are and an index with the same name and values is accepted
            // again.
            f.ClickStats("btbthem");
        }
        QVERIFY(f.ui.notices.empty());
        f.ClickStats("btbthem");
        // Insert needs a selected row; with one, the full list is what stops it, and the same
        // notice comes a second time.
        f.window.indexList()->setCurrentRow(0);
        f.ClickStats("btbchen");
        QCOMPARE(f.ui.notices, (std::vector<std::string>{kTooMany, kTooMany}));
        QCOMPARE(f.window.indexList()->count(), 100);
        QCOMPARE(f.window.indices().size(), 100u);
    }

    // The test starts at index 5, so 6 and 4 are one step down and up. The other keys must send
    // the box to item 0, not leave it at 5.
    void nameBoxTakesNoTypedText_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expectedIndex");
        QTest::newRow("down moves on") << int(Qt::Key_Down) << QString() << 6;
        QTest::newRow("up moves back") << int(Qt::Key_Up) << QString() << 4;
        QTest::newRow("a letter") << int(Qt::Key_A) << QString("a") << 0;
        // The letter is given as text with no Qt key code of its own, so the box has to turn it
        // away without relying on the code.
        QTest::newRow("a Vietnamese letter") << int(Qt::Key_unknown) << QString("Đ") << 0;
        QTest::newRow("end") << int(Qt::Key_End) << QString() << 0;
        QTest::newRow("delete") << int(Qt::Key_Delete) << QString() << 0;
    }
    void nameBoxTakesNoTypedText() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, expectedIndex);
        Fixture f;
        f.window.show();
        QComboBox* box = f.window.nameBox();
        box->setCurrentIndex(5);
        // sendKeyEvent() takes the key and its text separately. keyClick() derives the text from
        // the key and could not send the Vietnamese letter.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(key), text, Qt::NoModifier);
        QCOMPARE(box->currentIndex(), expectedIndex);
        // The index alone could be right while a typed letter stood in the text, so the shown text
        // is compared as well.
        QCOMPARE(box->currentText(), box->itemText(expectedIndex));
        f.window.close();
    }

    void helpTopics() {
        Fixture f;
        // Commands with the same name share a topic in both windows, for example 35 for btbthem
        // and 33 for btbxoa. With topic 0 the key must bring no notice at all.
        const struct {
            QWidget* owner;
            const char* name;
            int topic;  // 0: none
        } cases[] = {
            {&f.window, "combochitieu", 29}, {&f.window, "btbchitiet", 29}, {&f.window, "rdbB", 29},
            {&f.window, "lstchitieu", 28},   {&f.window, "btbthem", 35},    {&f.window, "btbxoa", 33},
            {&f.window, "btbchen", 34},      {&f.window, "btbthaydoi", 32}, {&f.window, "bitb_nhan", 16},
            {&f.window, "btbbaocao", 0},     {&f.values, "lstchitieu", 28}, {&f.values, "btbthem", 35},
            {&f.values, "btbxoa", 33},       {&f.values, "btbchen", 34},    {&f.values, "btbthaydoi", 32},
            {&f.values, "bitb_nhan", 16},    {&f.values, "edi_ctcb", 0},
        };
        f.window.show();
        f.values.show();
        for (const auto& c : cases) {
            QWidget* widget = Find<QWidget>(c.owner, c.name);
            QVERIFY2(widget != nullptr, c.name);
            widget->setFocus();
            // A control that does not take the focus would leave it on the one before, so this is
            // checked before the key is sent.
            QVERIFY2(c.owner->focusWidget() == widget, c.name);
            f.ui.notices.clear();
            QTest::keyClick(widget, Qt::Key_F1);
            const std::vector<std::string> expected =
                c.topic != 0 ? std::vector<std::string>{f.HelpNotice(c.topic)} : std::vector<std::string>{};
            QVERIFY2(f.ui.notices == expected, c.name);
        }
        f.values.close();
        f.window.close();
        f.ui.notices.clear();
        // Unlike F1, which depends on the control, the help buttons of both windows lead to topic
        // 4.
        f.ClickStats("bitb_giup");
        f.ClickValues("bitb_giup");
        QCOMPARE(f.ui.notices, (std::vector<std::string>{f.HelpNotice(4), f.HelpNotice(4)}));
    }

    void transferDoesNothing() {
        Fixture f;
        f.Fields(0, {"1", "2"}, IndexMethod::MeanSquareError);
        f.ClickStats("btbthem");
        // The window has to be shown first, otherwise isVisible() could not tell that the button
        // left it open.
        f.window.show();
        f.ClickStats("btbchuyen");
        QVERIFY(f.window.isVisible());
        QVERIFY(f.ui.notices.empty());
        QCOMPARE(f.window.indices().size(), 1u);
        f.window.close();
    }

    void reportIsShownReadOnly() {
        Fixture f;
        // The mean is 1 and the squared deviations add up to 4 + 4 = 8; the report's value is 1 -
        // √8 = -1.82842712474619. Being below zero, it goes with the notice about index 1, and the
        // report still appears.
        f.Fields(0, {"-1", "3"}, IndexMethod::MeanSquareError);
        f.ClickStats("btbthem");
        // The mean is 1.9 and the least value 1.8; the 1.85 in the report lies halfway between
        // them.
        f.Fields(6, {"1.80", "1.90", "2.00"}, IndexMethod::MeanMinimum);
        f.ClickStats("btbthem");
        // The report is written as fdo$.fdo$ into the current folder, so the test moves to the
        // scratch folder and reads the file from there.
        InFolder in(Q(f.dir.path()));
        QVERIFY(in.ok());
        // What the window showed is checked once it has closed: a failed
        // check inside would leave the modal window open.
        bool shown = false;
        bool reportMode = false;
        bool readOnly = false;
        QString shownText;
        // Runs while the report window holds the event loop. The reject() at its end closes the
        // window and lets the click below return.
        QTimer::singleShot(0, &f.text, [&] {
            shown = f.text.isVisible();
            reportMode = f.text.isReportMode();
            readOnly = f.text.editor()->isReadOnly();
            shownText = f.text.editor()->toPlainText();
            f.text.reject();
        });
        f.ClickStats("btbbaocao");
        QVERIFY(shown);
        QVERIFY(reportMode);
        QVERIFY(readOnly);
        // The headings, names and methods are padded to 34 characters: "Độ ẩm" has 5 and gets 29
        // blanks. The count is followed by four tabs instead of padding. The empty last entry
        // gives the text its final line break.
        const QString expected =
            QStringList{"\tBáo cáo kết quả xử lý các chỉ tiêu cơ lý của đất",
                        "",
                        "\tLoại chỉ tiêu" + QString(21, ' ') + "\tSố lượng chỉ tiêu riêng" + QString(11, ' ') +
                            "\tPhương pháp xác định" + QString(14, ' ') + "\tChỉ tiêu tính toán" + QString(16, ' '),
                        "\t" + kFirstName + QString(15, ' ') +
                            "\t2\t\t\t\tPP sai số bình phương trung bình  \t-1.82842712474619",
                        "\tĐộ ẩm" + QString(29, ' ') + "\t3\t\t\t\tPP trị số trung bình cực tiểu     \t1.85",
                        "",
                        "\tKết thúc",
                        ""}
                .join('\n');
        QCOMPARE(shownText, expected);
        // Report mode lasts only as long as the report is shown; afterwards the shared text window
        // is out of it again.
        QVERIFY(!f.text.isReportMode());
        QCOMPARE(f.ui.notices, std::vector<std::string>{"Chỉ tiêu thứ 1 : hệ số đồng nhất nhỏ hơn 0"});
        // The file holds the same text with the program's line breaks.
        const std::string written = fundo::ReadWholeFile(f.dir.File("fdo$.fdo$"));
        // QString::replace() changes the string it is called on, so it works on a copy and
        // `expected` stays as it was.
        QCOMPARE(QString::fromStdString(written), QString(expected).replace('\n', QStringLiteral("\r\n")));
    }

    // Two ways for the report file to fail, each with its own system error: ENOENT in a folder
    // that is gone, EACCES in one without write permission.
    void unwritableFolderGivesANoticeAndNoReport_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("deleted folder") << true;
        QTest::newRow("read-only folder") << false;
    }
    void unwritableFolderGivesANoticeAndNoReport() {
#ifdef _WIN32
        // Windows removes no folder that is a program's current one, and a
        // folder's mode does not make it read-only there.
        QSKIP("no deleted current folder and no chmod-made read-only folder on Windows");
#else
        QFETCH(bool, deleted);
        // The superuser may create files in a folder of mode 0555, so the report would be written
        // and the notice would not come.
        if (!deleted && ::geteuid() == 0) {
            QSKIP("permissions do not stop the superuser from writing");
        }
        Fixture f;
        f.Fields(0, {"1", "2"}, IndexMethod::MeanSquareError);
        f.ClickStats("btbthem");
        const std::string folder = f.dir.File("baocao");
        QVERIFY(::mkdir(folder.c_str(), 0755) == 0);
        InFolder in(Q(folder));
        QVERIFY(in.ok());
        if (deleted) {
            // The folder is removed after the process has entered it. The process stays in a
            // folder without a name, where no new file can be made.
            QVERIFY(::rmdir(folder.c_str()) == 0);
        } else {
            // Mode 0555 still allows entering and listing the folder, but not creating a file in
            // it.
            QVERIFY(::chmod(folder.c_str(), 0555) == 0);
        }
        bool shown = false;
        // Guards against a report that opens after all: the lambda notes it and closes it, so the
        // test fails at the check below instead of hanging in a modal window.
        QTimer::singleShot(0, &f.text, [&] {
            shown = f.text.isVisible();
            if (shown) {
                f.text.reject();
            }
        });
        f.ClickStats("btbbaocao");
        // With no report window no event loop has run, so the timer is still waiting. It is let
        // run here, while `shown` exists, and would also catch a window opened without blocking.
        QCoreApplication::processEvents();
        // The mode is put back before the checks, because a failed check leaves the function at
        // once.
        if (!deleted) {
            (void)::chmod(folder.c_str(), 0755);
        }
        QVERIFY(!shown);
        QCOMPARE(f.ui.notices.size(), 1u);
        // The system's own wording comes from strerror() at run time, so the test does not depend
        // on how a platform phrases the error; only the Vietnamese part is fixed.
        const std::string reason = std::string(deleted ? "không có tệp hoặc thư mục này (" : "không có quyền truy cập (") +
                                   std::strerror(deleted ? ENOENT : EACCES) + ")";
        QCOMPARE(f.ui.notices[0], "Không ghi được tệp fdo$.fdo$: " + reason);
#endif
    }
};
FUNDO_SHELL_TEST(SoilIndexWindowsTest);

#include "soil_index_windows_test.moc"
