#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <utility>
#include <variant>
#include <memory>

#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "output/figure_files.h"
#include "output/qt_canvas.h"
#include "shell/figures/sheet_window.h"
#include "shell/main/help_system.h"
#include "shell/main/main_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/scratch_main_window.h"
#include "tests/shell/shell_test.h"

using fundo::testing::ScratchDir;

namespace {

// The folder and the file share one name: "design_rect_basic" gives
// design_rect_basic/design_rect_basic.FDO under the examples folder.
std::string Example(const char* name) { return std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO"; }

// Gives an empty array when the file cannot be opened and fewer than n bytes when it is shorter,
// so a caller that needs a full header has to check the size.
QByteArray Head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The device size an enhanced metafile's header gives (szlDevice): the size
// of the picture that was saved.
QSize MetafileDeviceSize(const QString& path) {
    // The two 32-bit numbers start at offset 72, and 72 + 8 = 80 is the least that holds them
    // both.
    const QByteArray header = Head(path, 80);
    if (header.size() < 80) {
        // A default QSize is invalid (-1 x -1), so it equals no real picture size and the caller's
        // comparison fails.
        return {};
    }
    std::int32_t size[2] = {};
    // Copying the bytes avoids a misaligned read. They are taken in the host's byte order, which
    // fits the little-endian metafile only on a little-endian machine.
    std::memcpy(size, header.constData() + 72, sizeof size);
    return QSize(size[0], size[1]);
}

// The frame an enhanced metafile's header gives (rclFrame, inclusive, in
// 0.01 mm): the paper the picture stands for.
QRect MetafileFrame(const QString& path) {
    const QByteArray header = Head(path, 40);
    if (header.size() < 40) {
        return {};
    }
    std::int32_t frame[4] = {};
    std::memcpy(frame, header.constData() + 24, sizeof frame);
    return QRect(QPoint(frame[0], frame[1]), QPoint(frame[2], frame[3]));
}

// The first page's size of a PDF in 0.01 mm, from its /MediaBox.
QSize PdfPageSize(const QString& path) {
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(Head(path, 1 << 24)));
    if (!m.hasMatch()) {
        return {};
    }
    const auto hundredths = [](const QString& points) {
        return static_cast<int>(std::lround(points.toDouble() / 72.0 * 2540.0));
    };
    return QSize(hundredths(m.captured(1)), hundredths(m.captured(2)));
}

bool Near(QSize a, QSize b, int slack) {
    return std::abs(a.width() - b.width()) <= slack && std::abs(a.height() - b.height()) <= slack;
}

// A calculated problem and its drawing window, answering every dialog from
// the fixture.
struct Fixture {
    // The order of the members matters: help is initialised from dir and ui, so both come before
    // it, and window comes after everything passed to it, so that it is destroyed first.
    ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    fundo::AppState state;
    // A program folder without help pages, wherever the tests run.
    fundo::HelpSystem help{QString::fromStdString(dir.path()) + "/", ui};
    // Null until the constructor has loaded and calculated the problem.
    std::unique_ptr<fundo::SheetWindow> window;
    // The answer of the next save dialog; empty means cancelled. Tests set it without an
    // extension, and Export returns the name with ".WMF" added.
    QString nextSave;

    Fixture() {
        const std::string path = dir.File("bai.FDO");
        // Works on a copy, because the calculation writes its reports beside the data file and the
        // shipped example must stay as it is.
        fundo::WriteFileAtomically(path, fundo::ReadWholeFile(Example("design_rect_basic")));
        fundo::ResetProblem(state.problem);
        fundo::ReadDataFile(state.problem, path, ui);
        fundo::RunCalculation(state.problem, ui);
        // Drops what reading and calculating may have reported, so a test can compare the whole
        // list with just the notices it caused.
        ui.notices.clear();
        state.lastDir = QString::fromStdString(dir.path());
        window = std::make_unique<fundo::SheetWindow>(state, ui, help);
        // A fixed answer keeps the tests independent of the real screen; 1024 x 768 is one of the
        // sizes that give a window that is not maximised.
        window->screenSize = [] { return QSize(1024, 768); };
        // Reads nextSave when the dialog is asked for, not now, so a test can change the answer
        // between two exports. The captured pointer ties the hook to this very object: a copied or
        // moved Fixture would leave it pointing at the old one.
        window->exportHooks.askSaveFileName = [this](const QString&, const QString&, const QString&, const QString&,
                                                     QString*) { return nextSave; };
        // Needed where a test exports twice to the same name.
        window->exportHooks.confirmOverwrite = [](const QString&) { return true; };
    }
    // Runs before any member is destroyed, so the window is hidden while the state, the interface
    // and the help still exist.
    ~Fixture() { window->hide(); }
    QString File(const char* name) const { return QString::fromStdString(dir.File(name)); }

    // Shows the window as its owner does (without blocking) and lets the
    // platform settle its geometry.
    void Show() {
        // Showing a visible window does nothing, so it is hidden first; that way each call is a
        // real showing, and tests call it again after changing a hook.
        window->hide();
        window->show();
        QApplication::processEvents();
    }

    // A print to a PDF file with the page the test chose.
    void PrintTo(const QString& pdf, const QPageLayout& page) {
        // Captures by value, because the hook runs later, in Print, when the arguments of this
        // method are gone. Returning true stands for a dialog that was accepted.
        window->choosePrinter = [pdf, page](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageLayout(page);
            return true;
        };
    }
};

// The leftmost and rightmost x the schedule reaches (its records after the
// title, before the notes): lines, the frame and the ends of its texts.
std::pair<int, int> ScheduleExtent(const fundo::Picture& pic, const fundo::TextMetrics& metrics) {
    int left = fundo::kMaxDeviceCoord, right = -fundo::kMaxDeviceCoord;
    bool inSchedule = false;
    fundo::FontStyle font;
    for (const fundo::PictureRecord& rec : pic.Records()) {
        if (const auto* f = std::get_if<fundo::record::Font>(&rec)) font = f->font;
        if (const auto* t = std::get_if<fundo::record::Text>(&rec)) {
            if (t->utf8 == fundo::kScheduleTitle || t->utf8 == fundo::kNotesTitle) {
                inSchedule = t->utf8 == fundo::kScheduleTitle;
                continue;
            }
            if (inSchedule) {
                left = std::min(left, t->topLeft.x);
                right = std::max(right, t->topLeft.x + metrics.Width(font, 96, t->utf8) - 1);
            }
        } else if (const auto* l = std::get_if<fundo::record::Line>(&rec); l && inSchedule) {
            left = std::min({left, l->a.x, l->b.x});
            right = std::max({right, l->a.x, l->b.x});
        } else if (const auto* r = std::get_if<fundo::record::Rectangle>(&rec); r && inSchedule) {
            left = std::min(left, r->topLeft.x);
            right = std::max(right, r->bottomRight.x - 1);
        }
    }
    return {left, right};
}

}  // namespace

class SheetWindowTest : public QObject {
    Q_OBJECT
private slots:
    void namesCaptionAndMenu() {
        Fixture f;
        QCOMPARE(f.window->objectName(), QString("Tfrmbanve"));
        QCOMPARE(f.window->windowTitle(), QString("Bản thép của móng đơn"));
        QVERIFY(f.window->isModal());
        QVERIFY(f.window->findChild<QWidget*>("ptbanve") != nullptr);
        const struct {
            const char* name;
            const char* caption;
            const char* hint;
        } items[] = {{"mnuin", "I&n ấn", "In bản vẽ đang hiển thị ra máy in"},
                     {"mnuwmf", "Xuất ra file &WMF...", "Tạo file dữ liệu đồ họa dạng Window Metafile"},
                     {"mnudxf", "Xuất ra file &DXF...", "Tạo file dữ liệu đồ họa dạng Drawing Exchange File"},
                     {"mnuthicong", "&Bản vẽ thi công...",
                      "Bản vẽ thi công theo tỷ lệ, có khung tên, ra tệp PDF hoặc DXF"},
                     {"mnugiup", "&Giúp đỡ", ""},
                     {"mnuthoat", "&Thoát", "Quay về chương trình chính"}};
        const QList<QAction*> menu = f.window->findChild<QMenuBar*>()->actions();
        QCOMPARE(menu.size(), qsizetype(std::size(items)));
        for (qsizetype i = 0; i < menu.size(); ++i) {
            QCOMPARE(menu[i]->objectName(), QString::fromLatin1(items[i].name));
            QCOMPARE(menu[i]->text(), QString::fromUtf8(items[i].caption));
            QCOMPARE(menu[i]->statusTip(), QString::fromUtf8(items[i].hint));
        }

        // Help opens topic 56 (here missing, so the notice names its page).
        f.window->findChild<QAction*>("mnugiup")->trigger();
        QCOMPARE(f.ui.notices,
                 std::vector<std::string>{"Không tìm thấy tệp trợ giúp " + f.help.TopicPath(56).toStdString()});

        // So does F1 anywhere in the window.
        f.Show();
        QTest::keyClick(f.window.get(), Qt::Key_F1);
        QCOMPARE(f.ui.notices.size(), std::size_t{2});
        QCOMPARE(f.ui.notices[1], f.ui.notices[0]);

        // "Thoát" closes the window.
        f.window->findChild<QAction*>("mnuthoat")->trigger();
        QVERIFY(!f.window->isVisible());
    }

    void largeTotalsKeepTheScheduleOnAnEightHundredSheet() {
        // 100 m of footing with 99999 bars a set and dowels: totals of ten
        // digits, in the fonts of this machine.
        fundo::Problem p;
        p.work.BXM = p.work.AYM = 100;
        p.work.HZM = 0.8;
        p.work.BXC = 0.3;
        p.work.AYC = 0.4;
        p.work.depth = 1.5;
        fundo::DrawingParameters dp;
        dp.configChosen = true;
        dp.countBXM = dp.countAYM = 99999;
        dp.diameterBXM = 14;
        dp.diameterAYM = 12;
        dp.stepHeight = 0.6;
        dp.dowelCount = 999;
        dp.dowelDiameter = 16;
        dp.dowelTieDiameter = 8;
        dp.dowelTieSpacing = 200;
        const fundo::SheetInput in{p, dp, true};
        fundo::QtTextMetrics metrics;
        // Where the table stands on a sheet wide enough, from the middle.
        const int reach = ScheduleExtent(fundo::RecordReinforcementSheet(in, 1600, 600, metrics), metrics).second - 800;
        const auto [left, right] = ScheduleExtent(fundo::RecordReinforcementSheet(in, 800, 600, metrics), metrics);
        QVERIFY2(right <= 799, qPrintable(QString::number(right)));
        QVERIFY(left >= 0);
        // It ran past the edge; it moves left just as far as it must.
        QVERIFY2(400 + reach > 799, qPrintable(QString::number(400 + reach)));
        QCOMPARE(right, 799);
    }

    // Takes exportDxf through three states: the one the window starts with, which asks askOptions;
    // a replacement, which is called instead; and null, which disables the command. The window is
    // shown again after each change, before the enabled state is checked.
    void dxfCommandFollowsItsHook() {
        Fixture f;
        auto* dxf = f.window->findChild<QAction*>("mnudxf");
        // By default the command asks for its options (here: cancelled).
        f.Show();
        QVERIFY(dxf->isEnabled());
        int asked = 0;
        f.window->dxfHooks.askOptions = [&] {
            ++asked;
            return std::optional<fundo::DxfOptions>();
        };
        dxf->trigger();
        QCOMPARE(asked, 1);
        QVERIFY(f.ui.notices.empty());
        int calls = 0;
        f.window->exportDxf = [&] { ++calls; };
        f.Show();
        QVERIFY(dxf->isEnabled());
        dxf->trigger();
        QCOMPARE(calls, 1);
        f.window->exportDxf = nullptr;
        f.Show();
        QVERIFY(!dxf->isEnabled());
    }

    void dxfDialogOpensItsPageOnF1() {
        Fixture f;
        f.Show();
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->objectName(), QString("TFrmDxfOut"));
            asked = true;
            QTest::keyClick(dialog, Qt::Key_F1);
            dialog->reject();
        });
        f.window->findChild<QAction*>("mnudxf")->trigger();
        QVERIFY(asked);
        QCOMPARE(f.ui.notices, std::vector<std::string>{"Không tìm thấy tệp trợ giúp " +
                                                        f.help.TopicPath(fundo::kDxfDialogHelpTopic).toStdString()});
    }

    void showingFitsTheScreenAndDrawsTheOuterSize() {
        Fixture f;
        // The designed screens give a window of their size; any other
        // screen, even one unit off, a maximised window.
        const struct {
            QSize screen;
            bool maximised;
        } rows[] = {
            {QSize(1024, 768), false}, {QSize(800, 600), false},  {QSize(640, 480), false},  {QSize(1024, 767), true},
            {QSize(801, 600), true},   {QSize(1280, 1024), true}, {QSize(1920, 1080), true}, {QSize(640, 480), false},
        };
        // The last row repeats 640 x 480 after maximised ones, so the window must also find its
        // way back from maximised to a fixed size.
        for (const auto& row : rows) {
            f.window->screenSize = [&] { return row.screen; };
            f.Show();
            const QString what = QStringLiteral("screen %1x%2").arg(row.screen.width()).arg(row.screen.height());
            QVERIFY2(f.window->isMaximized() == row.maximised, qPrintable(what));
            // The size of a maximised window is up to the platform, so only the fixed sizes are
            // compared.
            if (!row.maximised) {
                QCOMPARE(f.window->size(), row.screen);
            }
            // frameGeometry includes the title bar and borders, which size() leaves out; the
            // picture has to match the larger of the two.
            const QSize outer = f.window->frameGeometry().size();
            QCOMPARE(QSize(f.window->picture().Width(), f.window->picture().Height()), outer);
            QCOMPARE(f.window->picture().Dpi(), 96);
            QVERIFY(!f.window->picture().Empty());
        }

        // A resize is a drawing pass of its own.
        f.window->screenSize = [] { return QSize(800, 600); };
        f.Show();
        // Show is not called here, so only the resize itself can have renewed the picture.
        f.window->resize(700, 500);
        QApplication::processEvents();
        QCOMPARE(QSize(f.window->picture().Width(), f.window->picture().Height()), f.window->frameGeometry().size());
    }

    void printPlaysThePrinterLayoutAndKeepsIt() {
        // The printed sheet is laid out at 300 units per inch of the page's
        // paint rectangle, in landscape whatever the dialog was left at.
        // An export after it has the paper's size (in 0.01 mm), margins
        // included, the picture where the print put it.
        const struct {
            const char* what;
            QPageLayout page;
            QSize units;
            QSize paper;
            QPoint corner;
        } pages[] = {
            {"A4 portrait, no margins", QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()),
             QSize(fundo::kSheetA4Width, fundo::kSheetA4Height), QSize(29700, 21000), QPoint(0, 0)},
            {"A4 landscape, 10 mm margins",
             QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter),
             QSize(3272, 2244), QSize(29700, 21000), QPoint(-1000, -1000)},
            {"A4 landscape, a printer's 10 pt margins",
             QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Point),
             QSize(3424, 2397), QSize(29700, 21000), QPoint(-353, -353)},
            {"Letter landscape, no margins",
             QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()), QSize(3300, 2550),
             QSize(27940, 21590), QPoint(0, 0)},
        };
        for (const auto& page : pages) {
            Fixture f;
            f.Show();
            f.PrintTo(f.File("in.pdf"), page.page);
            QVERIFY2(f.window->Print(), page.what);
            QCOMPARE(f.ui.notices, std::vector<std::string>{fundo::kSheetPrintedNotice});
            QCOMPARE(Head(f.File("in.pdf"), 4), QByteArray("%PDF"));
            QCOMPARE(QSize(f.window->picture().Width(), f.window->picture().Height()), page.units);

            // An export right after the print saves the printed layout ...
            f.nextSave = f.File("sau in");
            QCOMPARE(f.window->Export(), f.File("sau in.WMF"));
            QCOMPARE(MetafileDeviceSize(f.File("sau in.WMF")), page.units);
            // ... on the paper it was printed on: the metafile's frame (to
            // the rounding of a 300 dpi unit), the PDF's page (whole points).
            const QRect frame = MetafileFrame(f.File("sau in.WMF"));
            QVERIFY2(Near(frame.size(), page.paper, 9), page.what);
            QVERIFY2(std::abs(frame.left() - page.corner.x()) <= 9 && std::abs(frame.top() - page.corner.y()) <= 9,
                     page.what);
            f.nextSave = f.File("sau in.pdf");
            QCOMPARE(f.window->Export(), f.File("sau in.pdf"));
            const QSize pdf = PdfPageSize(f.File("sau in.pdf"));
            QVERIFY2(Near(pdf, page.paper, 18),
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(page.what).arg(pdf.width()).arg(pdf.height())));
            // ... until the next drawing pass brings the screen sheet back.
            f.window->Redraw();
            f.nextSave = f.File("sau in");
            f.window->Export();
            QCOMPARE(MetafileDeviceSize(f.File("sau in.WMF")), f.window->frameGeometry().size());
            QCOMPARE(MetafileFrame(f.File("sau in.WMF")).topLeft(), QPoint(0, 0));
        }
    }

    void printCancelledOrFailedSaysSo() {
        Fixture f;
        f.Show();
        const QSize screen(f.window->picture().Width(), f.window->picture().Height());
        // Cancelling the dialog prints nothing and leaves the picture alone.
        f.window->choosePrinter = [](QPrinter&) { return false; };
        QVERIFY(!f.window->Print());
        QVERIFY(f.ui.notices.empty());
        QCOMPARE(QSize(f.window->picture().Width(), f.window->picture().Height()), screen);

        // A page that cannot be started: the reason, no "printed" notice.
        const QString pdf = f.File("khong co/in.pdf");
        // The folder "khong co" is never created, so the output file cannot be opened.
        f.PrintTo(pdf, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QVERIFY(!f.window->Print());
        QCOMPARE(f.ui.notices.size(), std::size_t{1});
        // rfind with position 0 tests for a prefix; the reason after the colon is left open.
        QVERIFY2(f.ui.notices[0].rfind("Không in được " + pdf.toStdString() + " : ", 0) == 0, f.ui.notices[0].c_str());
        QVERIFY(!QFile::exists(pdf));
    }

    void printedPictureFillsThePage() {
        fundo::QtTextMetrics metrics;
        // A black picture on a white page: one scale for both axes, the
        // tighter one, so the picture ends exactly at the page's nearer edge.
        const struct {
            // For 100 x 50 on 400 x 400 the ratios are 4 and 8; the smaller, 4, gives 400 x 200.
            // The last case shrinks: 150 / 300 = 0.5 and 120 / 200 = 0.6, so 0.5 gives 150 x 100.
            QSize picture, page, black;
        } cases[] = {
            {QSize(100, 50), QSize(400, 400), QSize(400, 200)},
            {QSize(50, 100), QSize(400, 400), QSize(200, 400)},
            {QSize(100, 100), QSize(400, 400), QSize(400, 400)},
            {QSize(300, 200), QSize(150, 120), QSize(150, 100)},
        };
        for (const auto& c : cases) {
            fundo::RecordingCanvas canvas(metrics, c.picture.width(), c.picture.height());
            canvas.FillRect({0, 0}, {c.picture.width(), c.picture.height()}, fundo::Rgb{0, 0, 0});
            const fundo::Picture picture = canvas.TakePicture();
            QImage page(c.page, QImage::Format_RGB32);
            page.fill(Qt::white);
            {
                // The painter lives in its own block, so painting has ended before the pixels are
                // read.
                QPainter painter(&page);
                fundo::ReplayPictureFitted(painter, c.page, picture, metrics);
            }
            // Pixels count from 0, so the far corner of a 400 x 200 picture is (399, 199).
            const QPoint last(c.black.width() - 1, c.black.height() - 1);
            QCOMPARE(page.pixelColor(last), QColor(Qt::black));
            // Only an axis with room to spare has a white pixel beyond the picture; on the other
            // one the neighbour would lie outside the image.
            if (c.black.width() < c.page.width()) {
                QCOMPARE(page.pixelColor(last + QPoint(1, 0)), QColor(Qt::white));
            }
            if (c.black.height() < c.page.height()) {
                QCOMPARE(page.pixelColor(last + QPoint(0, 1)), QColor(Qt::white));
            }
        }

        // The PDF of the printed sheet goes through a temporary file: a
        // folder that does not exist leaves nothing behind.
        ScratchDir dir;
        fundo::RecordingCanvas canvas(metrics, fundo::kSheetA4Width, fundo::kSheetA4Height);
        canvas.FillRect({0, 0}, {10, 10}, fundo::Rgb{0, 0, 0});
        const fundo::Picture sheet = canvas.TakePicture();
        fundo::PrintPictureToPdfFile(dir.File("ban ve.pdf"), sheet, metrics);
        QCOMPARE(Head(QString::fromStdString(dir.File("ban ve.pdf")), 4), QByteArray("%PDF"));
        QVERIFY_THROWS_EXCEPTION(fundo::FileError,
                                 fundo::PrintPictureToPdfFile(dir.File("khong co/ban ve.pdf"), sheet, metrics));
        // A temporary file left by either call would show up in this list.
        QCOMPARE(dir.Names(), std::vector<std::string>{"ban ve.pdf"});
    }

    void exportWritesTheScreenSheet() {
        Fixture f;
        f.Show();
        f.nextSave = f.File("ban ve");
        QCOMPARE(f.window->Export(), f.File("ban ve.WMF"));
        // The signature fills bytes 40 to 43, so 44 bytes are enough.
        const QByteArray emf = Head(f.File("ban ve.WMF"), 44);
        QCOMPARE(emf.left(4), QByteArray("\x01\x00\x00\x00", 4));  // EMR_HEADER
        QCOMPARE(emf.mid(40, 4), QByteArray(" EMF"));
        QCOMPARE(MetafileDeviceSize(f.File("ban ve.WMF")), f.window->frameGeometry().size());
        // A cancelled save dialog writes nothing.
        f.nextSave.clear();
        QCOMPARE(f.window->Export(), QString());
        QVERIFY(f.ui.notices.empty());
    }

    void mainWindowOpensItAfterACalculation() {
        fundo::testing::ScratchMainWindow m;
        fundo::MainWindow& window = *m.window;
        // Before a calculation the command is disabled: nothing opens.
        m.Trigger("mnuve");
        QVERIFY(m.ui.notices.empty());
        QVERIFY(window.sheetWindow().picture().Empty());

        m.OpenAndCalculate("design_rect_basic");
        QVERIFY(window.state().problem.results.pointCount >= 2);
        const std::size_t notices = m.ui.notices.size();
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = window.sheetWindow().isVisible();
            window.sheetWindow().findChild<QAction*>("mnuthoat")->trigger();
        });
        m.Trigger("mnuve");
        QVERIFY(shown);
        QVERIFY(!window.sheetWindow().isVisible());
        QVERIFY(!window.sheetWindow().picture().Empty());
        QCOMPARE(m.ui.notices.size(), notices);
    }
};
FUNDO_SHELL_TEST(SheetWindowTest);

#include "sheet_window_test.moc"
