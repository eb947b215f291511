/*
 * Drives the stress window, its export and print paths and the command-line drawing program, and
 * judges them by what they produce: picture listings, file signatures, notices and measured page
 * geometry. Fixture copies an example into a scratch folder, calculates it and hands the result to
 * a window whose screen size, file dialogs and printer choice are replaced by hooks, so that no
 * test waits for a person. A test sets the hook's answer first and then calls Redraw, Export or
 * Print, because the hooks are consulted during those calls. For print sizes, PageProbe stands in
 * for a printer: the printed picture is replayed on it and the recorded shapes are converted back
 * to millimetres.
 */
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "output/figure_files.h"
#include "shell/figures/figure_export.h"
#include "shell/figures/stress_window.h"
#include "shell/main/help_system.h"
#include "shell/main/main_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/scratch_main_window.h"
#include "tests/shell/shell_test.h"

using fundo::testing::ScratchDir;

namespace {

// Each example folder holds a data file of the same name, so "design_rect_basic" gives
// design_rect_basic/design_rect_basic.FDO below the examples folder.
std::string Example(const char* name) {
    return std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO";
}

// Returns at most `n` bytes, fewer from a shorter file and none when the file cannot be opened.
// Comparing the result with a signature therefore also fails when the file was never written.
QByteArray Head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The first page's size of a PDF in millimetres, from its /MediaBox.
QSizeF PdfPageMillimetres(const QString& path) {
    // A file that does not open, or has no matching box, gives a default QSizeF, whose sides are
    // -1. A comparison with a real paper size then fails without a separate check.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Matches only a box whose lower left corner is 0 0, so the two captured numbers are the width
    // and height themselves and nothing has to be subtracted.
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    // Latin-1 turns each byte into one character, so the binary streams in the PDF cannot break
    // the conversion before the search reaches the box.
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(f.readAll()));
    if (!m.hasMatch()) {
        return {};
    }
    // PDF units are 1/72 inch: a box 842 wide gives 842 / 72 * 25.4 = 297.04 mm, and 595 gives
    // 209.90 mm.
    return {m.captured(1).toDouble() / 72.0 * 25.4, m.captured(2).toDouble() / 72.0 * 25.4};
}

// A page of `size` device units at `dpi` that keeps the lines and shapes
// drawn on it in device units, after the painter's transform, with the
// pen's width there: what a printer of that resolution would be asked to
// draw.
class PageProbe : public QPaintDevice {
public:
    // One recorded line or polygon. `closed` is what later tells the filled marks from lines and
    // curves, and `penWidth` is already scaled to device units like the points.
    struct Shape {
        QPolygonF points;
        double penWidth = 0;
        bool closed = false;
    };

    // The engine receives a reference to this object while it is still being built. That works
    // because its constructor only stores the reference, and `shapes` is declared earlier and so
    // already exists.
    PageProbe(QSize size, int dpi) : size_(size), dpi_(dpi), engine_(*this) {}
    ~PageProbe() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    // Undoes the resolution: 60 units at 300 dpi and 240 units at 1200 dpi both give 5.08 mm, so
    // one expected value serves every printer.
    double Millimetres(double units) const { return units / dpi_ * 25.4; }

    std::vector<Shape> shapes;

protected:
    // QPainter asks the device for its size and resolution here. Logical and physical dpi must
    // agree with `dpi_`, or a scale derived from one would not match a measurement made with the
    // other.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            // Metrics are whole numbers, so 3508 units at 300 dpi are reported as 297 mm instead
            // of 297.01. The tests measure through Millimetres(), which does not round.
            case PdmWidthMM: return static_cast<int>(std::lround(Millimetres(size_.width())));
            case PdmHeightMM: return static_cast<int>(std::lround(Millimetres(size_.height())));
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return dpi_;
            case PdmDepth: return 32;
            case PdmNumColors: return INT_MAX;
            case PdmDevicePixelRatio: return 1;
            // Qt expects this ratio multiplied by a fixed factor. For a ratio of 1 that is the
            // factor itself.
            case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features makes QPainter pass shapes and transform on as they are. With
        // features missing it could emulate them and deliver something other than what was drawn.
        explicit Engine(PageProbe& probe) : QPaintEngine(AllFeatures), probe_(probe) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // The state holds valid changes only for the flagged parts, so transform and pen are kept
        // between calls and replaced only when their own flag is set.
        void updateState(const QPaintEngineState& changed) override {
            if (changed.state() & DirtyTransform) transform_ = changed.transform();
            if (changed.state() & DirtyPen) pen_ = changed.pen();
        }
        // One call may carry many lines. Each is kept as its own two-point shape, which is the
        // form the search for level lines looks for.
        void drawLines(const QLineF* lines, int count) override {
            for (int i = 0; i < count; ++i) {
                Keep(QPolygonF({lines[i].p1(), lines[i].p2()}), false);
            }
        }
        // A polyline arrives through the same call as a filled polygon. Only the mode tells them
        // apart, so curves are recorded as open.
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
            Keep(QPolygonF(QList<QPointF>(points, points + count)), mode != PolylineMode);
        }
        // Pixmaps, text and painter paths are accepted and dropped, so a mark drawn as a path
        // would not appear in `shapes`.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override {}
        void drawPath(const QPainterPath&) override {}
        Type type() const override { return User; }

    private:
        // The pen is scaled by the horizontal factor alone, which holds for a transform that
        // scales both directions alike and does not rotate. A pen of 2 units under a scale of 4 is
        // kept as 8.
        void Keep(const QPolygonF& points, bool closed) {
            probe_.shapes.push_back({transform_.map(points), pen_.widthF() * transform_.m11(), closed});
        }
        PageProbe& probe_;
        QTransform transform_;
        QPen pen_;
    };

    QSize size_;
    int dpi_;
    // QPaintDevice::paintEngine() is const but returns a pointer through which the engine is
    // changed, hence mutable.
    mutable Engine engine_;
};

// A calculated problem and its stress window, answering every dialog from
// the fixture.
struct Fixture {
    // The order of the members matters: `help` is built from `dir` and `ui`, and the window from
    // `state`, `ui` and `help`. Destruction runs the other way, so the window goes before the
    // objects it was given and the folder goes last.
    ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    fundo::AppState state;
    // A program folder without help pages, wherever the tests run.
    fundo::HelpSystem help{QString::fromStdString(dir.path()) + "/", ui};
    std::unique_ptr<fundo::StressWindow> window;
    // The path the replaced save dialog returns. It is read at the moment of the export, so a test
    // may change it between two exports.
    QString nextSave;
    // While empty, the hook leaves the caller's filter untouched, as if the user had not changed
    // the file type.
    QString nextFilter;
    bool overwrite = true;

    // The steps build on each other: the problem is reset, filled from the copied file and
    // calculated before the window is made from the state. Working on a copy keeps the example
    // folder out of the test.
    explicit Fixture(const char* example = "design_rect_basic") {
        const std::string path = dir.File("bai.FDO");
        fundo::WriteFileAtomically(path, fundo::ReadWholeFile(Example(example)));
        fundo::ResetProblem(state.problem);
        fundo::ReadDataFile(state.problem, path, ui);
        fundo::RunCalculation(state.problem, ui);
        state.lastDir = QString::fromStdString(dir.path());
        window = std::make_unique<fundo::StressWindow>(state, ui, help);
        // A fixed screen makes the picture size independent of the display on which the tests run.
        window->screenSize = [] { return QSize(1024, 768); };
        // The hooks capture `this`, so a Fixture has to stay where it was built. Copying or moving
        // it would leave them pointing at the old object.
        window->exportHooks.askSaveFileName = [this](const QString&, const QString&, const QString&, const QString&,
                                                     QString* filter) {
            if (!nextFilter.isEmpty()) {
                *filter = nextFilter;
            }
            return nextSave;
        };
        window->exportHooks.confirmOverwrite = [this](const QString&) { return overwrite; };
    }
    QString File(const char* name) const { return QString::fromStdString(dir.File(name)); }
};

}  // namespace

// Each slot builds its own fixture, so files, notices and hook answers do not carry over from one
// test to the next.
class StressWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A known extension in the chosen name wins over the filter: "/a/mong.emf" stays as it is
    // under the WMF filter. Otherwise the filter's extension is appended, never swapped in, so
    // "/a/mong.txt" becomes "/a/mong.txt.WMF". An empty filter counts as WMF.
    void exportNameRules() {
        // Qt separates the file types of a dialog with ";;". The first section is the type offered
        // first.
        const QString metafile = fundo::FigureExportFilter().section(QStringLiteral(";;"), 0, 0);
        QCOMPARE(metafile, QString("Tệp tin kết quả(*.WMF)"));
        const struct {
            const char* chosen;
            const char* filter;
            const char* written;
        } cases[] = {
            {"/a/mong", "Tệp tin kết quả(*.WMF)", "/a/mong.WMF"},
            {"/a/mong.wmf", "Tệp tin kết quả(*.WMF)", "/a/mong.wmf"},  // any case is kept
            {"/a/mong.txt", "Tệp tin kết quả(*.WMF)", "/a/mong.txt.WMF"},
            {"/a/mong.emf", "Tệp tin kết quả(*.WMF)", "/a/mong.emf"},
            {"/a/mong.pdf", "Tệp tin kết quả(*.WMF)", "/a/mong.pdf"},
            {"/a/mong", "Tệp PDF (*.pdf)", "/a/mong.pdf"},
            {"/a/mong", "Tệp SVG (*.svg)", "/a/mong.svg"},
            {"/a/mong", "Ảnh PNG (*.png)", "/a/mong.png"},
            {"/a/mong.v2", "", "/a/mong.v2.WMF"},
        };
        for (const auto& c : cases) {
            QCOMPARE(fundo::FigureExportPath(QString::fromUtf8(c.chosen), QString::fromUtf8(c.filter)),
                     QString::fromUtf8(c.written));
        }
        // The proposed name loses folder and extension but keeps its blank. A name that has
        // neither passes through unchanged.
        QCOMPARE(fundo::FigureExportProposedName("/x/vi du.FDO"), QString("vi du"));
        QCOMPARE(fundo::FigureExportProposedName("Baitoan1"), QString("Baitoan1"));
    }

    void windowFollowsTheScreenTable() {
        Fixture f;
        QCOMPARE(f.window->objectName(), QString("Tfrm_us"));
        QCOMPARE(f.window->windowTitle(), QString("Biểu đồ ứng suất  bản thân và ứng suất gây lún tại đáy móng"));
        // The picture does not simply grow with the screen: 1280 x 1024 gets an 800 x 600 picture,
        // smaller than the one for 1024 x 768.
        const struct {
            QSize screen;
            int width, height, axis;
        } rows[] = {{QSize(1024, 768), 1024, 768, 462}, {QSize(640, 480), 640, 480, 270},
                    {QSize(1280, 1024), 800, 600, 350}};
        for (const auto& row : rows) {
            // The hook refers to the loop's current row, so the Redraw that reads it has to happen
            // within the same pass.
            f.window->screenSize = [&] { return row.screen; };
            f.window->Redraw();
            QCOMPARE(f.window->picture().Width(), row.width);
            QCOMPARE(f.window->picture().Height(), row.height);
            const auto listing = f.window->picture().Listing();
            // The red axis stands at the row's x.
            const auto axis = std::find(listing.begin(), listing.end(), "pen 255,0,0 w2");
            // Both checks come before the entry after the pen is read. A listing that ended with
            // the pen would otherwise be read past its end.
            QVERIFY(axis != listing.end() && axis + 1 != listing.end());
            // rfind with position 0 tests for a prefix. The comma belongs to it: without it, an
            // axis at 4620 would pass for 462.
            QVERIFY2((axis + 1)->rfind("line " + std::to_string(row.axis) + ",", 0) == 0, (axis + 1)->c_str());
        }
        const struct {
            const char* name;
            const char* caption;
            const char* hint;
        } items[] = {{"mnuquayve", "&Quay về", "Quay trở về chương trình chính"},
                     {"mnuin", "&In ấn", "In biểu đồ ứng suất bản thân và ứng suất gây lún"},
                     {"mnuwmf", "Xuất ra file &WMF...", "Tạo File đồ hoạ "},
                     {"mnugiup", "&Giúp đỡ", "Các trợ giúp cần thiết"}};
        // The actions are looked up by object name, so renaming one breaks this test even if its
        // caption stays the same.
        for (const auto& item : items) {
            auto* action = f.window->findChild<QAction*>(QString::fromLatin1(item.name));
            QVERIFY2(action != nullptr, item.name);
            QCOMPARE(action->text(), QString::fromUtf8(item.caption));
            QCOMPARE(action->statusTip(), QString::fromUtf8(item.hint));
        }
    }

    void theWholePictureShowsBesideTheMenuAndTheStatusLine() {
        // The window grows by its menu bar, its status line and the scroll
        // area's frame: the picture of the row shows whole, no scroll bar
        // hides its right or lower edge.
        const QSize screens[] = {QSize(1024, 768), QSize(640, 480), QSize(800, 600), QSize(1280, 1024)};
        // A new window for each screen makes every size come from a first showing, not from
        // resizing a window already laid out for the previous screen.
        for (const QSize& screen : screens) {
            Fixture f;
            f.window->screenSize = [&] { return screen; };
            f.window->show();
            // The viewport has its final size only after the show and layout events are handled.
            // Measuring earlier could read a provisional size.
            QApplication::processEvents();
            const QString what = QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height());
            const fundo::StressLayout layout = fundo::StressLayoutFor(screen.width(), screen.height());
            const QSize picture(f.window->picture().Width(), f.window->picture().Height());
            // Ties the picture to the layout table first, so that the viewport comparison below is
            // made against the intended size.
            QCOMPARE(picture, QSize(layout.windowWidth, layout.windowHeight));
            auto* scroll = f.window->findChild<QScrollArea*>("ScrollBox1");
            QVERIFY(scroll != nullptr);
            QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), qPrintable(what));
            QVERIFY2(!scroll->verticalScrollBar()->isVisible(), qPrintable(what));
            const QSize viewport = scroll->viewport()->size();
            QVERIFY2(
                viewport.width() >= picture.width() && viewport.height() >= picture.height(),
                qPrintable(what + QStringLiteral(": viewport %1x%2").arg(viewport.width()).arg(viewport.height())));
            // Exactly as large: the window wastes no room either.
            QCOMPARE(viewport, picture);
            f.window->hide();
        }
    }

    void helpKeysOpenTheWindowsAndTheMenuItemsPages() {
        Fixture f;
        f.window->show();
        QApplication::processEvents();
        // The fixture has no help pages, so opening one ends in a notice that names its path. That
        // notice shows which topic was asked for without a help viewer.
        const auto missing = [&](int topic) {
            return "Không tìm thấy tệp trợ giúp " + f.help.TopicPath(topic).toStdString();
        };

        // F1 anywhere in the window: the window's page.
        QTest::keyClick(f.window.get(), Qt::Key_F1);
        QCOMPARE(f.ui.notices, std::vector<std::string>{missing(7)});

        // On a highlighted menu item, that item's page, whether the key
        // reaches the menu bar (moved through with the keyboard) or the
        // window (the item under the mouse).
        auto* bar = f.window->findChild<QMenuBar*>();
        const struct {
            const char* name;
            int topic;
        } items[] = {{"mnuwmf", 57}, {"mnuin", 58}, {"mnuquayve", 59}, {"mnugiup", 7}};
        for (const auto& item : items) {
            // Both targets must lead to the same topic, as the highlighted item decides and not
            // the widget that receives the key.
            for (QWidget* target : {static_cast<QWidget*>(bar), static_cast<QWidget*>(f.window.get())}) {
                // The whole list of notices is compared, so one left from the previous key press
                // would make the check fail.
                f.ui.notices.clear();
                bar->setActiveAction(f.window->findChild<QAction*>(QString::fromLatin1(item.name)));
                QTest::keyClick(target, Qt::Key_F1);
                QCOMPARE(f.ui.notices, std::vector<std::string>{missing(item.topic)});
            }
        }
        // No item highlighted: the window's page again.
        bar->setActiveAction(nullptr);
        f.ui.notices.clear();
        QTest::keyClick(f.window.get(), Qt::Key_F1);
        QCOMPARE(f.ui.notices, std::vector<std::string>{missing(7)});

        // The menu item opens the window's page too.
        f.ui.notices.clear();
        f.window->findChild<QAction*>("mnugiup")->trigger();
        QCOMPARE(f.ui.notices, std::vector<std::string>{missing(7)});
        f.window->hide();
    }

    void printedMarksHaveTheirSizeInMillimetresAtEveryResolution() {
        // The level line is 60 units and the triangle 24 x 12 units of a
        // page of 300 units per inch, drawn with the curves' pen of 2 units:
        // on a printer of 300 or 1200 dpi alike, with or without margins.
        constexpr double kLevelLine = 60 / 300.0 * 25.4;  // 5.08 mm
        // Worked out, the triangle is 2.032 mm wide and 1.016 mm high, and the pen is 0.169 mm.
        constexpr double kTriangleWidth = 24 / 300.0 * 25.4;
        constexpr double kTriangleHeight = 12 / 300.0 * 25.4;
        constexpr double kMarkPen = 2 / 300.0 * 25.4;
        // Finer than a single dot at 300 dpi, which is 0.085 mm, so a mark that is off by one dot
        // is noticed.
        constexpr double kSlack = 0.01;  // mm
        // `units` is the printable area at 300 per inch whatever the printer's dpi. A4 landscape
        // gives 297 / 25.4 * 300 = 3508 by 2480, and with 10 mm margins 277 x 190 mm gives 3272 x
        // 2244.
        const struct {
            int dpi;
            bool margins;
            QSize units;
        } printers[] = {{300, false, QSize(3508, 2480)},
                        {1200, false, QSize(3508, 2480)},
                        {1200, true, QSize(3272, 2244)},
                        {600, true, QSize(3272, 2244)}};
        for (const auto& printer : printers) {
            Fixture f;
            const QString what = QStringLiteral("%1 dpi%2").arg(printer.dpi).arg(printer.margins ? ", margins" : "");
            // Filled in by the hook while Print runs, since the printer is only reachable there,
            // and used afterwards to give the probe the same area.
            QSize paintPixels;
            f.window->choosePrinter = [&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(f.File("in.pdf"));
                p.setResolution(printer.dpi);
                p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                            printer.margins ? QMarginsF(10, 10, 10, 10) : QMarginsF(),
                                            QPageLayout::Millimeter));
                paintPixels = p.pageLayout().paintRectPixels(printer.dpi).size();
                return true;
            };
            QVERIFY2(f.window->Print(), qPrintable(what));
            const fundo::Picture& page = f.window->printedPage();
            QCOMPARE(page.Dpi(), 300);
            QCOMPARE(QSize(page.Width(), page.Height()), printer.units);
            // Page() describes the whole sheet and keeps 3508 x 2480 even with margins, while
            // Width() and Height() above shrink to the printable part.
            QCOMPARE(page.Page().unitsPerInch, 300);
            QCOMPARE(QSize(page.Page().width, page.Page().height), QSize(3508, 2480));
            // The print leaves the window's picture alone.
            QCOMPARE(f.window->picture().Dpi(), 96);

            // The page played on a printer of that resolution, as the print
            // plays it.
            PageProbe probe(paintPixels, printer.dpi);
            {
                // The inner block ends the painter before the recorded shapes are read.
                QPainter painter(&probe);
                fundo::ReplayPictureFitted(painter, paintPixels, page, fundo::QtTextMetrics());
            }
            int triangles = 0;
            for (const PageProbe::Shape& shape : probe.shapes) {
                // Closed shapes are taken to be the triangles, so any other closed polygon
                // recorded from the page would fail the size checks that follow.
                if (!shape.closed) continue;
                ++triangles;
                const QRectF box = shape.points.boundingRect();
                QVERIFY2(std::fabs(probe.Millimetres(box.width()) - kTriangleWidth) < kSlack, qPrintable(what));
                QVERIFY2(std::fabs(probe.Millimetres(box.height()) - kTriangleHeight) < kSlack, qPrintable(what));
                // At 1200 dpi the 2 units become 8 dots and at 300 dpi they stay 2. Both are 0.169
                // mm, so a pen left unscaled would show up here.
                QVERIFY2(std::fabs(probe.Millimetres(shape.penWidth) - kMarkPen) < kSlack,
                         qPrintable(what + QStringLiteral(" pen %1").arg(shape.penWidth)));
                // Its level line runs through the apex, 30 units either side.
                const QPointF apex(box.center().x(), box.bottom());
                // Device y grows downwards, so the bottom of the box is where the triangle's point
                // lies. One matching line anywhere on the page is enough.
                const bool lined =
                    std::any_of(probe.shapes.begin(), probe.shapes.end(), [&](const PageProbe::Shape& s) {
                        if (s.closed || s.points.size() != 2) return false;
                        const QLineF line(s.points[0], s.points[1]);
                        // The line has to be level, centred on the apex and at its height to
                        // within one device unit. Its length alone is measured in millimetres.
                        return std::fabs(line.dy()) < 1e-6 && std::fabs(line.center().x() - apex.x()) < 1.0 &&
                               std::fabs(line.p1().y() - apex.y()) < 1.0 &&
                               std::fabs(probe.Millimetres(std::fabs(line.dx())) - kLevelLine) < kSlack;
                    });
                QVERIFY2(lined, qPrintable(what));
            }
            // The base mark, the layer tops and the bottom of the zone.
            QVERIFY2(triangles >= 3, qPrintable(what));
        }
    }

    void exportWritesEachTypeAndAsksBeforeOverwriting() {
        Fixture f;
        f.window->Redraw();
        // The name has no extension and `nextFilter` is still empty, so the export falls back to
        // WMF and appends it.
        f.nextSave = f.File("ung suat");
        QCOMPARE(f.window->Export(), f.File("ung suat.WMF"));
        // 44 bytes reach just past the signature, which an enhanced metafile carries at offset 40.
        const QByteArray emf = Head(f.File("ung suat.WMF"), 44);
        // The explicit length is needed because the bytes include zeros, at which a plain C string
        // would end after the first byte.
        QCOMPARE(emf.left(4), QByteArray("\x01\x00\x00\x00", 4));  // EMR_HEADER
        QCOMPARE(emf.mid(40, 4), QByteArray(" EMF"));

        // Answering No leaves the file as it was.
        fundo::WriteFileAtomically(f.dir.File("ung suat.WMF"), "old");
        f.overwrite = false;
        // An empty path is how Export reports that nothing was written, both after a refusal and
        // after a failure.
        QCOMPARE(f.window->Export(), QString());
        QCOMPARE(Head(f.File("ung suat.WMF"), 10), QByteArray("old"));
        f.overwrite = true;

        const struct {
            const char* filter;
            const char* file;
            QByteArray magic;
        } types[] = {{"Tệp PDF (*.pdf)", "ung suat.pdf", QByteArray("%PDF")},
                     {"Tệp SVG (*.svg)", "ung suat.svg", QByteArray("<?xml")},
                     {"Ảnh PNG (*.png)", "ung suat.png", QByteArray("\x89PNG")}};
        // The chosen name stays "ung suat" throughout, so the filter alone decides the format and
        // the extension.
        for (const auto& t : types) {
            f.nextFilter = QString::fromUtf8(t.filter);
            QCOMPARE(f.window->Export(), f.File(t.file));
            QCOMPARE(Head(f.File(t.file), static_cast<int>(t.magic.size())), t.magic);
        }
        // Refusing to overwrite is the user's decision and not an error, so it must not have
        // produced a notice either.
        QVERIFY(f.ui.notices.empty());

        // A folder that does not exist: the platform's reason, and no file.
        f.nextFilter.clear();
        f.nextSave = f.File("khong co/ung suat");
        QCOMPARE(f.window->Export(), QString());
        QCOMPARE(f.ui.notices.size(), std::size_t{1});
        // Only the fixed beginning is compared, as the reason after the colon differs from
        // platform to platform.
        QVERIFY(f.ui.notices[0].rfind("Không ghi được tệp " + f.dir.File("khong co/ung suat.WMF") + " : ", 0) == 0);
        // The export must not create the missing folder on its own.
        QVERIFY(!QFile::exists(f.File("khong co")));
    }

    void printDrawsThePageOnThePrinterChosen() {
        Fixture f;
        bool asked = false;
        // Returning true stands for accepting the dialog. Redirecting the output to a PDF keeps
        // the test away from real printers.
        f.window->choosePrinter = [&](QPrinter& printer) {
            asked = true;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(f.File("in.pdf"));
            return true;
        };
        QVERIFY(f.window->Print());
        QVERIFY(asked);
        QCOMPARE(Head(f.File("in.pdf"), 4), QByteArray("%PDF"));
        // Cancelling the print dialog prints nothing.
        f.window->choosePrinter = [](QPrinter&) { return false; };
        // Cancelling returns false like a print that did not happen, but without a notice.
        QVERIFY(!f.window->Print());
        QVERIFY(f.ui.notices.empty());
    }

    void mainWindowOpensItWithTwoPoints() {
        fundo::testing::ScratchMainWindow m;
        m.OpenAndCalculate("design_rect_basic");
        fundo::MainWindow& window = *m.window;
        QVERIFY(window.state().problem.results.pointCount >= 2);
        bool shown = false;
        // Queued before the menu item is triggered, because Trigger does not return until the
        // window is closed. The timer fires in the event loop that runs meanwhile, and its last
        // step closes the window.
        QTimer::singleShot(0, [&] {
            shown = window.stressWindow().isVisible();
            window.stressWindow().findChild<QAction*>("mnuquayve")->trigger();
        });
        m.Trigger("mnuusuat");
        QVERIFY(shown);
        // The picture outlives the closing of the window.
        QVERIFY(!window.stressWindow().picture().Empty());
    }

    void fundoDrawWritesTheFigures() {
        ScratchDir dir;
        fundo::WriteFileAtomically(dir.File("bai.FDO"), fundo::ReadWholeFile(Example("design_rect_basic")));
        // Exit code 0 means the figure was written and 2 that the arguments were refused: an
        // unknown type, a printed page that is not a PDF, no figure asked for, or a screen without
        // a height. An empty `magic` marks the runs that must leave no file.
        const struct {
            QStringList args;
            int code;
            const char* file;
            QByteArray magic;
        } runs[] = {
            {{"--stress", "a.WMF", "bai.FDO"}, 0, "a.WMF", QByteArray("\x01\x00\x00\x00", 4)},
            {{"--screen", "640x480", "--stress", "b.png", "bai.FDO"}, 0, "b.png", QByteArray("\x89PNG")},
            {{"--stress-print", "c.pdf", "bai.FDO"}, 0, "c.pdf", QByteArray("%PDF")},
            {{"--stress", "d.txt", "bai.FDO"}, 2, "d.txt", QByteArray()},
            {{"--stress-print", "e.png", "bai.FDO"}, 2, "e.png", QByteArray()},
            {{"bai.FDO"}, 2, "", QByteArray()},
            {{"--screen", "800", "--stress", "f.svg", "bai.FDO"}, 2, "f.svg", QByteArray()},
        };
        for (const auto& run : runs) {
            QProcess process;
            // The arguments are bare file names, so the program has to run in the scratch folder
            // to find its input and leave its output there.
            process.setWorkingDirectory(QString::fromStdString(dir.path()));
            process.start(QStringLiteral(FUNDO_DRAW_BIN), run.args);
            // Also false when the program could not be started, so a missing binary fails here and
            // not at the exit code.
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), run.code);
            const QString file = QString::fromStdString(dir.File(run.file));
            if (run.magic.isEmpty()) {
                // The run without an output name has no file to look for, so its check is passed
                // over.
                QVERIFY(*run.file == '\0' || !QFile::exists(file));
            } else {
                QCOMPARE(Head(file, static_cast<int>(run.magic.size())), run.magic);
            }
        }
        // A check that stops: exit code 1, nothing drawn.
        fundo::WriteFileAtomically(dir.File("dung.FDO"), fundo::ReadWholeFile(Example("check_stop_bearing")));
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(dir.path()));
        process.start(QStringLiteral(FUNDO_DRAW_BIN), {"--stress", "g.WMF", "dung.FDO"});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(!QFile::exists(QString::fromStdString(dir.File("g.WMF"))));

        // The printed page is A4 landscape.
        const QSizeF page = PdfPageMillimetres(QString::fromStdString(dir.File("c.pdf")));
        QVERIFY2(std::fabs(page.width() - 297) < 0.1 && std::fabs(page.height() - 210) < 0.1,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(page.width()).arg(page.height())));
    }
};
FUNDO_SHELL_TEST(StressWindowTest);

#include "stress_window_test.moc"
