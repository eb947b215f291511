/*
 * Qt Test suite that drives the soil layer dialog and its E0 companion through real widgets and
 * checks what reaches the problem and the user. A test builds a Fixture, fills the state, calls
 * Refresh or Edit to load it, operates controls found by object name, then compares the list, the
 * entry boxes, the shared soilEntryTexts and the notices recorded by the scripted interface.
 * Layers live in the problem as tab-joined strings, the same text the list shows. Modal dialogs
 * block the click or call that opens them, so a zero-delay timer holding the remaining steps has
 * to be queued beforehand.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <string>
#include <vector>

#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/dialogs/soil_dialog.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/box_labels.h"
#include "tests/shell/shell_test.h"

namespace {

using Texts = std::array<std::string, 5>;

const std::string kNotSuitable = "Các chỉ tiêu cơ lý của lớp đất hiện thời không phù hợp";
// Insert refuses bad values with a wording of its own. Notices are compared as whole strings, so
// this constant and kNotSuitable must not be merged.
const std::string kNotSuitableInsert = "Các chỉ tiêu cơ lý của lớp đất hiện thời không hpù hợp";
const std::string kNoLayerToInsertAt = "Chưa có số liệu về đất hoặc bạn chưa chọn";
const std::string kNoLayerToDelete = "Chưa có dữ liệu về đất hoặc bạn chưa chọn";

// Layers in stored form: thickness, γ, φ, c and E0 joined by tabs. A has h = 1.2, γ = 1.75, φ =
// 12, c = 1.2 and E0 = 450.
const std::string A = "1.2\t1.75\t12\t1.2\t450";
const std::string B = "3.5\t1.86\t22\t1.8\t1250";
const std::string C = "8.0\t1.95\t28\t0.9\t2400";
const Texts kNewLayer = {"2", "1.9", "25", "0.5", "900"};
// kNewLayer joined by tabs, which is the string Add, Insert and Change must store for those five
// texts. Change both constants together.
const std::string N = "2\t1.9\t25\t0.5\t900";

// A soil dialog on its own problem; help pages are looked for in an empty
// scratch folder, so a help request shows up as a notice naming the page.
struct Fixture {
    // Declaration order matters. Members are built from top to bottom, so the folder and the
    // interface exist before help, and all of them before the dialog that is given them.
    // Destruction runs backwards, so the dialog goes first.
    fundo::testing::ScratchDir dir;
    fundo::AppState state;
    fundo::ScriptedUserInterface ui;
    fundo::HelpSystem help{QString::fromStdString(dir.path()) + "/", ui};
    fundo::SoilLayersDialog dialog{state, ui, help};

    fundo::Problem& problem() { return state.problem; }
    // Searches the dialog's children at any depth by object name and type, and yields null if
    // nothing matches. The names btbnhan and btbgiup are used in the E0 companion as well, so
    // tests look those two up from e0Dialog when they mean the companion's buttons.
    template <class T = QWidget>
    T* Find(const char* name) {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    QListWidget* List() { return dialog.layerList(); }
    QLineEdit* Entry(int i) { return dialog.entryEdit(i); }
    // setText emits textChanged but not textEdited. Tests still expect texts set this way to turn
    // up in state.soilEntryTexts, so the mirroring must not depend on keystrokes alone.
    void SetEntry(const Texts& texts) {
        for (int i = 0; i < 5; ++i) {
            Entry(i)->setText(QString::fromStdString(texts[static_cast<std::size_t>(i)]));
        }
    }
    Texts EntryTexts() {
        Texts t;
        for (int i = 0; i < 5; ++i) {
            t[static_cast<std::size_t>(i)] = Entry(i)->text().toStdString();
        }
        return t;
    }
    std::vector<std::string> ListTexts() {
        std::vector<std::string> items;
        for (int i = 0; i < List()->count(); ++i) {
            items.push_back(List()->item(i)->text().toStdString());
        }
        return items;
    }
    // Reads the selection and not the current row, because a list widget can have a current row
    // while nothing is selected. Returns -1 for no selection, matching the tables below.
    int SelectedRow() {
        const auto selected = List()->selectedItems();
        return selected.isEmpty() ? -1 : List()->row(selected.first());
    }
    // A click on a list entry, as the user makes it.
    void ClickRow(int row) {
        // The row must exist and the dialog must be shown. Scrolling comes first because
        // visualItemRect is in viewport coordinates, and the click would miss a row lying outside
        // the visible part. The viewport, not the list itself, receives mouse events in an item
        // view.
        QListWidgetItem* item = List()->item(row);
        List()->scrollToItem(item);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(item).center());
    }
    // Renders the widget and samples one pixel, 6 from the right edge at half height: inside the
    // frame and clear of the short left-aligned texts used here, so it shows the background.
    QRgb InsideColour(QWidget* w) {
        return w->grab().toImage().pixel(w->width() - 6, w->height() / 2);
    }
};

// Brackets keep item borders and outer blanks visible in failure messages: an empty list gives an
// empty string, while a list holding one empty text gives "[]".
std::string Describe(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& item : items) {
        s += "[" + item + "]";
    }
    return s;
}

}  // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests share nothing, since each makes its own Fixture. Q_OBJECT inside a
// .cpp file is why the .moc file is included at the end.
class SoilLayersDialogTest : public QObject {
    Q_OBJECT
private slots:
    void captionsHintsAndColours() {
        Fixture f;
        QCOMPARE(f.dialog.objectName(), QString("Tfrmdat"));
        QCOMPARE(f.dialog.windowTitle(), QString("Vào các số liệu về nền đất dưới móng"));
        QCOMPARE(f.dialog.toolTip(),
                 QString("Vào các đặc trưng hình học và các đặc trưng cơ lý của các lớp đất dưới móng"));
        QCOMPARE(f.Find<QGroupBox>("grpdactrung")->title(), QString(" Các đặc trưng cơ lý của lớp đất "));

        const struct {
            const char* name;
            // Null for the list and the edit boxes, whose contents are not captions; for them only
            // the hint is compared.
            const char* text;
            const char* hint;
        } controls[] = {
            {"btbthuvien", "Thư &viện các loại đất...", "Lấy số liệu trực tiếp từ thư viện loại đất"},
            {"btbthem", "&Thêm", "Chấp nhận lớp đất hiện thời vào trong thư viện"},
            {"btbxoa", "&Xoá", "Xoá bỏ lớp đất tại vị tríhiện thời trong thư viện"},
            {"btbchen", "&Chèn", "Chèn lớp đất vào vị trí hiện thời trong thư viện"},
            {"btbthaydoi", "Th&ay đổi ", "Thay đổi các số liệu về lớp đất hiện thời"},
            {"btbnhan", "&Nhận ", "Chấp nhận các số liệu đất hiện thời"},
            {"btbgiup", "&Giúp đỡ ", "Các trợ giúp cụ thể khi nhập số liệu về đất"},
            {"btbxde", ">>", ""},
            {"lblday", "Bề dày lớp đất (h)", ""},
            {"lbltlt", "Trọng lượng thể tích", ""},
            {"lblg", "(γ)", ""},
            {"lblgms", "Góc ma sát trong ", ""},
            {"lblf", "(φ)", ""},
            {"lbllucdinh", "Lực dính đơn vị (c)", ""},
            {"lble0", "Mô đun biến dạng (E0)", ""},
            {"lblcoth", "h", ""},
            {"lblcotg", "(γ)", ""},
            {"lblcotf", "(φ)", ""},
            {"lblcotc", "C", ""},
            {"lblcote0", "Eo", ""},
            {"lblpu", "Khả năng chịu lực của nền (Pu/Fs)", ""},
            {"lblrtc", "áp lực tính toán qui ước (Rtc)", ""},
            {"lstdat", nullptr, "Danh sách các lớp đất đã nhập vào"},
            {"edipu", nullptr, "Giá trị ứng suất cực hạn của đất do người sử dụng xác định"},
            {"edirtc", nullptr, "Giá trị áp lực tiêu chuẩ của đất do người sử dụng xác định"},
        };
        for (const auto& c : controls) {
            QWidget* w = f.Find(c.name);
            QVERIFY2(w != nullptr, c.name);
            if (c.text != nullptr) {
                // An entry with a text must name a QLabel or a QPushButton. Whatever is not a
                // label is taken for a button, so another widget type here would dereference a
                // null pointer.
                const QString text = qobject_cast<QLabel*>(w) != nullptr ? qobject_cast<QLabel*>(w)->text()
                                                                          : qobject_cast<QPushButton*>(w)->text();
                QCOMPARE(text, QString::fromUtf8(c.text));
            }
            QCOMPARE(w->toolTip(), QString::fromUtf8(c.hint));
            // The hint has to appear both as tool tip and as status tip; controls without a hint
            // must have both empty.
            QCOMPARE(w->statusTip(), QString::fromUtf8(c.hint));
        }

        // The entry boxes, in the order of the entry texts, on light yellow.
        const char* entryNames[] = {"ediday", "editlt", "edigms", "edilucdinh", "edie0"};
        f.dialog.show();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f.Entry(i)->objectName(), QString::fromLatin1(entryNames[i]));
            QCOMPARE(f.InsideColour(f.Entry(i)), qRgb(255, 255, 234));
        }
    }

    void f1OpensTheTopicOfTheControl() {
        Fixture f;
        f.dialog.show();
        const struct {
            const char* name;
            int topic;  // 0: no help
        } cases[] = {
            {"ediday", 29},   {"edie0", 29},     {"btbxde", 29},  {"lstdat", 28},     {"btbthuvien", 30},
            {"btbthem", 35},  {"btbxoa", 33},    {"btbchen", 34}, {"btbthaydoi", 32}, {"btbnhan", 16},
            {"btbgiup", 0},   {"edipu", 0},
        };
        // The Pu box is enabled only for this method. A disabled box does not handle key presses,
        // so without this line the "no help" case of edipu would prove little.
        f.problem().options.puMethod = fundo::PuMethod::UserValue;
        f.dialog.Refresh();
        for (const auto& c : cases) {
            // Notices pile up in the scripted interface, so they are cleared for each control to
            // make the count of one refer to this key press.
            f.ui.notices.clear();
            QTest::keyClick(f.Find(c.name), Qt::Key_F1);
            if (c.topic == 0) {
                QVERIFY2(f.ui.notices.empty(), c.name);
            } else {
                QCOMPARE(f.ui.notices.size(), std::size_t(1));
                QVERIFY2(QString::fromStdString(f.ui.notices[0]).endsWith(QString("/help/topic-%1.html").arg(c.topic)),
                         f.ui.notices[0].c_str());
            }
        }
        // The help button asks for the page of the soil input.
        f.ui.notices.clear();
        f.Button("btbgiup")->click();
        QCOMPARE(f.ui.notices.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(f.ui.notices[0]).endsWith("/help/topic-4.html"));
        // Asking for help must not close the dialog.
        QVERIFY(f.dialog.isVisible());
    }

    void layerListCommands() {
        enum Op { Add, Insert, Change, Delete };
        const struct {
            const char* what;
            // Layers placed directly in the problem before the dialog loads it. The column
            // "expected" holds the list afterwards and equals this one wherever the command is
            // refused.
            std::vector<std::string> layers;
            int selected;  // -1: none
            // Texts typed after the row is clicked; they are what Add, Insert and Change work
            // with. Delete ignores them.
            Texts entry;
            Op op;
            std::vector<std::string> expected;
            // Insert keeps the same layer selected, so its row grows by one: with B selected in
            // {A, B}, row 1 becomes row 2 in {A, N, B}. Delete keeps the row number, which now
            // means the next layer: removing B from {A, B, C} leaves row 1 on C. Removing the last
            // row leaves -1. Add and Change do not touch the selection.
            int expectedSelected;
            std::string notice;  // empty: none
            // True only for a completed Delete. Refused commands and the other three leave the
            // typed texts in the boxes.
            bool boxesEmptied;
        } cases[] = {
            {"add on an empty list", {}, -1, kNewLayer, Add, {N}, -1, "", false},
            {"add without selection appends", {A, B}, -1, kNewLayer, Add, {A, B, N}, -1, "", false},
            {"add with selection appends", {A, B}, 0, kNewLayer, Add, {A, B, N}, 0, "", false},
            {"add takes the texts without their outer blanks",
             {},
             -1,
             {"  2 ", " 1.9", "25  ", "0.5", " 900 "},
             Add,
             {N},
             -1,
             "",
             false},
            {"add refuses a decimal comma", {A}, -1, {"2", "1.9", "12,5", "0.5", "900"}, Add, {A}, -1, kNotSuitable,
             false},
            {"add refuses an empty text", {}, -1, {"2", "1.9", "25", "", "900"}, Add, {}, -1, kNotSuitable, false},
            {"insert on an empty list", {}, -1, kNewLayer, Insert, {}, -1, kNoLayerToInsertAt, false},
            {"insert without selection", {A, B}, -1, kNewLayer, Insert, {A, B}, -1, kNoLayerToInsertAt, false},
            {"insert before the selected layer", {A, B}, 1, kNewLayer, Insert, {A, N, B}, 2, "", false},
            {"insert before the first layer", {A, B}, 0, kNewLayer, Insert, {N, A, B}, 1, "", false},
            {"insert refuses a text that is no number",
             {A, B},
             1,
             {"2", "x", "25", "0.5", "900"},
             Insert,
             {A, B},
             1,
             kNotSuitableInsert,
             false},
            {"change the selected layer", {A, B}, 0, kNewLayer, Change, {N, B}, 0, "", false},
            {"change without selection", {A, B}, -1, kNewLayer, Change, {A, B}, -1, kNotSuitable, false},
            {"change on an empty list", {}, -1, kNewLayer, Change, {}, -1, kNotSuitable, false},
            {"change refuses a trailing letter",
             {A, B},
             1,
             {"2", "1.9", "25", "0.5", "900t"},
             Change,
             {A, B},
             1,
             kNotSuitable,
             false},
            {"delete in the middle selects the next", {A, B, C}, 1, kNewLayer, Delete, {A, C}, 1, "", true},
            {"delete the first", {A, B, C}, 0, kNewLayer, Delete, {B, C}, 0, "", true},
            {"delete the last leaves none selected", {A, B}, 1, kNewLayer, Delete, {A}, -1, "", true},
            {"delete the only layer", {A}, 0, kNewLayer, Delete, {}, -1, "", true},
            {"delete without selection", {A, B}, -1, kNewLayer, Delete, {A, B}, -1, kNoLayerToDelete, false},
            {"delete on an empty list", {}, -1, kNewLayer, Delete, {}, -1, kNoLayerToDelete, false},
        };
        for (const auto& c : cases) {
            Fixture f;
            // Writing to the problem does not involve the dialog; Refresh is the step that brings
            // the layers into the list. It has to come before the click, which needs an existing
            // row.
            f.problem().soilLayers = c.layers;
            f.dialog.Refresh();
            f.dialog.show();
            if (c.selected >= 0) {
                f.ClickRow(c.selected);
            }
            // Must follow the click: selecting a layer fills the boxes with that layer's fields
            // and would overwrite these texts.
            f.SetEntry(c.entry);
            // Focus starts on E0, the last box, so that a move to the thickness box can be told
            // from focus that was there all along.
            f.Entry(4)->setFocus();
            switch (c.op) {
                case Add: f.Button("btbthem")->click(); break;
                case Insert: f.Button("btbchen")->click(); break;
                case Change: f.Button("btbthaydoi")->click(); break;
                case Delete: f.Button("btbxoa")->click(); break;
            }
            const QByteArray what = c.what;
            // The stored layers and the list are checked separately, since a command could update
            // one and forget the other.
            QVERIFY2(f.problem().soilLayers == c.expected, what + ": " + Describe(f.problem().soilLayers).c_str());
            QVERIFY2(f.ListTexts() == c.expected, what + ": " + Describe(f.ListTexts()).c_str());
            QVERIFY2(f.SelectedRow() == c.expectedSelected, what);
            // Comparing the whole vector also catches a second or unexpected notice, not just a
            // wrong text.
            QVERIFY2(f.ui.notices == (c.notice.empty() ? std::vector<std::string>{} : std::vector{c.notice}),
                     what + ": " + Describe(f.ui.notices).c_str());
            // Texts{} is five empty strings. The boxes and the shared entry texts must agree in
            // both outcomes.
            const Texts boxes = c.boxesEmptied ? Texts{} : c.entry;
            QVERIFY2(f.EntryTexts() == boxes, what);
            QVERIFY2(f.state.soilEntryTexts == boxes, what);
            // Insert, Change and a completed Delete hand the focus to the thickness.
            const bool focusMoves = c.op == Change || (c.op == Insert && c.notice != kNoLayerToInsertAt) ||
                                    (c.op == Delete && c.notice.empty());
            // Checked in both directions, so focus that moves without reason fails too. Change
            // moves it even when refused. Insert moves it after a refused number but not when no
            // layer is selected; Delete moves it only when a layer was removed. focusWidget
            // reports the dialog's own focus child, so the window need not be active.
            QVERIFY2((f.dialog.focusWidget() == f.Entry(0)) == focusMoves, what);
        }
    }

    // Feeds the dialog stored strings that its own buttons need not have produced. The first four
    // tabs separate fields and the rest stays in the fifth, so six fields end in "5\t6"; absent
    // fields become empty texts. Blanks before a field are dropped but those after it stay, as in
    // "12  ", except at the end of the entry, where "450  " becomes "450". Nothing is checked as a
    // number here, so "12,5" passes through.
    void selectingALayerSplitsItsEntry() {
        const struct {
            const char* what;
            std::string entry;
            Texts texts;
        } cases[] = {
            {"five fields", A, {"1.2", "1.75", "12", "1.2", "450"}},
            {"blanks around the fields", "  1.2 \t 1.75\t12  \t 1.2\t450  ", {"1.2 ", "1.75", "12  ", "1.2", "450"}},
            {"fewer fields from a file", "2.5\t1.8\t20", {"2.5", "1.8", "20", "", ""}},
            {"one field", "2.5", {"2.5", "", "", "", ""}},
            {"an empty field keeps its place", "2.5\t\t20\t0.1\t300", {"2.5", "", "20", "0.1", "300"}},
            {"more fields stay with E0", "1\t2\t3\t4\t5\t6", {"1", "2", "3", "4", "5\t6"}},
            {"decimal comma kept as typed", "1\t2\t12,5\t4\t5", {"1", "2", "12,5", "4", "5"}},
        };
        for (const auto& c : cases) {
            Fixture f;
            // The entry under test sits in row 1 behind B, so a dialog that read the first layer
            // instead of the clicked one would show B's values and fail.
            f.problem().soilLayers = {B, c.entry};
            f.dialog.Refresh();
            f.dialog.show();
            f.ClickRow(1);
            QVERIFY2(f.EntryTexts() == c.texts, c.what);
            // Selecting a layer must also update the shared texts, not only what the boxes
            // display.
            QVERIFY2(f.state.soilEntryTexts == c.texts, c.what);
            QCOMPARE(f.SelectedRow(), 1);
            QVERIFY(f.ui.notices.empty());
        }
    }

    void shortEntryFromADataFile() {
        // A file written by hand with three values on a soil line.
        Fixture f;
        std::string text = fundo::ReadWholeFile(FUNDO_DATA_DIR "/vidu_thietke_cotchunhat.FDO");
        const std::string line = "3.5,1.86,22,1.8,1250";
        const auto at = text.find(line);
        // Guards the replacement below: if the sample file no longer holds this line, find gives
        // npos and replace would throw instead of failing with a clear message.
        QVERIFY(at != std::string::npos);
        // Drops c and E0 from the line and leaves the separators out too, so the layer has three
        // fields.
        text.replace(at, line.size(), "3.5,1.86,22");
        // A separate interface takes whatever the reader reports, so that f.ui.notices holds only
        // the dialog's own notices when it is compared below.
        fundo::ScriptedUserInterface quiet;
        QCOMPARE(fundo::ReadDataText(f.problem(), text, "mong.FDO", quiet), fundo::ReadResult::Loaded);
        f.dialog.Refresh();
        f.dialog.show();
        QCOMPARE(f.List()->count(), 3);
        f.ClickRow(1);
        QVERIFY(f.EntryTexts() == (Texts{"3.5", "1.86", "22", "", ""}));
        // The layer cannot be changed until its two values are filled in.
        f.Button("btbthaydoi")->click();
        QVERIFY(f.ui.notices == std::vector{kNotSuitable});
        f.Entry(3)->setText("1.8");
        f.Entry(4)->setText("1250");
        f.Button("btbthaydoi")->click();
        // The data file separates values by commas, but the stored layer uses tabs. Filling in 1.8
        // and 1250 restores exactly the values that were cut from the line.
        QCOMPARE(f.problem().soilLayers[1], std::string("3.5\t1.86\t22\t1.8\t1250"));
    }

    void entryBoxesMirrorTheProblem() {
        Fixture f;
        f.problem().soilLayers = {A, B};
        // Entry texts are free text: an empty one and "abc" must come through Refresh unchanged.
        // Refresh also selects no layer, because a selection would replace these texts with the
        // layer's fields.
        f.state.soilEntryTexts = {"4", "1.8", "", "0.2", "abc"};
        f.dialog.Refresh();
        QVERIFY(f.EntryTexts() == (Texts{"4", "1.8", "", "0.2", "abc"}));
        QCOMPARE(f.List()->count(), 2);
        QCOMPARE(f.SelectedRow(), -1);

        f.dialog.show();
        f.Entry(2)->setFocus();
        for (QChar ch : QString("18")) {
            // A line edit inserts the text carried by the key event, so the key code can stay
            // unknown. The box was empty, so the two events give "18", and the shared texts must
            // follow while typing.
            QTest::sendKeyEvent(QTest::Click, f.Entry(2), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QCOMPARE(f.state.soilEntryTexts[2], std::string("18"));

        // The picker writes γ, φ, c and E0; the boxes show them at once.
        int calls = 0;
        // Stands in for the picker. It writes only to the shared texts and never to the boxes, so
        // the dialog has to reload the boxes once the call returns. Index 0 is left alone, which
        // is why the thickness stays "4".
        f.dialog.openSoilLibrary = [&] {
            ++calls;
            f.state.soilEntryTexts[1] = "1.85";
            f.state.soilEntryTexts[2] = "18";
            f.state.soilEntryTexts[3] = "0.12";
            f.state.soilEntryTexts[4] = "450";
        };
        f.Button("btbthuvien")->click();
        QCOMPARE(calls, 1);
        QVERIFY(f.EntryTexts() == (Texts{"4", "1.85", "18", "0.12", "450"}));
        f.Button("btbthem")->click();
        // Add uses the picked values together with the thickness that was already there, joined by
        // tabs.
        QCOMPARE(f.problem().soilLayers.back(), std::string("4\t1.85\t18\t0.12\t450"));

        // Without a picker the button leaves everything as it is.
        f.dialog.openSoilLibrary = nullptr;
        f.Button("btbthuvien")->click();
        QVERIFY(f.EntryTexts() == (Texts{"4", "1.85", "18", "0.12", "450"}));
        QVERIFY(f.ui.notices.empty());
    }

    void editShowsTheCurrentProblemEachTime() {
        Fixture f;
        struct Seen {
            // Starts at -1, a count no list can have, so a timer that never ran is not mistaken
            // for an empty list.
            int layers = -1;
            QString thickness, pu;
            bool puOpen = false;
        } seen;
        auto closeSoon = [&] {
            // Edit does not return until the dialog is closed, so this has to be queued before
            // each call. The timer fires inside the dialog's event loop, records what is on show
            // and clicks btbnhan, which closes the dialog and lets Edit return. Queued later, it
            // would never run and the test would hang.
            QTimer::singleShot(0, &f.dialog, [&] {
                seen.layers = f.List()->count();
                seen.thickness = f.Entry(0)->text();
                seen.pu = f.Find<QLineEdit>("edipu")->text();
                seen.puOpen = f.Find<QLineEdit>("edipu")->isEnabled();
                f.Button("btbnhan")->click();
            });
        };
        f.problem().soilLayers = {A, B, C};
        f.state.soilEntryTexts[0] = "7";
        f.problem().params.userPu = "35";
        f.problem().options.puMethod = fundo::PuMethod::UserValue;
        closeSoon();
        // No Refresh is called in this test: Edit itself must load the current state each time it
        // opens.
        f.dialog.Edit();
        QCOMPARE(seen.layers, 3);
        QCOMPARE(seen.thickness, QString("7"));
        QCOMPARE(seen.pu, QString("35"));
        QVERIFY(seen.puOpen);
        QVERIFY(!f.dialog.isVisible());

        // A new problem in between (as New and Open clear it): the dialog opens on it.
        fundo::ResetProblem(f.problem());
        // The entry texts belong to the state and not to the problem, so ResetProblem does not
        // clear them.
        f.state.soilEntryTexts = {};
        closeSoon();
        f.dialog.Edit();
        QCOMPARE(seen.layers, 0);
        QCOMPARE(seen.thickness, QString());
        QCOMPARE(seen.pu, QString("35"));  // kept by a new problem
        // The reset puts the Pu method back to one that closes the box, although the typed value
        // 35 stays in it.
        QVERIFY(!seen.puOpen);
    }

    void userValuesOpenOnlyForMethodOne() {
        const struct {
            // Plain numbers cast to the enums below. Value 1 is the one that opens a box; 0 and 2
            // must both leave it closed. The mixed rows show that each box follows its own method
            // only.
            int rtcMethod, puMethod;
            bool rtcOpen, puOpen;
        } cases[] = {
            {0, 0, false, false}, {1, 0, true, false}, {0, 1, false, true},
            {1, 1, true, true},   {1, 2, true, false},
        };
        for (const auto& c : cases) {
            Fixture f;
            f.problem().params.userRtc = "250";
            f.problem().params.userPu = "31";
            f.problem().options.rtcMethod = static_cast<fundo::RtcMethod>(c.rtcMethod);
            f.problem().options.puMethod = static_cast<fundo::PuMethod>(c.puMethod);
            f.dialog.Refresh();
            f.dialog.show();
            const struct {
                const char* box;
                const char* label;
                bool open;
                // Pointer to the member that belongs to the box, so one loop can check both boxes
                // against their own field of the parameters.
                std::string fundo::CalcParameters::*field;
                const char* text;
            } boxes[] = {
                {"edirtc", "lblrtc", c.rtcOpen, &fundo::CalcParameters::userRtc, "250"},
                {"edipu", "lblpu", c.puOpen, &fundo::CalcParameters::userPu, "31"},
            };
            for (const auto& b : boxes) {
                const QByteArray what = QByteArray(b.box) + " rtc " + QByteArray::number(c.rtcMethod) + " pu " +
                                        QByteArray::number(c.puMethod);
                auto* box = f.Find<QLineEdit>(b.box);
                QCOMPARE(box->text(), QString(b.text));
                QVERIFY2(box->isEnabled() == b.open, what);
                QVERIFY2(f.Find(b.label)->isEnabled() == b.open, what);
                // An open box has the light yellow of the entry boxes, a closed one is grey.
                QVERIFY2(f.InsideColour(box) == (b.open ? qRgb(255, 255, 234) : qRgb(192, 192, 192)), what);
                // Typing reaches the problem only through an open box; a
                // closed box keeps the text for the data file.
                QTest::keyClicks(box, "7");
                // The key is typed behind the existing text: an open Rtc box turns "250" into
                // "2507", while a closed one leaves "250" in the problem.
                const std::string expected = b.open ? std::string(b.text) + "7" : std::string(b.text);
                QVERIFY2(f.problem().params.*b.field == expected, what);
            }
        }
    }

    // An accepted entry gives E0 = (1 + e) / a * β: for a = 0.02, e = 0.7 and β = 0.8 that is 1.7
    // / 0.02 * 0.8 = 68, and 1.1 / 0.3 is shown with 15 significant digits. a must be above zero,
    // while e and β may be zero. The boxes are checked in the order a, e, β, so with all three bad
    // only a is reported. A quotient too large for a double, 1e300 / 1e-310, is also answered with
    // the message for a.
    void e0FromTheCompressibilityCoefficient() {
        const QString kBadA = "Sai dữ liệu về hệ số nén lún";
        const QString kBadE = "Sai dữ liệu về hệ số độ rỗng";
        const QString kBadBeta = "Sai dữ liệu về hệ số điều chỉnh bê ta ";
        const struct {
            const char* a;
            const char* e;
            const char* beta;
            QString message;      // empty: accepted
            // A refused entry must leave the "999" set beforehand; an accepted one replaces it.
            const char* result;   // E0 box afterwards
            const char* focused;  // box refused
        } cases[] = {
            {"0.02", "0.7", "0.8", "", "68", nullptr},
            {"0.05", "0", "1", "", "20", nullptr},
            {"  0.03", "0.5", "0.8", "", "40", nullptr},
            {"0.3", "0.1", "1", "", "3.66666666666667", nullptr},
            {"0.02", "0.7", "0", "", "0", nullptr},
            {"0", "0.7", "0.8", kBadA, "999", "edia"},
            {"-0.02", "0.7", "0.8", kBadA, "999", "edia"},
            {"0,02", "0.7", "0.8", kBadA, "999", "edia"},
            {"", "-1", "-1", kBadA, "999", "edia"},
            {"1e-310", "1e300", "1", kBadA, "999", "edia"},
            {"0.02", "-0.1", "0.8", kBadE, "999", "edie"},
            {"0.02", "0.7 ", "0.8", kBadE, "999", "edie"},
            {"0.02", "0.7", "-0.8", kBadBeta, "999", "edibeta"},
            {"0.02", "0.7", "b", kBadBeta, "999", "edibeta"},
        };
        for (const auto& c : cases) {
            Fixture f;
            f.dialog.show();
            // A marker value that no accepted case produces, so an overwritten box is always
            // noticed.
            f.Entry(4)->setText("999");
            fundo::DeformationModulusDialog* e0Dialog = f.dialog.deformationModulusDialog();
            // Results are collected here and compared after the dialogs are closed. A failing
            // QCOMPARE inside a timer callback would only leave that callback, and the modal
            // dialog would stay open.
            struct {
                bool shown = false;
                QString text, title;
                int buttons = 0;
                bool stayedOpen = false;
                QWidget* focus = nullptr;
            } seen;
            // Runs inside the companion's modal loop, which the click on btbxde starts further
            // down.
            QTimer::singleShot(0, e0Dialog, [&] {
                seen.shown = e0Dialog->isVisible();
                e0Dialog->aEdit()->setText(c.a);
                e0Dialog->eEdit()->setText(c.e);
                e0Dialog->betaEdit()->setText(c.beta);
                // Queued before the click on btbnhan because a refusal opens a message box with
                // its own loop, and that click returns only after the box is closed. This inner
                // step then reads the box and presses OK. If the entry was accepted there is no
                // message box, the cast gives null and seen.text stays empty.
                QTimer::singleShot(0, e0Dialog, [&] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        seen.text = box->text();
                        seen.title = box->windowTitle();
                        seen.buttons = static_cast<int>(box->buttons().size());
                        box->button(QMessageBox::Ok)->click();
                    }
                });
                e0Dialog->findChild<QPushButton*>("btbnhan")->click();
                // Read after the click has returned, when any message box is gone: a refused entry
                // keeps the companion open with the focus on the box at fault.
                seen.stayedOpen = e0Dialog->isVisible();
                seen.focus = e0Dialog->focusWidget();
                if (e0Dialog->isVisible()) {
                    // After a refusal the companion is still running, and the click on btbxde
                    // would never return unless it is closed here.
                    e0Dialog->reject();
                }
            });
            // Blocks until the companion closes, so everything in seen is filled when the checks
            // below start.
            f.Button("btbxde")->click();
            const QByteArray what = QByteArray(c.a) + " / " + c.e + " / " + c.beta;
            QVERIFY2(seen.shown, what);
            // For accepted entries seen.text is still a null QString, which compares equal to the
            // empty message.
            QCOMPARE(seen.text, c.message);
            QCOMPARE(f.Entry(4)->text(), QString(c.result));
            QCOMPARE(f.state.soilEntryTexts[4], std::string(c.result));
            if (c.focused != nullptr) {
                QVERIFY2(seen.stayedOpen, what);
                QCOMPARE(seen.title, QCoreApplication::applicationName());
                QCOMPARE(seen.buttons, 1);
                QVERIFY2(seen.focus != nullptr && seen.focus->objectName() == c.focused, what);
            } else {
                QVERIFY2(!seen.stayedOpen, what);
            }
        }
    }

    void e0DialogKeepsItsTextsAndCanBeLeft() {
        Fixture f;
        f.dialog.show();
        fundo::DeformationModulusDialog* e0Dialog = f.dialog.deformationModulusDialog();
        QCOMPARE(e0Dialog->windowTitle(), QString("X.định E theo hsố nén a"));
        // β comes prefilled with 0.8; the tests below rely on it and never type it.
        QCOMPARE(e0Dialog->betaEdit()->text(), QString("0.8"));
        const struct {
            const char* name;
            const char* text;
        } labels[] = {{"lbla", "Hệ số nén a "}, {"lble", "Hệ số độ rõng e"}, {"lblbeta", "Hệ số điều chỉnh bê ta"}};
        for (const auto& l : labels) {
            QCOMPARE(e0Dialog->findChild<QLabel*>(l.name)->text(), QString::fromUtf8(l.text));
        }
        QCOMPARE(e0Dialog->findChild<QPushButton*>("btbnhan")->text(), QString("&Nhận "));
        QCOMPARE(e0Dialog->findChild<QPushButton*>("btbgiup")->text(), QString("&Giúp đỡ "));

        // Valid values, but the dialog is left without "Nhận": nothing changes.
        f.Entry(4)->setText("450");
        // Leaves by reject after typing valid values, so that E0 must stay "450". The help click
        // in between also shows that the companion reports to the same interface as the soil
        // dialog.
        QTimer::singleShot(0, e0Dialog, [&] {
            e0Dialog->aEdit()->setText("0.02");
            e0Dialog->eEdit()->setText("0.7");
            e0Dialog->findChild<QPushButton*>("btbgiup")->click();  // its own page (missing here)
            e0Dialog->reject();
        });
        f.Button("btbxde")->click();
        QCOMPARE(f.Entry(4)->text(), QString("450"));
        QCOMPARE(f.ui.notices.size(), std::size_t{1});
        QVERIFY(f.ui.notices[0].ends_with("/topic-27.html"));
        f.ui.notices.clear();

        // Opened again, it still holds what was typed.
        QString a, e, beta;
        // Nothing is typed this time. The texts are those left from the rejected visit, because
        // the same companion object is opened again, and accepting them gives 1.7 / 0.02 * 0.8 =
        // 68.
        QTimer::singleShot(0, e0Dialog, [&] {
            a = e0Dialog->aEdit()->text();
            e = e0Dialog->eEdit()->text();
            beta = e0Dialog->betaEdit()->text();
            e0Dialog->findChild<QPushButton*>("btbnhan")->click();
        });
        f.Button("btbxde")->click();
        QCOMPARE(a, QString("0.02"));
        QCOMPARE(e, QString("0.7"));
        QCOMPARE(beta, QString("0.8"));
        QCOMPARE(f.Entry(4)->text(), QString("68"));
        // The companion also keeps the result as a number. QCOMPARE compares doubles with a small
        // tolerance, so rounding in the division does no harm.
        QCOMPARE(e0Dialog->Ett, 68.0);
    }

    // Each box is named by its label (its buddy) and shows its unit in the
    // problem's units, also after the units change; the E0 companion too.
    void boxesAreNamedAndShowTheirUnits_data() {
        // The units travel as plain numbers and are cast to the enums in the test. In every row γ
        // is force per length cubed, the stresses are force per length squared, and a is the
        // inverse of a stress; the angle is in degrees whatever the units.
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<int>("forceUnit");
        // h, γ, φ, c, E0, Pu, Rtc, then a of the E0 companion.
        QTest::addColumn<QStringList>("units");
        QTest::newRow("metres and tonnes")
            << 0 << 0 << QStringList{"m", "T/m³", "độ", "T/m²", "T/m²", "T/m²", "T/m²", "m²/T"};
        QTest::newRow("centimetres and kilograms")
            << 1 << 1 << QStringList{"cm", "kG/cm³", "độ", "kG/cm²", "kG/cm²", "kG/cm²", "kG/cm²", "cm²/kG"};
        QTest::newRow("millimetres and kilonewtons")
            << 2 << 2 << QStringList{"mm", "kN/mm³", "độ", "kN/mm²", "kN/mm²", "kN/mm²", "kN/mm²", "mm²/kN"};
        // Mixes the first length unit with the third force unit, so a dialog that derived both
        // from a single choice would fail.
        QTest::newRow("metres and kilonewtons")
            << 0 << 2 << QStringList{"m", "kN/m³", "độ", "kN/m²", "kN/m²", "kN/m²", "kN/m²", "m²/kN"};
    }
    void boxesAreNamedAndShowTheirUnits() {
        QFETCH(int, lengthUnit);
        QFETCH(int, forceUnit);
        QFETCH(QStringList, units);
        using fundo::testing::AccessibleName;
        using fundo::testing::UnitShown;
        Fixture f;
        QCOMPARE(fundo::testing::UnnamedBoxes(&f.dialog), QStringList());
        // The dialog was already built with the units of a fresh problem; Refresh has to replace
        // the units shown.
        f.problem().units = {static_cast<fundo::LengthUnit>(lengthUnit), static_cast<fundo::ForceUnit>(forceUnit)};
        f.dialog.Refresh();
        const struct {
            const char* box;
            const char* name;
        } boxes[] = {
            {"ediday", "Bề dày lớp đất (h)"},
            {"editlt", "Trọng lượng thể tích"},
            {"edigms", "Góc ma sát trong "},
            {"edilucdinh", "Lực dính đơn vị (c)"},
            {"edie0", "Mô đun biến dạng (E0)"},
            {"edipu", "Khả năng chịu lực của nền (Pu/Fs)"},
            {"edirtc", "áp lực tính toán qui ước (Rtc)"},
        };
        // Runs in step with the units list, so both must keep the same order. That list has one
        // element more, the unit of a, which is checked through units.back() below.
        for (std::size_t i = 0; i < std::size(boxes); ++i) {
            QLineEdit* box = f.Find<QLineEdit>(boxes[i].box);
            QVERIFY2(box != nullptr, boxes[i].box);
            QCOMPARE(AccessibleName(box), QString::fromUtf8(boxes[i].name));
            QCOMPARE(UnitShown(box), units[static_cast<qsizetype>(i)]);
        }

        // a is in the inverse of the stress unit; e and β have none.
        fundo::DeformationModulusDialog* e0Dialog = f.dialog.deformationModulusDialog();
        // Proves that the callback ran at all; otherwise its checks could be skipped without
        // anyone noticing.
        bool shown = false;
        QTimer::singleShot(0, e0Dialog, [&] {
            shown = true;
            QCOMPARE(AccessibleName(e0Dialog->aEdit()), QString("Hệ số nén a "));
            QCOMPARE(AccessibleName(e0Dialog->eEdit()), QString("Hệ số độ rõng e"));
            QCOMPARE(AccessibleName(e0Dialog->betaEdit()), QString("Hệ số điều chỉnh bê ta"));
            QCOMPARE(UnitShown(e0Dialog->aEdit()), units.back());
            QVERIFY(UnitShown(e0Dialog->eEdit()).isNull());
            QVERIFY(UnitShown(e0Dialog->betaEdit()).isNull());
        });
        // Closing is a timer of its own because a failed check above returns from its callback
        // early. Put at the end of that callback, reject would then be missed and the click below
        // would never return.
        QTimer::singleShot(0, e0Dialog, [&] { e0Dialog->reject(); });
        f.Button("btbxde")->click();
        QVERIFY(shown);
    }

    void shots() {
        // Takes pictures instead of checking anything, and is skipped, not failed, unless the
        // variable is set. It should name an existing folder, since saving a picture does not
        // create one.
        const QString out = qEnvironmentVariable("FUNDO_SHOTS_DIR");
        if (out.isEmpty()) {
            QSKIP("set FUNDO_SHOTS_DIR to take the pictures");
        }
        Fixture f;
        // The fourth layer has only three fields, so the picture shows a short entry too. With
        // only the Rtc method set to the user's value, one open and one closed box appear side by
        // side.
        f.problem().soilLayers = {A, B, C, "2.5\t1.8\t20"};
        f.problem().options.rtcMethod = fundo::RtcMethod::UserValue;
        f.problem().params.userRtc = "25";
        f.problem().params.userPu = "31";
        f.dialog.Refresh();
        f.dialog.show();
        f.ClickRow(1);
        f.dialog.grab().save(out + "/soil_dialog.png");
        fundo::DeformationModulusDialog* e0Dialog = f.dialog.deformationModulusDialog();
        // Queued before the click for the same reason as in the tests: the picture can only be
        // taken while the companion is open, and reject lets the click return.
        QTimer::singleShot(0, e0Dialog, [&] {
            e0Dialog->aEdit()->setText("0.02");
            e0Dialog->eEdit()->setText("0.7");
            e0Dialog->grab().save(out + "/soil_e0_dialog.png");
            e0Dialog->reject();
        });
        f.Button("btbxde")->click();
    }
};
FUNDO_SHELL_TEST(SoilLayersDialogTest);

#include "soil_dialog_test.moc"
