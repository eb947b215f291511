// The title information dialog driven while it runs modally, its command in
// the input menu, and the user's defaults for new problems.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <iterator>
#include <memory>

#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/dialogs/title_info_dialog.h"
#include "shell/main/help_system.h"
#include "shell/main/main_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

namespace {

using fundo::Q;
using fundo::S;
using fundo::TitleInfo;

const QColor kLightYellow(255, 255, 234);

// The boxes in their order on the dialog, with their labels and fields.
struct Field {
    // Object names the tests look the widgets up by: the line edit, then its label.
    const char* box;
    const char* label;
    const char* caption;
    // A pointer to member, so one loop can write or compare any field of a title as
    // `title.*f.field` without naming it.
    std::string TitleInfo::*field;
};
// The order of the rows matters. showsEveryField expects Tab to walk the boxes in it, and the
// numbered sample texts follow it: revision is row 13 and sheetNumber row 17, which
// titleSurvivesSaveAndReopen spells out. A string added to TitleInfo without a row here stops the
// build at the static_assert in showsEveryField.
const Field kFields[] = {
    {"edicongtrinh", "lblcongtrinh", "Công trình", &TitleInfo::project},
    {"edihangmuc", "lblhangmuc", "Hạng mục", &TitleInfo::item},
    {"edidiadiem", "lbldiadiem", "Địa điểm", &TitleInfo::place},
    {"edichudautu", "lblchudautu", "Chủ đầu tư", &TitleInfo::investor},
    {"edidonvitk", "lbldonvitk", "Đơn vị thiết kế", &TitleInfo::firm},
    {"edikyhieumong", "lblkyhieumong", "Ký hiệu móng", &TitleInfo::footingMark},
    {"edithietke", "lblthietke", "Thiết kế", &TitleInfo::designer},
    {"edikiemtra", "lblkiemtra", "Kiểm tra", &TitleInfo::checker},
    {"edichutri", "lblchutri", "Chủ trì thiết kế", &TitleInfo::chiefDesigner},
    {"edichunhiem", "lblchunhiem", "Chủ nhiệm dự án", &TitleInfo::projectManager},
    {"edipheduyet", "lblpheduyet", "Phê duyệt", &TitleInfo::approver},
    {"edingay", "lblngay", "Ngày", &TitleInfo::date},
    {"edilansua", "lbllansua", "Lần sửa đổi", &TitleInfo::revision},
    {"edive", "lblve", "Vẽ", &TitleInfo::drafter},
    {"edisobanve", "lblsobanve", "Số bản vẽ", &TitleInfo::drawingNumber},
    {"edigiaidoan", "lblgiaidoan", "Giai đoạn thiết kế", &TitleInfo::designStage},
    {"editoso", "lbltoso", "Tờ số", &TitleInfo::sheetNumber},
};

// Gives every field a different text, so that two boxes wired to each other's fields show up:
// project is "giá trị 1", sheetNumber "giá trị 17". The result is the same on each call, so tests
// call it again for the expected value instead of keeping a copy.
TitleInfo SomeTitle() {
    TitleInfo t;
    int i = 0;
    for (const Field& f : kFields) {
        t.*f.field = "giá trị " + std::to_string(++i);
    }
    return t;
}

// Searches the whole tree below `parent`, so boxes inside the group boxes are found from the
// dialog. The result is null when no child has both this name and type T.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Runs `body` on the modal window once it is up, then closes it with the
// close box (a reject) if the body left it open; false when it never came.
bool WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& body) {
    bool ran = false;
    // Queued before open() is called, so it fires in the event loop the modal dialog runs. open()
    // has to block until the dialog ends, because the lambda refers to this call's locals.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failing QVERIFY returns from this lambda only. `ran` then stays false, which is how
        // the caller learns that no dialog came up.
        QVERIFY(dialog != nullptr);
        ran = true;
        body(dialog);
        // Accepting or rejecting hides the dialog, so a visible one is still waiting. A check that
        // fails in `body` leaves only `body`, so this close is still reached and open() can
        // return.
        if (dialog->isVisible()) {
            dialog->close();
        }
    });
    open();
    return ran;
}

// The widget Tab moves to from `from` (the focus chain holds labels too).
QWidget* NextTabStop(QWidget* from) {
    QWidget* w = from->nextInFocusChain();
    // The chain is a ring, so coming back to `from` means there is no other stop and the result is
    // null; the count of 200 only bounds the walk. The bit test also accepts policies that contain
    // TabFocus, such as StrongFocus. Visibility counts, so call it only while the dialog is
    // showing.
    for (int i = 0; i < 200 && w != from; ++i, w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisible() && w->isEnabled()) {
            return w;
        }
    }
    return nullptr;
}

// Replaces the whole text of the box. If the box is missing, the failure is recorded but only this
// function returns, and the caller's next line still runs.
void SetBox(QWidget* dialog, const char* name, const QString& text) {
    auto* box = Child<QLineEdit>(dialog, name);
    QVERIFY2(box != nullptr, name);
    box->setText(text);
}

// click() runs the connected slots before it returns, so a caller can check the effect on the next
// line. On a disabled button it does nothing.
void Click(QWidget* dialog, const char* name) {
    auto* button = Child<QPushButton>(dialog, name);
    QVERIFY2(button != nullptr, name);
    button->click();
}

// The dialog on its own, without a main window. The order of the members matters: `help` is built
// from `dir` and `ui`, and `dialog` from `state` and `help`, so each must be declared after what
// it uses. Help requests can be read from `ui.notices`.
struct DialogFixture {
    fundo::testing::ScratchDir dir;
    fundo::AppState state;
    fundo::ScriptedUserInterface ui;
    fundo::HelpSystem help{Q(dir.path()) + "/", ui};
    fundo::TitleInfoDialog dialog{state, help};
};

// A main window over a scratch folder with its own settings file; New does
// not open the units dialog.
struct WindowFixture {
    fundo::testing::ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    // Declared last so that it is destroyed first, while the `ui` it was given a pointer to still
    // exists.
    std::unique_ptr<fundo::MainWindow> window;

    WindowFixture() { Make(); }
    // Called again, it stands for a restart of the program: the folder and the settings path stay
    // the same, so the new window finds what the old one saved. The old window goes first; actions
    // and problem references taken from it are invalid afterwards.
    void Make() {
        window.reset();
        fundo::MainWindowOptions options;
        options.programDir = Q(dir.path());
        options.settingsPath = Q(dir.File("fundo.INI"));
        options.startVersionCheck = false;
        window = std::make_unique<fundo::MainWindow>(options, &ui);
        // Belongs to the window object, so it has to be replaced again for each new window.
        window->openUnitsDialog = [] {};
    }
    fundo::Problem& problem() { return window->state().problem; }
    QAction* Action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    // The title dialog through its command: `body` fills it, then "Nhận".
    bool Confirm(const std::function<void(QWidget*)>& body) {
        // True means that the dialog came up, not that anything was stored; tests check the
        // problem for that. The click follows `body` even if a check in `body` failed.
        return WhileModal([this] { Action("mnuttct")->trigger(); },
                          [&](QWidget* d) {
                              body(d);
                              Click(d, "bitb_nhan");
                          });
    }
    // Writes a data file that differs from a reset problem only in its title, and returns its full
    // path. The title is set after the reset so that the reset cannot touch it.
    std::string WriteFile(const char* name, const TitleInfo& title) {
        fundo::Problem p;
        fundo::ResetProblem(p);
        p.title = title;
        const std::string path = dir.File(name);
        fundo::WriteDataFile(p, path);
        return path;
    }
};

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Every test builds its own fixture, so no problem, settings file or notice
// carries over to the next. DialogFixture serves the tests of the dialog alone, WindowFixture
// those that need the menu, the settings or data files. Checks on the open dialog sit in lambdas
// run by WhileModal; checks on what was stored follow after it has returned.
class TitleInfoDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsEveryField() {
        DialogFixture f;
        f.state.problem.title = SomeTitle();
        QCOMPARE(f.dialog.objectName(), QStringLiteral("Tfrmttct"));
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Thông tin công trình"));
        // The body presses no button, so WhileModal closes the dialog as a reject, and the two
        // checks at the end prove that merely showing a title changes nothing.
        QVERIFY(WhileModal([&] { f.dialog.Edit(); }, [&](QWidget* d) {
            QList<QLineEdit*> order;
            for (const Field& field : kFields) {
                auto* box = Child<QLineEdit>(d, field.box);
                QVERIFY2(box != nullptr, field.box);
                auto* label = Child<QLabel>(d, field.label);
                QVERIFY2(label != nullptr, field.label);
                QCOMPARE(label->text(), QString::fromUtf8(field.caption));
                QCOMPARE(label->buddy(), box);
                QCOMPARE(box->text(), Q(SomeTitle().*field.field));
                QVERIFY(!box->toolTip().isEmpty());
                QCOMPARE(box->palette().color(QPalette::Base), kLightYellow);
                order << box;
            }
            // Together with the lookups by name above, this rules out a line edit that has no row
            // in kFields.
            QCOMPARE(d->findChildren<QLineEdit*>().size(), qsizetype(std::size(kFields)));
            // Every field of the title has its box.
            static_assert(std::size(kFields) * sizeof(std::string) == sizeof(TitleInfo));
            // Tab walks the boxes in the order above, from the first.
            QCOMPARE(d->focusWidget(), order.front());
            // Compares neighbours: project to item, item to place, and so on to sheet number,
            // crossing from one group box into the next on the way.
            for (qsizetype i = 1; i < order.size(); ++i) {
                QCOMPARE(NextTabStop(order[i - 1]), order[i]);
            }
            QCOMPARE(NextTabStop(order.back()), Child<QPushButton>(d, "bitb_nhan"));
            QCOMPARE(Child<QPushButton>(d, "bitb_nhan")->text(), QStringLiteral("&Nhận "));
            QCOMPARE(Child<QPushButton>(d, "bitb_huy")->text(), QStringLiteral("&Hủy bỏ "));
            QCOMPARE(Child<QPushButton>(d, "bitb_giup")->text(), QStringLiteral("&Giúp đỡ "));
            // The default button is the one Enter presses, so Enter in a box confirms.
            QVERIFY(Child<QPushButton>(d, "bitb_nhan")->isDefault());
            QCOMPARE(Child<QGroupBox>(d, "grbcongtrinh")->title(), QStringLiteral(" Công trình "));
            QCOMPARE(Child<QGroupBox>(d, "grbhoso")->title(), QStringLiteral(" Hồ sơ thiết kế "));
            QCOMPARE(Child<QGroupBox>(d, "grbbanve")->title(), QStringLiteral(" Bản vẽ thi công "));
            // The drawing's boxes stand in their own group, after the dossier's.
            QCOMPARE(Child<QLineEdit>(d, "edive")->parentWidget(), Child<QGroupBox>(d, "grbbanve"));
            QCOMPARE(Child<QLineEdit>(d, "editoso")->parentWidget(), Child<QGroupBox>(d, "grbbanve"));
        }));
        QCOMPARE(f.state.problem.title, SomeTitle());
        QVERIFY(!f.state.problem.problemModified);
    }

    // Each row types into the project box, which shows "giá trị 1", and leaves the other boxes
    // alone. `modified` is expected only where the cleaned text differs from the shown one, and
    // `confirmed` is what Edit() returns, even when nothing changed.
    void confirmStoresCancelChangesNothing_data() {
        QTest::addColumn<QString>("button");  // "bitb_nhan", "bitb_huy" or "" (the close box)
        QTest::addColumn<QString>("typed");   // into the project box; "=" leaves the box as shown
        QTest::addColumn<QString>("stored");  // the project afterwards
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("confirmed");
        const QString shown = Q(SomeTitle().project);
        QTest::newRow("ok, nothing changed") << "bitb_nhan" << "=" << shown << false << true;
        // Only a text that is exactly "=" means "leave the box"; an equals sign inside a text is
        // typed like any other character.
        QTest::newRow("ok, a change") << "bitb_nhan" << "Nhà A = khối 2" << "Nhà A = khối 2" << true << true;
        QTest::newRow("ok, same text retyped") << "bitb_nhan" << shown << shown << false << true;
        // The outer blanks go, but the two blanks between the words must survive.
        QTest::newRow("ok, outer blanks go") << "bitb_nhan" << "  Nhà  A  " << "Nhà  A" << true << true;
        // Carriage return, line feed and tab are three characters in a row and become a single
        // blank.
        QTest::newRow("ok, line ends become a blank") << "bitb_nhan" << "Nhà A\r\n\tkhối 2" << "Nhà A khối 2" << true
                                                      << true;
        // " giá trị 1 " is trimmed back to "giá trị 1" before the comparison, so the problem must
        // not count as modified.
        QTest::newRow("ok, only blanks around the shown text") << "bitb_nhan" << " " + shown + " " << shown << false
                                                               << true;
        QTest::newRow("ok, emptied") << "bitb_nhan" << "" << "" << true << true;
        QTest::newRow("cancel") << "bitb_huy" << "Nhà B" << shown << false << false;
        QTest::newRow("close box") << "" << "Nhà B" << shown << false << false;
    }
    void confirmStoresCancelChangesNothing() {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, modified);
        QFETCH(bool, confirmed);
        DialogFixture f;
        f.state.problem.title = SomeTitle();
        // Starts as the opposite of the expected value, so the comparison below fails if Edit()
        // never delivers a result.
        bool result = !confirmed;
        QVERIFY(WhileModal([&] { result = f.dialog.Edit(); }, [&](QWidget* d) {
            if (typed != QStringLiteral("=")) {
                SetBox(d, "edicongtrinh", typed);
            }
            // With an empty name nothing is clicked, and WhileModal closes the dialog itself,
            // which is the close box case.
            if (!button.isEmpty()) {
                Click(d, button.toLatin1().constData());
            }
        }));
        QCOMPARE(result, confirmed);
        // Only the project may differ; comparing whole titles also proves that the other sixteen
        // fields were left alone.
        TitleInfo expected = SomeTitle();
        expected.project = S(stored);
        QCOMPARE(f.state.problem.title, expected);
        QCOMPARE(f.state.problem.problemModified, modified);
        // The next showing shows what the problem holds, not what was typed.
        QVERIFY(WhileModal([&] { f.dialog.Edit(); }, [&](QWidget* d) {
            QCOMPARE(Child<QLineEdit>(d, "edicongtrinh")->text(), stored);
        }));
    }

    void boxLeftAsShownKeepsItsBytes() {
        // A hand-edited file's byte that is no UTF-8 shows as a replacement
        // character; confirming without touching the box keeps the byte.
        DialogFixture f;
        // The bytes E0 and F4 are not followed by continuation bytes, so they are not valid UTF-8.
        // Converting the shown text back would store the replacement character's three bytes in
        // place of each.
        f.state.problem.title.place = "H\xE0 N\xF4i";
        QVERIFY(WhileModal([&] { f.dialog.Edit(); }, [&](QWidget* d) {
            // Changes another box, so that the confirmation really stores something while the
            // place must stay as it was.
            SetBox(d, "edingay", QStringLiteral("02/01/2027"));
            Click(d, "bitb_nhan");
        }));
        QCOMPARE(f.state.problem.title.place, std::string("H\xE0 N\xF4i"));
        QCOMPARE(f.state.problem.title.date, std::string("02/01/2027"));
    }

    void helpButtonAndF1OpenTopic62() {
        DialogFixture f;
        QVERIFY(WhileModal([&] { f.dialog.Edit(); }, [&](QWidget* d) {
            Click(d, "bitb_giup");
            QVERIFY(!f.ui.notices.empty());
            QVERIFY(Q(f.ui.notices.back()).endsWith(QStringLiteral("/help/topic-62.html")));
            // Emptied so that F1 has to produce a notice of its own; the one from the button would
            // otherwise satisfy the check.
            f.ui.notices.clear();
            // The key goes to a text box, not to the dialog, because help has to work while a
            // field is being filled in.
            QTest::keyClick(Child<QLineEdit>(d, "edikiemtra"), Qt::Key_F1);
            QVERIFY(!f.ui.notices.empty());
            QVERIFY(Q(f.ui.notices.back()).endsWith(QStringLiteral("/help/topic-62.html")));
        }));
    }

    void commandInTheInputMenu() {
        WindowFixture f;
        QAction* action = f.Action("mnuttct");
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), QStringLiteral("&Thông tin công trình..."));
        QCOMPARE(action->statusTip(), QStringLiteral("Tên công trình, hạng mục, ký hiệu móng và những người ký hồ sơ"));
        auto* menu = f.window->findChild<QMenu*>(QStringLiteral("mnunhap"));
        QVERIFY(menu->actions().contains(action));
        // After the calculation parameters, before the soil index tool.
        const QList<QAction*> items = menu->actions();
        // The command must follow directly, with not even a separator between; the soil index tool
        // below only has to come somewhere later.
        QCOMPARE(items.indexOf(action), items.indexOf(f.Action("mnutskhac")) + 1);
        QVERIFY(items.indexOf(f.Action("mnuctcl")) > items.indexOf(action));
        QVERIFY(action->isEnabled());

        // Opening it marks nothing; a confirmed change does.
        QVERIFY(!f.problem().problemModified);
        // Confirms without touching a box, so pressing the button alone must not mark the problem.
        QVERIFY(f.Confirm([](QWidget*) {}));
        QVERIFY(!f.problem().problemModified);
        QVERIFY(f.Confirm([](QWidget* d) { SetBox(d, "edikyhieumong", QStringLiteral("M3")); }));
        QCOMPARE(f.problem().title.footingMark, std::string("M3"));
        QVERIFY(f.problem().problemModified);
    }

    // One long story on a single settings file, in which each step builds on the state left by the
    // one before, so the steps cannot be reordered. It remembers the defaults, restarts, opens
    // files with their own titles, starts a new problem and finally clears one default.
    void firmAndDesignerAreTheUsersDefaults() {
        WindowFixture f;
        // Nothing remembered yet: a new problem's title is empty, and the
        // settings file gets no section for it.
        QCOMPARE(f.problem().title, TitleInfo{});
        // Closing writes the settings file, which is why it comes before each look at the file.
        // The window object lives on, and the test keeps using it afterwards.
        f.window->close();
        QVERIFY(!fundo::IniFile::Load(Q(f.dir.File("fundo.INI"))).Text().contains(QStringLiteral("TitleDefaults")));

        QVERIFY(f.Confirm([](QWidget* d) {
            SetBox(d, "edidonvitk", QStringLiteral("Viện Nền móng"));
            SetBox(d, "edithietke", QStringLiteral("Nguyễn Văn Ánh"));
            // The project is typed too, to show below that it is not remembered: `defaults` holds
            // only firm and designer.
            SetBox(d, "edicongtrinh", QStringLiteral("Nhà A"));
        }));
        QCOMPARE(f.window->settings().defaultFirm, QStringLiteral("Viện Nền móng"));
        QCOMPARE(f.window->settings().defaultDesigner, QStringLiteral("Nguyễn Văn Ánh"));
        f.window->close();
        const fundo::IniFile ini = fundo::IniFile::Load(Q(f.dir.File("fundo.INI")));
        QCOMPARE(ini.Value("TitleDefaults", "Firm"), QStringLiteral("Viện Nền móng"));
        QCOMPARE(ini.Value("TitleDefaults", "Designer"), QStringLiteral("Nguyễn Văn Ánh"));

        // The next start begins a new problem with them, and only them.
        f.problem().problemModified = false;
        f.Make();
        TitleInfo defaults;
        defaults.firm = "Viện Nền móng";
        defaults.designer = "Nguyễn Văn Ánh";
        QCOMPARE(f.problem().title, defaults);
        QVERIFY(!f.problem().problemModified);

        // An opened file keeps its own values, even empty ones.
        TitleInfo own;
        own.project = "Nhà B";
        // The firm is left empty on purpose: the opened file must show it empty rather than filled
        // with the remembered "Viện Nền móng".
        own.designer = "Trần Bình";
        const std::string withOwn = f.WriteFile("rieng.FDO", own);
        f.window->OpenDataFile(Q(withOwn));
        QCOMPARE(f.problem().title, own);
        const std::string withNone = f.WriteFile("trong.FDO", TitleInfo{});
        f.window->OpenDataFile(Q(withNone));
        QCOMPARE(f.problem().title, TitleInfo{});
        QVERIFY(f.ui.notices.empty());

        // Confirming a colleague's file as it stands, or changing only other
        // fields, leaves the defaults as they were.
        f.window->OpenDataFile(Q(withOwn));
        // The dialog shows "Trần Bình" and an empty firm, but only the date changes. Storing the
        // shown values as defaults on each confirmation would replace the user's own, which the
        // next two checks would catch.
        QVERIFY(f.Confirm([](QWidget* d) { SetBox(d, "edingay", QStringLiteral("03/01/2027")); }));
        QCOMPARE(f.window->settings().defaultDesigner, QStringLiteral("Nguyễn Văn Ánh"));
        QCOMPARE(f.window->settings().defaultFirm, QStringLiteral("Viện Nền móng"));

        // New starts from the defaults, the other fields cleared.
        f.problem().problemModified = false;
        f.Action("mnunew")->trigger();
        QCOMPARE(f.problem().title, defaults);

        // A default cleared in the dialog is remembered empty: the key stays.
        QVERIFY(f.Confirm([](QWidget* d) { SetBox(d, "edidonvitk", QString()); }));
        QCOMPARE(f.window->settings().defaultFirm, QString());
        f.problem().problemModified = false;
        f.window->close();
        const fundo::IniFile cleared = fundo::IniFile::Load(Q(f.dir.File("fundo.INI")));
        // Has() is asked as well as Value(), because an empty value alone would not prove that the
        // key is there.
        QVERIFY(cleared.Has("TitleDefaults", "Firm"));
        QCOMPARE(cleared.Value("TitleDefaults", "Firm"), QString());
        QCOMPARE(cleared.Value("TitleDefaults", "Designer"), QStringLiteral("Nguyễn Văn Ánh"));
        // The cleared firm must stay empty in the next new problem, while the designer is still
        // filled in.
        f.Action("mnunew")->trigger();
        TitleInfo designerOnly;
        designerOnly.designer = "Nguyễn Văn Ánh";
        QCOMPARE(f.problem().title, designerOnly);
    }

    void titleSurvivesSaveAndReopen() {
        WindowFixture f;
        const QString path = Q(f.dir.File("mong.FDO"));
        // Answers the request for a file name with a fixed path, whatever the arguments, so that
        // no file dialog waits for a user.
        f.window->askSaveFileName = [&](const QString&, const QString&, const QString&, const QString&) {
            return path;
        };
        QVERIFY(f.Confirm([](QWidget* d) {
            int i = 0;
            for (const Field& field : kFields) {
                // Numbers the texts by their place in kFields, "Giá trị 1" to "Giá trị 17", so
                // that a field saved or read in another's place is noticed.
                SetBox(d, field.box, QStringLiteral("Giá trị %1").arg(++i));
            }
        }));
        f.Action("mnughimoi")->trigger();
        QVERIFY(!f.problem().problemModified);
        // A copy, since the problem itself is replaced by New and by opening the file.
        const TitleInfo saved = f.problem().title;
        // Spelled out rather than taken from the table, so that two fields are checked by name as
        // well as by position.
        QCOMPARE(saved.revision, std::string("Giá trị 13"));
        QCOMPARE(saved.sheetNumber, std::string("Giá trị 17"));
        f.Action("mnunew")->trigger();
        // Shows that New really cleared the title, so the match after reopening can only come from
        // the file.
        QCOMPARE(f.problem().title.project, std::string());
        f.window->OpenDataFile(path);
        QCOMPARE(f.problem().title, saved);
        QVERIFY(f.ui.notices.empty());
    }
};
FUNDO_SHELL_TEST(TitleInfoDialogTest);

#include "title_info_dialog_test.moc"
