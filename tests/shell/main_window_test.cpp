#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <optional>
#include <string>

#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "model/text.h"
#include "shell/main/forwarding.h"
#include "shell/main/icons.h"
#include "shell/main/main_window.h"
#include "shell/main/settings_file.h"
#include "shell/text/text_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/icon_checks.h"
#include "tests/shell/shell_test.h"
#include "tests/shell/system_windows.h"

using fundo::Q;
using fundo::S;
using fundo::testing::ScratchDir;

namespace {

// The one argument replaces both places marked %1, because an example's folder and file share a
// name: "design_rect_basic" gives design_rect_basic/design_rect_basic.FDO below the examples
// folder.
QString Example(const char* name) {
    return QStringLiteral(FUNDO_EXAMPLES_DIR "/%1/%1.FDO").arg(QString::fromLatin1(name));
}

// A main window working in a scratch folder, talking through scripted answers.
struct Fixture {
    // Members are destroyed in reverse order, so the window goes first, while the folder and the
    // scripted answers it works with still exist. Keep both declared above the window.
    ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    std::unique_ptr<fundo::MainWindow> window;
    // Read at the moment the dialog hook is called, not when the window is built, so a test can
    // change it between two triggers.
    QString nextOpen;
    QString nextSave;
    bool overwrite = true;
    int unitsDialogs = 0;

    Fixture() { Make(); }
    // Can be called again to start over with the settings file now in the scratch folder; the
    // folder, the scripted interface and the preset answers are kept. The new window is
    // constructed before the assignment destroys the old one. References into the old window's
    // state are dangling afterwards, so take them after the last call.
    void Make() {
        fundo::MainWindowOptions options;
        options.programDir = QString::fromStdString(dir.path());
        options.settingsPath = QString::fromStdString(dir.File("fundo.INI"));
        options.startVersionCheck = false;
        window = std::make_unique<fundo::MainWindow>(options, &ui);
        // The hooks belong to the window object, so they have to be set for each new window. They
        // capture the fixture's address, which means a fixture must stay where it was created.
        window->askOpenFileName = [this](const QString&, const QString&, const QString&) { return nextOpen; };
        window->askSaveFileName = [this](const QString&, const QString&, const QString&, const QString&) {
            return nextSave;
        };
        window->confirmOverwrite = [this](const QString&) { return overwrite; };
        window->openUnitsDialog = [this] { ++unitsDialogs; };
    }
    QString File(const char* name) const { return QString::fromStdString(dir.File(name)); }
    // The search goes through all descendants and matches the object name exactly; a name that is
    // not found gives a null pointer.
    QAction* Action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* Menu(const char* name) const { return window->findChild<QMenu*>(QString::fromLatin1(name)); }
    // Copies the bytes unchanged into the scratch folder, so tests can save over the copy without
    // touching the example itself.
    void CopyExample(const char* name, const char* to) const {
        fundo::WriteFileAtomically(dir.File(to), fundo::ReadWholeFile(Example(name).toStdString()));
    }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Compares texts character for character, including the trailing blank of the exit caption and
    // the double blank in the hint of the units command. Tidying such a text in the window makes
    // this test fail.
    void menusAndCaptions() {
        Fixture f;
        const struct {
            const char* name;
            const char* caption;
            const char* hint;
        } items[] = {
            {"mnunew", "Tạo tệp &mới", "Thực hiện một bài toán mới"},
            {"mnuopen", "Mở tệp &cũ...", "Thực hiện một bài toán đã tồn tại"},
            {"mnughi", "&Ghi tệp", "Ghi lại File đang làm việc với nội dung hiện thời"},
            {"mnughimoi", "Ghi tệp với tên &khác...", "Đổi tên File đang làm việc và ghi lại"},
            {"mnuthoat", "&Thoát ", "Thoát khỏi chương trình"},
            {"mnudonvi", "Đơn &vị sử dụng", "Xác  định đơn vị sử dụng của bài toán"},
            {"mnutinh", "Tính toán và &xử lý", "Xác định khả năng chịu lực của đất , của móng ..."},
            {"mnuRtc", "Kiểm tra Rtc", "So sánh ứng suất đáy móng với áp lực tính toán qui ước"},
            {"mnukqmd", "Khả năng chịu lực của &móng đơn", "Khả năng chịu uốn và chịu cắt của móng đơn"},
            {"mnucontent", "&Nội dung trợ giúp", "Hiển thị nội dung trợ giúp"},
        };
        for (const auto& item : items) {
            QAction* a = f.Action(item.name);
            // A failed check leaves the test function at once, so the lines below do not use a
            // null action. The message names the missing one.
            QVERIFY2(a != nullptr, item.name);
            QCOMPARE(a->text(), QString::fromUtf8(item.caption));
            QCOMPARE(a->statusTip(), QString::fromUtf8(item.hint));
        }
        // Only the start and the end of the title are fixed; the version between them may change
        // without touching the test.
        QVERIFY(f.window->windowTitle().startsWith(QStringLiteral("Fundo - Phiên bản ")));
        QVERIFY(f.window->windowTitle().endsWith(QStringLiteral(" - Phân tích thiết kế móng đơn Kora - Veldra")));
        QVERIFY(!f.Menu("mnuketqua")->isEnabled());
        QCOMPARE(f.window->statusText(2), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // No folder used yet: the dialogs start in the user's documents, not the program's folder.
        QCOMPARE(f.window->state().lastDir, fundo::UserDocumentsFolder());
    }

    void saveAsOpenRoundTrip() {
        Fixture f;
        auto& problem = f.window->state().problem;
        fundo::ScriptedUserInterface quiet;
        QCOMPARE(fundo::ReadDataFile(problem, Example("design_rect_basic").toStdString(), quiet),
                 fundo::ReadResult::Loaded);
        problem.currentDataFile = "Baitoan1";
        problem.problemModified = true;
        const std::string original = fundo::DataFileText(problem, "x");

        // Save of a never-saved problem goes to Save As; the extension is added.
        f.nextSave = f.File("bai toan");
        f.Action("mnughi")->trigger();
        const QString saved = f.File("bai toan.FDO");
        QVERIFY(QFile::exists(saved));
        QCOMPARE(QString::fromStdString(problem.currentDataFile), saved);
        QVERIFY(!problem.problemModified);
        QCOMPARE(f.window->statusText(1), QDir::toNativeSeparators(saved));
        QCOMPARE(QString::fromStdString(fundo::ReadWholeFile(f.dir.File("fundo2000.sys"))), saved + "\r\n");
        QCOMPARE(f.Action("mnuRecent1")->text(), saved);

        // New: no question for an unmodified problem; everything cleared.
        f.Action("mnunew")->trigger();
        QVERIFY(f.ui.questions.empty());
        QCOMPARE(f.unitsDialogs, 1);
        QCOMPARE(problem.currentDataFile, std::string("Baitoan1"));
        QCOMPARE(problem.loads.Nz, std::string());

        // Open brings the same texts back.
        f.nextOpen = saved;
        f.Action("mnuopen")->trigger();
        QCOMPARE(fundo::DataFileText(problem, "x"), original);
        QCOMPARE(QString::fromStdString(problem.currentDataFile), saved);

        // A following Save writes the same file.
        problem.loads.Nz = "150";
        f.Action("mnughi")->trigger();
        QVERIFY(fundo::ReadWholeFile(saved.toStdString()).find("NZ=150\r\n") != std::string::npos);
        QVERIFY(f.ui.notices.empty());
    }

    void saveAsOverwriteRules() {
        Fixture f;
        auto& problem = f.window->state().problem;
        problem.loads.Nz = "77";
        // The lower-case extension matters: it already counts as .FDO, so the name is kept as
        // cu.fdo and nothing is added to it, as the check after the second save shows.
        fundo::WriteFileAtomically(f.dir.File("cu.fdo"), "old");
        f.nextSave = f.File("cu.fdo");
        f.overwrite = false;
        f.Action("mnughimoi")->trigger();
        // A refused overwrite must leave both sides alone: the file keeps its old bytes and the
        // problem keeps its unsaved name, so a later Save does not go to the refused file.
        QCOMPARE(fundo::ReadWholeFile(f.dir.File("cu.fdo")), std::string("old"));
        QCOMPARE(problem.currentDataFile, std::string("Baitoan1"));
        f.overwrite = true;
        f.Action("mnughimoi")->trigger();
        QVERIFY(fundo::ReadWholeFile(f.dir.File("cu.fdo")).find("NZ=77") != std::string::npos);
        QCOMPARE(QString::fromStdString(problem.currentDataFile), f.File("cu.fdo"));
        // A name ending in .txt gets .FDO behind it.
        f.nextSave = f.File("ghi.txt");
        f.Action("mnughimoi")->trigger();
        QVERIFY(QFile::exists(f.File("ghi.txt.FDO")));
        // A folder that does not exist: the error is shown, nothing changes.
        f.nextSave = f.File("khong co/a.FDO");
        f.Action("mnughimoi")->trigger();
        // Exactly one notice in the whole test, so the refused overwrite and the two successful
        // saves before it reported nothing.
        QCOMPARE(f.ui.notices.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(problem.currentDataFile), f.File("ghi.txt.FDO"));
    }

    // Follows the results menu through three stages: a calculation that finishes, one that stops
    // on bad input, and a new Open. Whether a report's entry is enabled depends on the calculation
    // having written that report's file, so the menu itself can be enabled while one entry in it
    // is not.
    void calculateEnablesReportsWhoseFilesExist() {
        Fixture f;
        f.CopyExample("design_pu_not_computed", "mong.FDO");
        f.nextOpen = f.File("mong.FDO");
        f.Action("mnuopen")->trigger();
        f.Action("mnutinh")->trigger();
        QVERIFY(f.Menu("mnuketqua")->isEnabled());
        QVERIFY(f.Action("mnuRtc")->isEnabled());
        QVERIFY(!f.Action("mnukqnen")->isEnabled());  // Pu not computed: no .CLN
        QVERIFY(f.Action("mnukqlun")->isEnabled());
        QVERIFY(f.Action("mnukqmd")->isEnabled());

        // A stopped calculation leaves the menu as it was.
        f.window->state().problem.loads.Nz = "-1";
        f.Action("mnutinh")->trigger();
        QVERIFY(f.Menu("mnuketqua")->isEnabled());
        QVERIFY(f.Action("mnuRtc")->isEnabled());
        QVERIFY(!f.Action("mnukqnen")->isEnabled());
        QCOMPARE(f.ui.notices.back(), std::string("Số liệu đưa vào có lỗi . Hãy kiểm tra lại"));

        // Open resets: the results menu is disabled again.
        f.Action("mnuopen")->trigger();
        QVERIFY(!f.Menu("mnuketqua")->isEnabled());
    }

    // Before any calculation the diagram and drawing commands are disabled,
    // in the menu and on the toolbar; a calculation that ran to its end
    // with one stress point only enables them, and they answer with their
    // notices.
    void drawingCommandsNeedSettlementPoints() {
        Fixture f;
        for (const char* name : {"mnuusuat", "mnuchonthep", "mnuve"}) {
            f.Action(name)->trigger();
        }
        QVERIFY(f.ui.notices.empty());
        f.CopyExample("check_rect_ok", "a.FDO");
        f.nextOpen = f.File("a.FDO");
        f.Action("mnuopen")->trigger();
        // No load to speak of: the footing's weight alone, lighter than the
        // soil dug out, leaves p_gl below zero at the base, and the
        // settlement table stops at its first point.
        f.window->state().problem.loads.Nz = "0.0001";
        f.window->state().problem.params.meanUnitWeight = "1";
        f.Action("mnutinh")->trigger();
        QCOMPARE(f.window->state().problem.results.pointCount, 1);
        f.ui.notices.clear();
        for (const char* name : {"mnuusuat", "mnuchonthep", "mnuve"}) {
            f.Action(name)->trigger();
        }
        QCOMPARE(f.ui.notices, (std::vector<std::string>{"Số lớp phân tố phải lớn hơn 2 mới vẽ đựoc . Kết thúc vẽ",
                                                          "Chưa có dữ liệu để vẽ. Bạn cần kiểm tra lại",
                                                          "Chưa có dữ liệu để vẽ . Bạn cần kiểm tra lại"}));
    }

    // Each command is one action: its menu item and its toolbar button are
    // enabled and disabled together. The results follow the calculation.
    void toolbarButtonsFollowTheResults() {
        Fixture f;
        const char* results[][2] = {{"mnuRtc", "tbRtc"},     {"mnukqlun", "tbLun"},
                                    {"mnukqmd", "tbClm"},    {"mnuusuat", "tbStress"},
                                    {"mnuchonthep", "tbChooseBars"}, {"mnuve", "tbDrawing"}};
        const auto buttonsEnabled = [&](bool enabled) {
            for (const auto& [item, button] : results) {
                QToolButton* b = f.window->toolButton(QString::fromLatin1(button));
                if (b == nullptr || b->defaultAction() != f.Action(item) || b->isEnabled() != enabled ||
                    f.Action(item)->isEnabled() != enabled) {
                    return false;
                }
            }
            return true;
        };
        QVERIFY(buttonsEnabled(false));
        // A report button pressed before any calculation opens nothing.
        f.window->toolButton(QStringLiteral("tbRtc"))->click();
        QVERIFY(!f.window->textWindow().isVisible());

        f.CopyExample("design_pu_not_computed", "mong.FDO");
        f.nextOpen = f.File("mong.FDO");
        f.Action("mnuopen")->trigger();
        f.window->state().problem.loads.Nz = "-1";
        f.Action("mnutinh")->trigger();  // stopped: nothing enabled
        QVERIFY(buttonsEnabled(false));
        f.Action("mnuopen")->trigger();
        f.Action("mnutinh")->trigger();
        QVERIFY(f.Menu("mnuketqua")->isEnabled());
        QVERIFY(buttonsEnabled(true));
        // The report without a file has neither a menu item nor a button.
        QVERIFY(!f.Action("mnukqnen")->isEnabled());

        f.window->state().problem.problemModified = false;
        f.Action("mnunew")->trigger();
        QVERIFY(buttonsEnabled(false));
        QVERIFY(!f.Menu("mnuketqua")->isEnabled());
    }

    // The buttons whose hint the toolbar words otherwise keep their own
    // wording in the status bar and the tooltip, whatever their action
    // goes through; the others show the menu item's hint.
    void toolbarButtonsKeepTheirHints() {
        Fixture f;
        const struct {
            const char* button;
            const char* hint;
        } buttons[] = {
            {"tbNew", "Thực hiện một bài toán mới"},
            {"tbSave", "Ghi lại tệp tin đang làm việc với nội dung hiện thời"},
            {"tbUnits", "Xác  định đơn vị sử dụng trong bài toán"},
            {"tbEdit", "Soạn thảo tệp tin số liệu dạng văn bản một cách trực tiếp"},
            {"tbCalc", "Xác định khả năng chịu lực của đất , của móng ..."},
            {"tbClm", "Khả năng chịu lực (chọc thủng , lực cắt , mô men) của móng đơn"},
            {"tbChooseBars", "Chọn các thông số để thể hiện bản vẽ chi tiết cấu tạo móng "},
            {"tbExit", "Thoát khỏi chương trình Fundo2000"},
            {"tbbBlank", "Hỗ trợ từ xa qua Teamview"},
            {"TbChatonline", "Chat trực tuyến với kỹ thuật Kora"},
        };
        for (int round = 0; round < 2; ++round) {
            for (const auto& b : buttons) {
                QToolButton* button = f.window->toolButton(QString::fromLatin1(b.button));
                QVERIFY2(button != nullptr, b.button);
                QCOMPARE(button->toolTip(), QString::fromUtf8(b.hint));
                QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
                QApplication::sendEvent(button, &enter);
                QCOMPARE(f.window->statusText(0), QString::fromUtf8(b.hint));
            }
            // A change of every action (the results are disabled and
            // enabled by a calculation) must not bring the menu's wording.
            for (QAction* a : f.window->findChildren<QAction*>()) {
                a->setEnabled(!a->isEnabled());
                a->setEnabled(!a->isEnabled());
            }
        }
        // The menu item keeps its own wording.
        QCOMPARE(f.Action("mnughi")->statusTip(), QString("Ghi lại File đang làm việc với nội dung hiện thời"));
        // Only the remote support and the chat show their captions.
        QCOMPARE(f.window->toolButton(QStringLiteral("tbbBlank"))->text(), QString("Hỗ trợ từ xa"));
        QCOMPARE(f.window->toolButton(QStringLiteral("tbbBlank"))->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(f.window->toolButton(QStringLiteral("tbNew"))->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    // The toolbar, left to right, with its separators ("|").
    void toolbarOrder() {
        Fixture f;
        auto* bar = f.window->findChild<QToolBar*>(QStringLiteral("ToolBar"));
        QStringList names;
        for (QAction* a : bar->actions()) {
            names << (a->isSeparator() ? QStringLiteral("|") : bar->widgetForAction(a)->objectName());
        }
        QCOMPARE(names.join(' '), QString("tbNew tbOpen tbSave | tbUnits tbFooting tbSoil tbParams tbEdit | tbCalc | "
                                          "tbLun tbRtc tbClm tbStress tbChooseBars tbDrawing | tbHelp tbExit "
                                          "tbbBlank | TbChatonline"));
        // The menu's exit asks, the toolbar's does not: two commands.
        QVERIFY(f.window->toolButton(QStringLiteral("tbExit"))->defaultAction() != f.Action("mnuthoat"));
        QCOMPARE(f.window->toolButton(QStringLiteral("tbHelp"))->defaultAction(), f.Action("mnucontent"));
    }

    void unsavedWorkIsNeverDroppedSilently() {
        Fixture f;
        f.CopyExample("check_rect_ok", "a.FDO");
        f.window->state().problem.problemModified = true;
        f.nextOpen = f.File("a.FDO");
        f.Action("mnuopen")->trigger();
        QCOMPARE(f.ui.questions, std::vector<std::string>{"Bài toán đang tồn tại, bạn có ghi đè lên không?"});
        // Opening the footing dialog marks the problem; the close box then asks.
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        f.Action("mnumong")->trigger();
        f.window->close();
        // The first question came from Open and the second from closing the window, so the total
        // is two.
        QCOMPARE(f.ui.questions.size(), std::size_t{2});
        // The menu's exit asks once only.
        f.window->show();
        f.ui.questions.clear();
        f.Action("mnuthoat")->trigger();
        // The count starts from zero after the clear. Two would mean that leaving through the menu
        // asked once for the command and once more for the close.
        QCOMPARE(f.ui.questions.size(), std::size_t{1});
    }

    // The soil dialog's entry texts are window state, cleared with the problem.
    void newAndOpenClearTheSoilEntryTexts() {
        Fixture f;
        f.CopyExample("check_rect_ok", "a.FDO");
        const std::array<std::string, 5> typed = {"2.5", "1.8", "20", "0.1", "500"};
        auto& entry = f.window->state().soilEntryTexts;
        // Filled again before Open as well, because New has just emptied the array; otherwise the
        // second check would pass without Open clearing anything.
        entry = typed;
        f.Action("mnunew")->trigger();
        QCOMPARE(entry, (std::array<std::string, 5>{}));
        entry = typed;
        f.nextOpen = f.File("a.FDO");
        f.Action("mnuopen")->trigger();
        // A failed load keeps the entry texts, so this shows first that the file was loaded and
        // the check below tests a successful Open.
        QVERIFY(f.ui.notices.empty());
        QCOMPARE(entry, (std::array<std::string, 5>{}));
    }

    void settingsFileInUtf16WithSurplusKeysRemoved() {
        Fixture f;
        // The old window is destroyed before the file is written, so nothing it does while closing
        // down can replace the settings prepared here.
        f.window.reset();
        fundo::IniFile ini = fundo::IniFile::Parse(QStringLiteral(
            "[Files]\r\nMRU1=/a/một.FDO\r\nMRU2=/b.FDO\r\nMRU3=/c.FDO\r\nMRU4=\r\nMRU5=/e.FDO\r\n"
            "[LastDir]\r\n=C:\\\r\n[Web]\r\nChatUrl=http://127.0.0.1:9/chat\r\n"));
        ini.Save(f.File("fundo.INI"));
        f.Make();
        // The empty fourth entry is skipped and the fifth moves up, so five keys give four files.
        // On saving, /e.FDO is therefore written as MRU4 and the leftover MRU5 has to be removed.
        QCOMPARE(f.window->settings().recentFiles,
                 (QStringList{QStringLiteral("/a/một.FDO"), "/b.FDO", "/c.FDO", "/e.FDO"}));
        QCOMPARE(f.window->state().lastDir, fundo::UserDocumentsFolder());  // "C:\" is no folder here
        QCOMPARE(f.window->settings().chatUrl, QStringLiteral("http://127.0.0.1:9/chat"));
        // Closing the window is what writes the settings back; the checks below read that file.
        f.window->close();
        const std::string bytes = fundo::ReadWholeFile(f.dir.File("fundo.INI"));
        // FF FE is the byte order mark of little-endian UTF-16, and the first section name follows
        // with two bytes a character, low byte first. The explicit length of 6 is needed because
        // the text contains zero bytes, where a plain C string would end.
        QVERIFY(bytes.rfind("\xFF\xFE[\0F\0", 0) == 0 || bytes.substr(0, 6) == std::string("\xFF\xFE[\0F\0", 6));
        const fundo::IniFile back = fundo::IniFile::Load(f.File("fundo.INI"));
        QCOMPARE(back.Value("Files", "MRU1"), QStringLiteral("/a/một.FDO"));
        QCOMPARE(back.Value("Files", "MRU4"), QStringLiteral("/e.FDO"));
        QVERIFY(!back.Has("Files", "MRU5"));
        // The stored folder could not be used, so what is saved is the folder the window fell back
        // to, not the old value.
        QCOMPARE(back.Value("LastDir", QString()), fundo::UserDocumentsFolder());
        QCOMPARE(back.Value("Web", "ChatUrl"), QStringLiteral("http://127.0.0.1:9/chat"));
        // A folder that no longer exists falls back to the documents too.
        fundo::IniFile gone;
        gone.Set("LastDir", QString(), f.File("xoa roi"));
        gone.Save(f.File("fundo.INI"));
        f.Make();
        QCOMPARE(f.window->state().lastDir, fundo::UserDocumentsFolder());
    }

    // Every way of loading a data file over the current problem, each with a
    // file that cannot be opened and one with a format error (read partly
    // before the error). The failed load must leave the problem, its name and
    // every trace of an open as they were, so that a following Save writes
    // the first file's own content back to it and to no other file.
    void failedLoadKeepsTheCurrentProblem_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("missing");
        for (const char* route : {"open", "recent", "forwarded", "start-up", "edit"}) {
            QTest::addRow("%s, missing file", route) << QString::fromLatin1(route) << true;
            QTest::addRow("%s, format error", route) << QString::fromLatin1(route) << false;
        }
    }
    void failedLoadKeepsTheCurrentProblem() {
        QFETCH(QString, route);
        QFETCH(bool, missing);
        Fixture f;
        const QString good = f.File("a.FDO");
        const QString bad = f.File(missing ? "khong co.FDO" : "hong.FDO");
        {
            // Written by our own writer, so a Save of the same problem gives the same bytes.
            fundo::Problem p;
            fundo::ScriptedUserInterface quiet;
            QCOMPARE(fundo::ReadDataFile(p, Example("design_pu_not_computed").toStdString(), quiet),
                     fundo::ReadResult::Loaded);
            fundo::WriteDataFile(p, good.toStdString());
        }
        if (!missing) {
            f.CopyExample("format_lech2", "hong.FDO");
        }
        fundo::IniFile ini;
        ini.Set(QStringLiteral("Files"), QStringLiteral("MRU1"), bad);
        ini.Save(f.File("fundo.INI"));
        f.Make();

        f.nextOpen = good;
        f.Action("mnuopen")->trigger();
        f.Action("mnutinh")->trigger();
        QVERIFY(f.ui.notices.empty());
        QVERIFY(f.Menu("mnuketqua")->isEnabled());
        auto& problem = f.window->state().problem;
        const std::string texts = fundo::DataFileText(problem, "x");
        const std::string goodBytes = fundo::ReadWholeFile(good.toStdString());
        const std::string marker = fundo::ReadWholeFile(f.dir.File("fundo2000.sys"));
        const QStringList recent = f.window->settings().recentFiles;
        QCOMPARE(recent, (QStringList{good, bad}));
        const QString lastDir = f.window->state().lastDir;
        QCOMPARE(f.window->statusText(1), QDir::toNativeSeparators(good));
        const std::array<std::string, 5> typed = {"2.5", "1.8", "20", "0.1", "500"};
        f.window->state().soilEntryTexts = typed;

        if (route == "open") {
            f.nextOpen = bad;
            f.Action("mnuopen")->trigger();
        } else if (route == "recent") {
            f.Action("mnuRecent2")->trigger();
        } else if (route == "forwarded") {
            f.window->OpenDataFile(bad);
        } else if (route == "start-up") {
            f.window->SetStartupArguments({bad});
            f.window->show();
            QTRY_COMPARE(f.ui.notices.size(), std::size_t{1});
        } else {
            // The text window saves under the bad name, which the main window
            // then reloads; the missing case removes the file before the reload.
            fundo::TextWindow& text = f.window->textWindow();
            text.askSaveFileName = [&](const QString&, const QString&, const QString&, const QString&) { return bad; };
            text.confirmOverwrite = [](const QString&) { return true; };
            const QString broken = missing ? QString() : QString::fromStdString(fundo::ReadWholeFile(bad.toStdString()));
            QTimer::singleShot(0, &text, [&] {
                if (!missing) {
                    text.editor()->setPlainText(broken);
                }
                text.findChild<QAction*>(QStringLiteral("FileSaveAsItem"))->trigger();
                if (missing) {
                    QFile::remove(bad);
                }
                text.editor()->document()->setModified(false);
                text.reject();
            });
            f.Action("mnuedito")->trigger();
        }
        QCOMPARE(f.ui.notices.size(), std::size_t{1});
        if (missing) {
            QVERIFY2(f.ui.notices[0].rfind("Không mở được tệp ", 0) == 0, f.ui.notices[0].c_str());
        } else {
            QCOMPARE(f.ui.notices[0], std::string(fundo::kFormatErrorNotice));
        }

        const std::string badBytes = missing ? std::string() : fundo::ReadWholeFile(bad.toStdString());
        f.Action("mnughi")->trigger();
        QCOMPARE(fundo::ReadWholeFile(good.toStdString()), goodBytes);
        if (missing) {
            QVERIFY(!QFile::exists(bad));
        } else {
            QCOMPARE(fundo::ReadWholeFile(bad.toStdString()), badBytes);
        }
        QCOMPARE(fundo::DataFileText(problem, "x"), texts);
        QCOMPARE(QString::fromStdString(problem.currentDataFile), good);
        QVERIFY(!problem.problemModified);
        QCOMPARE(f.window->statusText(1), QDir::toNativeSeparators(good));
        QCOMPARE(fundo::ReadWholeFile(f.dir.File("fundo2000.sys")), marker);
        QCOMPARE(f.window->settings().recentFiles, recent);
        QCOMPARE(f.window->state().lastDir, lastDir);
        QCOMPARE(f.window->state().soilEntryTexts, typed);
        QVERIFY(f.Menu("mnuketqua")->isEnabled());
        QVERIFY(f.ui.questions.empty());
        QCOMPARE(f.ui.notices.size(), std::size_t{1});
    }

    void recentEntryMovesToTheTopOnceLoaded() {
        Fixture f;
        f.CopyExample("check_rect_ok", "a.FDO");
        fundo::IniFile ini;
        ini.Set(QStringLiteral("Files"), QStringLiteral("MRU1"), f.File("x.FDO"));
        ini.Set(QStringLiteral("Files"), QStringLiteral("MRU2"), f.File("a.FDO"));
        ini.Save(f.File("fundo.INI"));
        f.Make();
        f.Action("mnuRecent2")->trigger();
        QCOMPARE(f.window->settings().recentFiles, (QStringList{f.File("a.FDO"), f.File("x.FDO")}));
        QCOMPARE(QString::fromStdString(f.window->state().problem.currentDataFile), f.File("a.FDO"));
        QCOMPARE(f.window->state().problem.options.problemKind, fundo::ProblemKind::Check);
        QCOMPARE(f.window->statusText(1), QDir::toNativeSeparators(f.File("a.FDO")));
        QCOMPARE(QString::fromStdString(fundo::ReadWholeFile(f.dir.File("fundo2000.sys"))), f.File("a.FDO") + "\r\n");
        QVERIFY(f.ui.notices.empty());
    }

    // Text saved under a new name in the text window loads back, and that
    // name becomes the current data file.
    void editedDataFileReloadsUnderItsNewName() {
        Fixture f;
        f.CopyExample("design_pu_not_computed", "a.FDO");
        f.nextOpen = f.File("a.FDO");
        f.Action("mnuopen")->trigger();
        const QString renamed = f.File("b.FDO");
        fundo::TextWindow& text = f.window->textWindow();
        text.askSaveFileName = [&](const QString&, const QString&, const QString&, const QString&) { return renamed; };
        QTimer::singleShot(0, &text, [&] {
            text.editor()->setPlainText(text.editor()->toPlainText().replace(QStringLiteral("\nNZ=150\n"),
                                                                             QStringLiteral("\nNZ=123\n")));
            text.findChild<QAction*>(QStringLiteral("FileSaveAsItem"))->trigger();
            text.reject();
        });
        f.Action("mnuedito")->trigger();
        QVERIFY(f.ui.notices.empty());
        QCOMPARE(QString::fromStdString(f.window->state().problem.currentDataFile), renamed);
        QCOMPARE(f.window->state().problem.loads.Nz, std::string("123"));
        QCOMPARE(f.window->statusText(1), QDir::toNativeSeparators(renamed));
    }

    void commandLineAndForwardedNames() {
        Fixture f;
        f.CopyExample("check_rect_ok", "bai toan 1.FDO");
        // An unquoted path with a blank arrives as two arguments.
        f.window->SetStartupArguments({f.File("bai"), QStringLiteral("toan 1.FDO ")});
        f.window->show();
        QTRY_COMPARE(QString::fromStdString(f.window->state().problem.currentDataFile), f.File("bai toan 1.FDO"));
        QCOMPARE(f.window->state().problem.options.problemKind, fundo::ProblemKind::Check);

        f.CopyExample("design_circular_4layers", "tròn.FDO");
        FUNDO_SKIP_WITHOUT_SYSTEM_WINDOWS();  // the forwarding's window on Windows
        fundo::ForwardingServer server;
        const QString name = QStringLiteral("fundo-test-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(server.Listen(name));
        connect(&server, &fundo::ForwardingServer::openFileRequested, f.window.get(),
                [&f](const QString& path) { f.window->OpenDataFile(path); });
        QVERIFY(fundo::SendOpenFile(f.File("tròn.FDO"), name));
        QTRY_COMPARE(QString::fromStdString(f.window->state().problem.currentDataFile), f.File("tròn.FDO"));
        QCOMPARE(f.window->state().problem.options.footingShape, fundo::FootingShape::CircularColumn);
        f.window->OpenDataFile(QStringLiteral(" "));
        QCOMPARE(QString::fromStdString(f.window->state().problem.currentDataFile), f.File("tròn.FDO"));
    }

    // Every toolbar button shows an icon of its own command, sharp at
    // double scale: with the program's own icons only (a desktop without an
    // icon theme) and with whatever theme this desktop has.
    void toolbarIconsAreDistinctAndSharp_data() {
        QTest::addColumn<bool>("withoutTheme");
        QTest::newRow("the program's own icons") << true;
        QTest::newRow("this desktop's icon theme") << false;
    }
    void toolbarIconsAreDistinctAndSharp() {
        QFETCH(bool, withoutTheme);
        std::optional<fundo::testing::IconThemeSwitch> noTheme;
        if (withoutTheme) {
            noTheme.emplace(QStringLiteral("fundo-no-such-theme"), QStringList());
        }
        Fixture f;
        auto* bar = f.window->findChild<QToolBar*>(QStringLiteral("ToolBar"));
        QVERIFY(bar != nullptr);
        QCOMPARE(fundo::testing::ToolbarIconFaults(bar), QStringList());
        // The bearing-capacity report has a menu item only; its icon is its own too.
        const QImage bearing = f.Action("mnukqnen")->icon().pixmap(32, 32).toImage();
        for (const char* report : {"tbLun", "tbRtc", "tbClm"}) {
            QVERIFY2(f.window->toolButton(report)->icon().pixmap(32, 32).toImage() != bearing, report);
        }
        // The menu bar shows an action's icon instead of its caption: the
        // commands standing in it keep their captions.
        for (QAction* item : f.window->menuBar()->actions()) {
            QVERIFY2(item->icon().isNull(), qPrintable(item->text()));
        }
    }

    // Every drawing in the icons folder is compiled in and draws something.
    void ownIconsAreCompiledInAndDraw() {
        const QDir folder(QStringLiteral(FUNDO_SOURCE_TESTS "/../icons"));
        const QStringList files = folder.entryList({QStringLiteral("*.svg")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const QString name = QFileInfo(file).completeBaseName();
            const QIcon icon = fundo::OwnIcon(name);
            QFile compiled(fundo::OwnIconPath(name));
            QVERIFY2(compiled.open(QIODevice::ReadOnly), qPrintable(file));
#ifdef FUNDO_PNG_ICONS
            QVERIFY2(compiled.readAll().startsWith("\x89PNG\r\n\x1a\n"), qPrintable(file));
#else
            QCOMPARE(compiled.readAll(), QByteArray::fromStdString(fundo::ReadWholeFile(S(folder.filePath(file)))));
#endif
            const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
            int painted = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
                }
            }
            // A drawing the SVG reader cannot read comes out blank.
            QVERIFY2(painted > 32 * 32 / 8, qPrintable(file));
        }
    }

    // The standard commands take the desktop theme's icon where the theme
    // has one and the program's own where it has not; a menu item shows
    // the icon of its button.
    void standardCommandsFollowTheIconTheme() {
        ScratchDir themes;
        const QString theme = Q(themes.File("chude"));
        QVERIFY(QDir().mkpath(theme + "/scalable"));
        fundo::WriteFileAtomically(S(theme + "/index.theme"),
                                   "[Icon Theme]\nName=chude\nDirectories=scalable\n\n"
                                   "[scalable]\nSize=32\nMinSize=8\nMaxSize=512\nType=Scalable\n");
#ifdef _WIN32
        // No SVG reader in the Windows build (no QtSvg): the theme's icon is a PNG there.
        QImage red(32, 32, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        QVERIFY(red.save(theme + "/scalable/document-new.png"));
#else
        fundo::WriteFileAtomically(S(theme + "/scalable/document-new.svg"),
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
                                   "<rect width=\"32\" height=\"32\" fill=\"#ff0000\"/></svg>");
#endif
        fundo::testing::IconThemeSwitch useTheme(QStringLiteral("chude"), {Q(themes.path())});
        Fixture f;
        const QIcon fromTheme = f.window->toolButton(QStringLiteral("tbNew"))->icon();
        QCOMPARE(fromTheme.name(), QString("document-new"));
        QCOMPARE(fromTheme.pixmap(32, 32).toImage().pixel(16, 16), qRgb(255, 0, 0));
        // The theme has no "document-open": the program's own folder is shown.
        QCOMPARE(f.window->toolButton(QStringLiteral("tbOpen"))->icon().pixmap(32, 32).toImage(),
                 fundo::OwnIcon(QStringLiteral("open")).pixmap(32, 32).toImage());
        QCOMPARE(f.Action("mnunew")->icon().name(), QString("document-new"));
    }
};
FUNDO_SHELL_TEST(MainWindowTest);

#include "main_window_test.moc"
