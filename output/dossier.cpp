/*
 * Turns a footing's problem and its calculation record into a Vietnamese report, as PDF or as ODT.
 * A builder writes the content into a QTextDocument through one moving cursor, collecting headings
 * and fragile tables on the way. The PDF path then lays that document out on the writer, moves
 * tables and headings off page ends, fills in the contents' page numbers and paints page by page
 * under a title band. The ODT path hands the built document straight to Qt's writer. Content must
 * be complete before layout, and paging settled before numbering.
 */
#include "output/dossier.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string_view>

#include "model/file_io.h"
#include "model/numbers.h"
#include "model/text.h"
#include "drawing/stress_diagram.h"
#include "output/dossier_picture.h"
#include "output/figure_files.h"
#include "output/qt_error_text.h"

namespace fundo {

namespace {

// Reads the bytes as UTF-8, so Vietnamese text held in std::string reaches Qt with its accents
// whole.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// --- Numbers -----------------------------------------------------------------

// A number as the reports print it; one no report prints with as many
// decimals as it needs, up to four.
QString Number(double v, int decimals) {
    // Infinity and NaN have no digits to print, so a ratio or result that came out non-finite
    // shows as a dash in its cell.
    if (!std::isfinite(v)) {
        return QStringLiteral("—");
    }
    // A negative count of decimals is the sign for "not set by a report". Zero is a real choice
    // and prints a whole number.
    if (decimals >= 0) {
        return Q(FormatFixed(v, 0, decimals));
    }
    std::string s = FormatFixed(v, 0, 4);
    // Zeros are stripped only when a decimal point is present, otherwise a whole number such as
    // 100 would shrink to 1. From "2.5000" this leaves "2.5"; from "3.0000" the zeros go first and
    // then the bare point, leaving "3".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') {
            s.pop_back();
        }
        if (!s.empty() && s.back() == '.') {
            s.pop_back();
        }
    }
    // A tiny negative value can round to zero and keep its sign after the stripping; the minus is
    // dropped so that the report does not show "-0".
    return Q(s == "-0" ? "0" : s);
}

QString Number(const RecordValue& v) { return Number(v.value, v.decimals); }

// A dimensionless value has an empty unit and gets no trailing blank, which matters where the text
// is followed directly by a full stop or semicolon.
QString WithUnit(const RecordValue& v) {
    return v.unit.empty() ? Number(v) : Number(v) + QStringLiteral(" ") + Q(v.unit);
}

QString Verdict(bool holds) { return holds ? QStringLiteral("Đạt") : QStringLiteral("Không đạt"); }

QString Ratio(double ratio) { return Number(ratio, 2); }

// --- The record ----------------------------------------------------------------

// The last of a check (the one its report prints) and where its first
// instance stands in the run.
const RecordCheck* LastCheck(const CalculationRecord& r, std::string_view id) {
    // Walks backwards because a design run can record the same check once per trial size. With ids
    // a, b, a the second a is found, the one that belongs to the final size. The pointer points
    // into the record, so the record must outlive it.
    for (auto it = r.checks.rbegin(); it != r.checks.rend(); ++it) {
        if (it->id == id) {
            return &*it;
        }
    }
    return nullptr;
}

// The same backward search for tables. Null means that the run recorded no such table; callers
// test for it and leave the matching piece of the report out.
const RecordTable* LastTable(const CalculationRecord& r, std::string_view id) {
    for (auto it = r.tables.rbegin(); it != r.tables.rend(); ++it) {
        if (it->id == id) {
            return &*it;
        }
    }
    return nullptr;
}

// Finds where a group of checks first appears in the run. When none of the ids was recorded the
// result is the number of checks, one past the last valid index, and Calculation reads that as
// "this group did not run".
std::size_t FirstIndex(const CalculationRecord& r, const std::vector<std::string_view>& ids) {
    for (std::size_t i = 0; i < r.checks.size(); ++i) {
        if (std::find(ids.begin(), ids.end(), r.checks[i].id) != ids.end()) {
            return i;
        }
    }
    return r.checks.size();
}

// Every check once, as its report prints it, in the order of the run.
std::vector<const RecordCheck*> LastChecks(const CalculationRecord& r) {
    // The place comes from a check's first instance, the content from its last. A run that
    // recorded a, b, a gives two entries: the second a, then b. The search through the entries so
    // far is quadratic, which is fine for the short lists a footing produces.
    std::vector<const RecordCheck*> out;
    for (const RecordCheck& c : r.checks) {
        if (std::none_of(out.begin(), out.end(), [&](const RecordCheck* o) { return o->id == c.id; })) {
            out.push_back(LastCheck(r, c.id));
        }
    }
    return out;
}

// --- The document --------------------------------------------------------------

constexpr double kPageWidthMm = 210.0;
// These margins are applied by the painting code, not by the document: the document's page is the
// body alone, 210 - 25 - 15 = 170 mm wide and 297 - 27 - 20 = 250 mm high.
constexpr double kPageHeightMm = 297.0;
constexpr double kMarginLeftMm = 25.0;
constexpr double kMarginRightMm = 15.0;
// Above and below the text: the title band and the page line sit in them.
constexpr double kMarginTopMm = 27.0;
constexpr double kMarginBottomMm = 20.0;
constexpr double kBodyWidthMm = kPageWidthMm - kMarginLeftMm - kMarginRightMm;
constexpr double kBodyHeightMm = kPageHeightMm - kMarginTopMm - kMarginBottomMm;
// The PDF's resolution: fine enough that the layout's whole units are exact.
constexpr int kPdfDpi = 1200;

// Sizes in points for running text, for table cells and captions, and for the title band, in that
// order.
constexpr double kBodyPoints = 11.0;
constexpr double kTablePoints = 10.0;
constexpr double kBandPoints = 8.0;

// Marks a heading's block with its index among the contents' entries.
constexpr int kHeadingProperty = QTextFormat::UserProperty + 1;

// One line of the contents. Its index in the builder's list equals the number stored on the
// heading's block, and that link is how a page number finds its way back to the right row.
struct Heading {
    int level = 1;
    QString text;
};

enum class Align { Left, Right, Center };

class Builder {
public:
    // `unitsPerMm`: the document's units, those of the device it is laid out on.
    Builder(const DossierInput& in, const TextMetrics& metrics, DossierFigures figures, QTextDocument& doc,
            double unitsPerMm)
        : in_(&in),
          p_(&in.problem),
          r_(&in.record),
          metrics_(metrics),
          figures_(figures),
          doc_(doc),
          c_(&doc),
          unitsPerMm_(unitsPerMm) {
        // Only vector figures need the picture handler; for image figures it stays null, and
        // InsertPicture takes the other branch before it would use it.
        if (figures_ == DossierFigures::Vector) {
            handler_ = CreatePictureObjects(doc, metrics);
        }
    }

    // The order is that of the printed report. Setup has to come first because it sets the default
    // font and frame margins, and Finish last because the contents can be written only when the
    // headings are known.
    void Build() {
        Setup();
        Cover();
        Signatures();
        ContentsPlace();
        General();
        Calculation();
        CurrentCodes();
        Drawing();
        Conclusion();
        Finish();
    }

    // The general part once, then each footing under its name.
    void BuildSeveral(const SeveralDossierInput& several) {
        // The builder starts on the general problem, so cover, signatures and general part come
        // from it. The title and the joined footing names must be set before Cover, which prints
        // them.
        Setup();
        documentTitle_ = QString::fromUtf8(kProjectDossierTitle);
        QStringList marks;
        for (const DossierFooting& f : several.footings) {
            marks << Q(f.input.problem.title.footingMark);
        }
        coverMark_ = marks.join(QStringLiteral(", "));
        Cover();
        Signatures();
        ContentsPlace();
        General(false);
        for (const DossierPart& part : several.parts) {
            Part(Q(part.title));
            Blocks(part.blocks);
        }
        for (const DossierFooting& f : several.footings) {
            // Taken before Part adds the heading, so the stored number is the index that this
            // footing's first heading is about to get. PagedPdf turns it into a page to know whose
            // title the band shows.
            footingStarts_.push_back(static_cast<int>(headings_.size()));
            Part(Q(f.summary.title));
            Blocks(f.summary.blocks);
            // The summary above is written while `footing_` is still empty, which makes it a
            // level-1 part with a Roman number. From here on the footing's own problem and record
            // are read, and setting the name turns the following parts into level-2 headings.
            Use(f.input);
            footing_ = Q(f.name);
            // Its parts go on from the summary's sections: one numbering under the footing.
            footingPart_ = section_;
            // With three sections in the summary, the calculation becomes part 4 under this
            // footing and its first section is numbered 4.1.
            Calculation();
            CurrentCodes();
            Drawing();
            Conclusion();
            // Without this reset the next footing's summary would be taken for a part of this
            // footing and get a level-2 heading instead of a Roman number.
            footing_.clear();
        }
        Finish();
    }

    // The index among the headings of each footing's first heading.
    std::vector<int> footingStarts_;

private:
    // Switches the three pointers together, since the writing methods read through all of them and
    // would otherwise mix two footings. Nothing is copied: the input must stay alive until the
    // builder has finished with it.
    void Use(const DossierInput& in) {
        in_ = &in;
        p_ = &in.problem;
        r_ = &in.record;
    }

    // Writes prepared content through the same primitives as the built-in parts, so its sections
    // are numbered and listed in the contents like the others. The alignment letters are R for
    // right and C for centre; another letter means left.
    void Blocks(const std::vector<DossierBlock>& blocks) {
        for (const DossierBlock& b : blocks) {
            switch (b.kind) {
                case DossierBlock::Kind::Section: Section(Q(b.text)); break;
                case DossierBlock::Kind::Paragraph: Paragraph(Q(b.text)); break;
                case DossierBlock::Kind::Table: {
                    QStringList header;
                    for (const std::string& h : b.header) {
                        header << Q(h);
                    }
                    std::vector<QStringList> rows;
                    for (const auto& row : b.rows) {
                        QStringList texts;
                        for (const std::string& t : row) {
                            texts << Q(t);
                        }
                        rows.push_back(texts);
                    }
                    std::vector<Align> align;
                    for (const char a : b.align) {
                        align.push_back(a == 'R' ? Align::Right : a == 'C' ? Align::Center : Align::Left);
                    }
                    Table(header, rows, b.widths, align);
                    break;
                }
            }
        }
    }

    void Setup() {
        // The default font covers whatever has no format of its own; the runs written by the
        // builder name the family and size themselves through Chars.
        QFont font(QString::fromLatin1(kDossierFamily));
        font.setPointSizeF(kBodyPoints);
        doc_.setDefaultFont(font);
        // Qt puts a margin around a document by default. Here the painter shifts the body to its
        // place on the sheet, so a margin inside the document would be added a second time and
        // narrow the text.
        doc_.setDocumentMargin(0);
        // Each page's text starts a little below the page's top, so that no
        // accent of its first line reaches into the page before.
        QTextFrameFormat root = doc_.rootFrame()->frameFormat();
        root.setTopMargin(Pt(4));
        root.setBottomMargin(Pt(4));
        doc_.rootFrame()->setFrameFormat(root);
        doc_.setIndentWidth(Pt(14));
    }

    void Finish() {
        // Has to follow the last heading: the table of contents gets one row per heading
        // collected, and a heading added later would have no row to receive its page number.
        FillContents();
        // Laid out only now: a layout present while building would follow every insertion.
        if (handler_) {
            RegisterPictureObjects(doc_, handler_);
        }
    }

public:
    // PagedPdf takes the count from here, both for the search for heading pages and for the rows
    // it numbers.
    const std::vector<Heading>& Headings() const { return headings_; }
    QString documentTitle_ = QString::fromUtf8(kDossierTitle);

private:
    // The footing being written: one for a footing's dossier, each type's
    // in turn for a project's.
    const DossierInput* in_;
    // These follow `in_` and are changed with it in Use, so that the methods can reach the problem
    // and the record without going through the input.
    const Problem* p_;
    const CalculationRecord* r_;
    const TextMetrics& metrics_;
    DossierFigures figures_;
    QTextDocument& doc_;
    QTextCursor c_;
    double unitsPerMm_;
    // Set in the constructor for vector figures only. It formats the pictures while building and
    // is registered with the document's layout at the very end.
    PictureObjects* handler_ = nullptr;
    // Grows in document order and is never reordered, because the blocks carry indices into it.
    std::vector<Heading> headings_;
    // A character position, not a cursor. It stays right because everything written after it is
    // appended behind it.
    int contentsPosition_ = 0;
    // True while the cursor stands in an untouched block that Qt supplied, either the one of a new
    // document or the one of a new table cell. Block reuses it instead of adding another, which
    // would leave a blank line at the top.
    bool firstBlock_ = true;
    int imageCount_ = 0;
    int part_ = 0;        // parts so far
    int section_ = 0;     // numbering of the level-2 headings within a part
    int checkLetter_ = 0;
    // Within a footing of several: its name, and its parts so far.
    QString footing_;
    // Counts parts under the current footing and starts at the number of its summary's sections,
    // not at zero.
    int footingPart_ = 0;
    QString coverMark_;  // the cover's footings when there are several

    // A length in points for the document's margins, paddings and borders,
    // which the layout takes at 96 to the inch and scales to its device.
    static double Pt(double points) { return points * 96.0 / 72.0; }

    // The unit texts are looked up at each use rather than stored, so they follow the footing that
    // Use has made current.
    QString L() const { return Q(LengthUnitText(p_->units)); }
    QString F() const { return Q(ForceUnitText(p_->units)); }
    QString S() const { return Q(StressUnitText(p_->units)); }

    // --- primitives ---

    // A new block (the document's first block is used as it is).
    void Block(const QTextBlockFormat& format, const QTextCharFormat& chars) {
        // The reused block needs its block character format set explicitly, as insertBlock does
        // for a new one; that format gives an empty paragraph its height. The cursor's own format
        // is set too, so that later text starts from it.
        if (firstBlock_) {
            c_.setBlockFormat(format);
            c_.setBlockCharFormat(chars);
            c_.setCharFormat(chars);
            firstBlock_ = false;
        } else {
            c_.insertBlock(format, chars);
        }
    }

    // A share of the text's width. The ODF writer writes a table's widths
    // as points whatever their kind, so the editable copy gets points.
    QTextLength Share(double percent) const {
        // With 170 mm of text width, a full share becomes 170 * 72 / 25.4, about 482 points, in
        // the editable copy. In the PDF it stays a percentage, which also works inside a cell,
        // where the available width is smaller than the page's.
        return figures_ == DossierFigures::Vector
                   ? QTextLength(QTextLength::PercentageLength, percent)
                   : QTextLength(QTextLength::FixedLength, percent / 100 * kBodyWidthMm * 72 / 25.4);
    }

    // Every run names its family: the ODF writer writes no document font.
    static QTextCharFormat Chars(double points, bool bold = false, bool italic = false) {
        QTextCharFormat f;
        f.setFontFamilies({QString::fromLatin1(kDossierFamily)});
        // The ODF writer reads the single family of Qt 5 (the same property).
        f.setProperty(QTextFormat::OldFontFamily, QString::fromLatin1(kDossierFamily));
        f.setFontPointSize(points);
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(italic);
        return f;
    }

    void Paragraph(const QString& text, double points = kBodyPoints, bool bold = false, Align align = Align::Left,
                   double spaceBefore = 0, bool pageBreak = false, bool italic = false) {
        // Spacing and page breaks belong to the block, size and weight to the run. An empty text
        // still leaves a block with its top margin, which Cover uses to push the title down the
        // page.
        QTextBlockFormat b;
        b.setAlignment(align == Align::Left ? Qt::AlignLeft : align == Align::Right ? Qt::AlignRight : Qt::AlignHCenter);
        b.setTopMargin(Pt(spaceBefore));
        b.setBottomMargin(Pt(2));
        if (pageBreak) {
            b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        }
        Block(b, Chars(points, bold, italic));
        c_.insertText(text, Chars(points, bold, italic));
    }

    // A heading of the contents: level 1 the four parts (each on a new page),
    // level 2 their sections.
    void HeadingLine(int level, const QString& text) {
        // Writes the heading and enters it in the list. The block's number is the list's size
        // before the entry is added, so the first heading carries 0 and finds itself at index 0;
        // adding the entry earlier would shift every page number by one row.
        QTextBlockFormat b;
        b.setTopMargin(Pt(level == 1 ? 0 : 10));
        b.setBottomMargin(Pt(6));
        b.setHeadingLevel(level);
        b.setProperty(kHeadingProperty, static_cast<int>(headings_.size()));
        // A footing's parts begin their pages as a single footing's do.
        if (level == 1 || (level == 2 && !footing_.isEmpty())) {
            // KeepHeadingsWithText passes over headings with this flag, as they already stand at
            // the top of a page with room for their text below them.
            b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        }
        b.setPageBreakPolicy(b.pageBreakPolicy() | QTextFormat::PageBreak_Auto);
        const QTextCharFormat chars = Chars(level == 1 ? 14 : level == 2 ? 12 : kBodyPoints, true);
        Block(b, chars);
        c_.insertText(text, chars);
        headings_.push_back({level, text});
    }

    // A part, numbered I, II, … in the order the dossier holds them.
    // Within a footing of several, its parts are numbered 1, 2, … under it
    // and carry its name.
    void Part(const QString& text) {
        // Section numbers start again in each part, whichever kind of heading the part gets.
        section_ = 0;
        if (!footing_.isEmpty()) {
            HeadingLine(2, QString::number(++footingPart_) + QStringLiteral(". ") + text + QStringLiteral(" – ") +
                               footing_);
            return;
        }
        HeadingLine(1, Roman(++part_) + QStringLiteral(". ") + text);
    }

    // Takes the largest value that still fits and repeats. The subtractive pairs such as IX and IV
    // are entries of their own, so 14 gives X and then IV. Numbers outside 1 to 3999 are brought
    // to the nearest end, since the table has no sign for zero or for 4000.
    static QString Roman(int n) {
        static const std::pair<int, const char*> kDigits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                              {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                                                              {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                                                              {1, "I"}};
        QString out;
        n = std::clamp(n, 1, 3999);
        for (const auto& [value, digits] : kDigits) {
            for (; n >= value; n -= value) {
                out += QString::fromLatin1(digits);
            }
        }
        return out;
    }

    // The letters a), b), … of the checks begin anew in each section. Within a footing of several
    // the number is made of the footing's part and the section, as in 4.2, and the heading drops
    // to level 3.
    void Section(const QString& text) {
        ++section_;
        checkLetter_ = 0;
        if (!footing_.isEmpty()) {
            HeadingLine(3, QString::number(footingPart_) + QStringLiteral(".") + QString::number(section_) +
                               QStringLiteral(". ") + text);
            return;
        }
        HeadingLine(2, QString::number(section_) + QStringLiteral(". ") + text);
    }

    // A table with one header row, repeated on every page it runs over.
    void Table(const QStringList& header, const std::vector<QStringList>& rows, const std::vector<double>& widths,
               const std::vector<Align>& align, bool headerRow = true) {
        // The header decides how many columns there are, even when it is not printed. Row cells
        // beyond that number are left out and missing ones stay blank.
        const int columns = static_cast<int>(header.size());
        const int count = static_cast<int>(rows.size()) + (headerRow ? 1 : 0);
        // Qt needs at least one row and one column for a table; returning before Block also means
        // that no empty paragraph is left behind.
        if (columns == 0 || count == 0) {
            return;
        }
        QTextTableFormat t;
        t.setBorder(Pt(0.6));
        t.setBorderBrush(Qt::black);
        t.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        t.setBorderCollapse(true);
        t.setCellPadding(Pt(3));
        t.setCellSpacing(0);
        t.setHeaderRowCount(headerRow ? 1 : 0);
        t.setWidth(Share(100));
        t.setTopMargin(Pt(4));
        t.setBottomMargin(Pt(6));
        QList<QTextLength> lengths;
        for (int i = 0; i < columns; ++i) {
            // Widths are percentages of the text's width. A column without one gets 10, so callers
            // give a width for each column, adding up to 100.
            lengths << Share(i < static_cast<int>(widths.size()) ? widths[i] : 10);
        }
        t.setColumnWidthConstraints(lengths);
        // Opens a block to insert the table at. It stays empty in front of the table, and
        // KeepHeadingsWithText has to step over it to reach the first cell.
        Block(QTextBlockFormat(), Chars(kTablePoints));
        QTextTable* table = c_.insertTable(count, columns, t);
        int row = 0;
        // Collapsed borders are drawn from the cells' own.
        QTextTableCellFormat cellFormat;
        cellFormat.setBorder(Pt(0.6));
        cellFormat.setBorderBrush(Qt::black);
        cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        // Writes one row and moves on to the next, sharing `row` with the calls that follow; the
        // header must therefore be filled before the data. The bold flag also stands for "header":
        // grey ground and centred text, whatever the column's alignment.
        auto fill = [&](const QStringList& texts, bool bold) {
            for (int col = 0; col < columns; ++col) {
                QTextTableCell tableCell = table->cellAt(row, col);
                QTextTableCellFormat f = cellFormat;
                if (bold) {
                    f.setBackground(QColor(235, 235, 235));
                }
                tableCell.setFormat(f);
                QTextCursor cell = tableCell.firstCursorPosition();
                QTextBlockFormat b;
                const Align a = bold ? Align::Center : col < static_cast<int>(align.size()) ? align[col] : Align::Left;
                b.setAlignment(a == Align::Left ? Qt::AlignLeft : a == Align::Right ? Qt::AlignRight : Qt::AlignHCenter);
                cell.setBlockFormat(b);
                cell.insertText(col < texts.size() ? texts[col] : QString(), Chars(kTablePoints, bold));
            }
            ++row;
        };
        if (headerRow) {
            fill(header, true);
        }
        for (const QStringList& r : rows) {
            fill(r, false);
        }
        // Leaves the table, otherwise the next paragraph would be written into a cell. The end is
        // the document's, not that of an enclosing cell, so code that writes a table inside a
        // frame has to place the cursor itself afterwards.
        c_.movePosition(QTextCursor::End);
    }

    // Label, value, unit.
    void ValueTable(const std::vector<QStringList>& rows) {
        Table({QStringLiteral("Đại lượng"), QStringLiteral("Giá trị"), QStringLiteral("Đơn vị")}, rows, {55, 25, 20},
              {Align::Left, Align::Right, Align::Left});
    }

    // A recorded picture as wide as `widthMm`, its aspect kept.
    void Figure(const Picture& picture, double widthMm, double maxHeightMm) {
        // The lower bound of 1 on both sides keeps an empty picture from dividing by zero. The
        // width is tried first; if the height then exceeds its limit, the height rules. At an
        // aspect of 0.75, 170 mm would give 127.5 mm; with a limit of 115 mm the figure becomes
        // about 153 by 115 mm.
        const double aspect = static_cast<double>(std::max(1, picture.Height())) / std::max(1, picture.Width());
        double w = widthMm;
        double h = w * aspect;
        if (h > maxHeightMm) {
            h = maxHeightMm;
            w = h / aspect;
        }
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignHCenter);
        b.setTopMargin(Pt(4));
        b.setBottomMargin(Pt(4));
        Block(b, Chars(kBodyPoints));
        InsertPicture(c_, picture, w, h);
    }

    void InsertPicture(QTextCursor& cursor, const Picture& picture, double widthMm, double heightMm) {
        // The same millimetres give different numbers per target: 170 mm is about 8031 units at
        // the PDF's 1200 per inch and about 643 at the 96 per inch of the ODF writer.
        const QSizeF size(widthMm * unitsPerMm_, heightMm * unitsPerMm_);
        if (figures_ == DossierFigures::Vector) {
            // The picture goes in as one placeholder character whose format holds the drawing and
            // its size. The handler draws it when the page is painted, so the lines stay vectors
            // in the PDF.
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), handler_->Format(picture, size));
            return;
        }
        // An image of about 200 dots per inch: sharp on paper, small in the file.
        const int pw = std::max(1, static_cast<int>(std::lround(widthMm / 25.4 * 200)));
        const int ph = std::max(1, static_cast<int>(std::lround(heightMm / 25.4 * 200)));
        QImage image(pw, ph, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is stored as a resource, so that
            // drawing is complete and nothing still holds the image open.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            ReplayPictureFitted(painter, QSize(pw, ph), picture, metrics_);
        }
        // The counter keeps the names apart. Two images under one name would share one resource,
        // and the later picture would appear in both places.
        const QUrl name(QStringLiteral("hinh%1.png").arg(++imageCount_));
        doc_.addResource(QTextDocument::ImageResource, name, image);
        QTextImageFormat f;
        f.setName(name.toString());
        f.setWidth(size.width());
        f.setHeight(size.height());
        cursor.insertImage(f);
    }

    // --- cover, signatures, contents ---

    QString TitleText(const std::string& text) const { return text.empty() ? QStringLiteral("…") : Q(text); }

    // The user's date text is taken as it was typed; the day given with the input steps in only
    // when it is empty. The PDF's title band applies the same rule, so the cover and the band
    // agree.
    QString Date() const { return Q(p_->title.date.empty() ? in_->today : p_->title.date); }

    // Missing title fields print as an ellipsis to show where something is to be filled in, except
    // the firm, whose line stays empty. For several footings the joined names replace the single
    // footing's mark.
    void Cover() {
        const TitleInfo& t = p_->title;
        Paragraph(Q(t.firm), 13, true, Align::Center);
        Paragraph(QString(), kBodyPoints, false, Align::Center, 150);
        Paragraph(documentTitle_, 20, true, Align::Center, 10);
        Paragraph(QStringLiteral("Móng: ") + (coverMark_.isEmpty() ? TitleText(t.footingMark) : coverMark_), 14, true,
                  Align::Center, 14);
        Paragraph(QStringLiteral("Công trình: ") + TitleText(t.project), 13, false, Align::Center, 40);
        Paragraph(QStringLiteral("Hạng mục: ") + TitleText(t.item), 13, false, Align::Center, 4);
        Paragraph(QStringLiteral("Địa điểm: ") + TitleText(t.place), 13, false, Align::Center, 4);
        Paragraph(QStringLiteral("Chủ đầu tư: ") + TitleText(t.investor), 13, false, Align::Center, 4);
        Paragraph(QStringLiteral("Ngày: ") + Date() + QStringLiteral("   ·   Lần sửa đổi: ") + TitleText(t.revision),
                  12, false, Align::Center, 120);
    }

    // Starts a new page. The names are held by pointer into the title, which lives as long as the
    // problem, and an empty name gives an empty cell to be filled in by hand.
    void Signatures() {
        const TitleInfo& t = p_->title;
        Paragraph(QStringLiteral("CÁC CHỨC DANH KÝ TÊN"), 14, true, Align::Center, 0, true);
        const std::pair<const char*, const std::string*> people[] = {
            {"Thiết kế", &t.designer},
            {"Kiểm tra", &t.checker},
            {"Chủ trì thiết kế", &t.chiefDesigner},
            {"Chủ nhiệm dự án", &t.projectManager},
            {"Phê duyệt", &t.approver},
        };
        std::vector<QStringList> rows;
        for (const auto& [role, name] : people) {
            // Blank lines leave room for the signature.
            rows.push_back({QString::fromUtf8(role), Q(*name), QString(3, QChar::LineSeparator)});
        }
        Table({QStringLiteral("Chức danh"), QStringLiteral("Họ và tên"), QStringLiteral("Chữ ký")}, rows, {30, 40, 30},
              {Align::Left, Align::Left, Align::Left});
        Paragraph(Q(t.firm), kBodyPoints, false, Align::Right, 12);
        Paragraph(Date(), kBodyPoints, false, Align::Right, 2);
    }

    // Writes the title of the contents and remembers the spot behind it. The table cannot be
    // written yet, as neither the headings nor their number are known at this point.
    void ContentsPlace() {
        Paragraph(QStringLiteral("MỤC LỤC"), 14, true, Align::Center, 0, true);
        contentsPosition_ = c_.position();
    }

    // The contents, with a page column to be filled once the layout is known.
    void FillContents() {
        QTextCursor at(&doc_);
        // Goes back to the remembered spot with a cursor of its own, so that the builder's writing
        // cursor is not moved.
        at.setPosition(contentsPosition_);
        QTextTableFormat t;
        t.setBorder(0);
        t.setCellPadding(Pt(2));
        t.setCellSpacing(0);
        t.setWidth(Share(100));
        t.setColumnWidthConstraints(
            {Share(88), Share(12)});
        t.setTopMargin(Pt(8));
        QTextTable* table = at.insertTable(static_cast<int>(headings_.size()), 2, t);
        for (std::size_t i = 0; i < headings_.size(); ++i) {
            const int row = static_cast<int>(i);
            QTextCursor left = table->cellAt(row, 0).firstCursorPosition();
            QTextBlockFormat b;
            // Level 1 stands at the margin, and each further level moves in by one indent, 14
            // points as Setup defines it. Only level-1 lines are bold.
            b.setIndent(headings_[i].level - 1);
            left.setBlockFormat(b);
            left.insertText(headings_[i].text, Chars(kBodyPoints, headings_[i].level == 1));
            // The right-hand cell gets its alignment but no text. NumberContents writes the number
            // there for the PDF; in the ODT copy it stays blank.
            QTextCursor right = table->cellAt(row, 1).firstCursorPosition();
            QTextBlockFormat rb;
            rb.setAlignment(Qt::AlignRight);
            right.setBlockFormat(rb);
        }
        contents_ = table;
    }

public:
    // Null until FillContents has run. The table belongs to the document, as do those in the list
    // below, so the pointers are good only while the document lives.
    QTextTable* contents_ = nullptr;
    // Tables that should not run over a page when they fit on one.
    std::vector<QTextTable*> keepTogether_;

private:
    // --- I. General ---

    // `oneFooting`: with the column and its loads, which several footings
    // give each their own.
    void General(bool oneFooting = true) {
        // Input values go into the tables as the text the problem holds, without passing through
        // Number, so the reader sees them with the digits they were entered with.
        Part(QStringLiteral("THÔNG TIN CHUNG"));
        const UnitSystem& u = p_->units;
        Section(QStringLiteral("Đơn vị sử dụng"));
        Table({QStringLiteral("Đại lượng"), QStringLiteral("Đơn vị")},
              {{QStringLiteral("Chiều dài"), Q(u.lengthLabel())},
               {QStringLiteral("Lực"), Q(u.forceLabel())},
               {QStringLiteral("Ứng suất, áp lực, cường độ"), S()},
               {QStringLiteral("Mô men"), F() + QStringLiteral(".") + L()},
               {QStringLiteral("Trọng lượng thể tích"), F() + QStringLiteral("/") + L() + QStringLiteral("³")}},
              {60, 40}, {Align::Left, Align::Left});

        const ProblemOptions& o = p_->options;
        Section(QStringLiteral("Kiểu bài toán và phương pháp tính"));
        const bool design = o.problemKind == ProblemKind::Design;
        const char* rtc[] = {"Lý thuyết cân bằng giới hạn", "Giá trị đưa vào bởi người sử dụng"};
        const char* pu[] = {"Phương pháp Terzaghi", "Giá trị đưa vào bởi người sử dụng", "Không tính toán"};
        const char* lun[] = {"Phương pháp cộng lún các lớp phân tố", "Không tính toán"};
        // Translates an option's code into its label by position, so the order of each list has to
        // match the codes. A code outside the list gives an empty cell rather than a read past the
        // end.
        auto pick = [](const auto& names, int code) {
            const int n = static_cast<int>(std::size(names));
            return code >= 0 && code < n ? QString::fromUtf8(names[code]) : QString();
        };
        Table({QStringLiteral("Mục"), QStringLiteral("Lựa chọn")},
              {{QStringLiteral("Kiểu bài toán"),
                design ? QStringLiteral("Bài toán thiết kế") : QStringLiteral("Bài toán kiểm tra")},
               {QStringLiteral("Hình dạng móng và cột"),
                o.footingShape == FootingShape::RectangularColumn ? QStringLiteral("Móng và cột hình chữ nhật (vuông)")
                                                                  : QStringLiteral("Móng chữ nhật có cột hình tròn")},
               {QStringLiteral("Kết cấu móng"), o.constructionForm == ConstructionForm::None
                                                    ? QStringLiteral("Chưa chọn")
                                                    : QStringLiteral("Móng bê tông cốt thép dạng toàn khối")},
               {QStringLiteral("Áp lực tính toán qui ước Rtc"), pick(rtc, CodeOf(o.rtcMethod))},
               {QStringLiteral("Sức chịu tải của nền Pu"), pick(pu, CodeOf(o.puMethod))},
               {QStringLiteral("Độ lún"), pick(lun, CodeOf(o.settlementMethod))},
               {QStringLiteral("Tính toán từng bước"), o.stepMode ? QStringLiteral("Có") : QStringLiteral("Không")}},
              {45, 55}, {Align::Left, Align::Left});

        Section(QStringLiteral("Vật liệu"));
        const CalcParameters& c = p_->params;
        ValueTable({{QStringLiteral("Cường độ chịu nén của bê tông Rn"), Q(c.Rn), S()},
                    {QStringLiteral("Cường độ chịu kéo của bê tông Rk"), Q(c.Rk), S()},
                    {QStringLiteral("Cường độ chịu kéo, nén của cốt thép Ra"), Q(c.Ra), S()}});

        if (oneFooting) {
            Section(QStringLiteral("Cột"));
            if (o.footingShape == FootingShape::RectangularColumn) {
                ValueTable({{QStringLiteral("Kích thước cột theo phương ngang BXC"), Q(p_->column.BXC), L()},
                            {QStringLiteral("Kích thước cột theo phương dọc AYC"), Q(p_->column.AYC), L()}});
            } else {
                ValueTable({{QStringLiteral("Đường kính cột DZC"), Q(p_->column.DZC), L()}});
            }
        }

        Section(QStringLiteral("Móng"));
        const FootingGeometry& g = p_->footing;
        std::vector<QStringList> rows;
        // A design run determines the footing's size itself, so only the side ratio and the depth
        // are given data here. A checking run lists the dimensions that were entered.
        if (design) {
            rows.push_back({QStringLiteral("Hệ số tỷ lệ AYM/BXM"), Q(g.aspectRatio), QString()});
        } else {
            rows.push_back({QStringLiteral("Kích thước đáy móng theo phương ngang BXM"), Q(g.BXM), L()});
            rows.push_back({QStringLiteral("Kích thước đáy móng theo phương dọc AYM"), Q(g.AYM), L()});
            rows.push_back({QStringLiteral("Chiều cao móng HZM"), Q(g.HZM), L()});
        }
        rows.push_back({QStringLiteral("Chiều sâu đặt móng H"), Q(g.depth), L()});
        ValueTable(rows);
        // The two kinds of problem describe eccentricity differently: a check has offsets in both
        // directions, a design has only the side towards which the column stands.
        if (!design && g.eccentricCheck) {
            Paragraph(QStringLiteral("Cột đặt lệch tâm: phương BX ") + Q(g.offsetX) + QStringLiteral(" ") + L() +
                      QStringLiteral(", phương AY ") + Q(g.offsetY) + QStringLiteral(" ") + L() + QStringLiteral("."));
        }
        if (design && g.eccentricDesign) {
            const char* sides[] = {"Lệch ngang (BX) bên trái", "Lệch ngang (BX) bên phải", "Lệch dọc (AY) phía trên",
                                   "Lệch dọc (AY) phía dưới"};
            const int side = static_cast<int>(g.offsetSide);
            Paragraph(QStringLiteral("Cột đặt lệch tâm: ") +
                      (side >= 0 && side < 4 ? QString::fromUtf8(sides[side]) : QStringLiteral("chưa chọn phía")) +
                      QStringLiteral("."));
        }

        const QString M = F() + QStringLiteral(".") + L();
        if (oneFooting) {
            Section(QStringLiteral("Tải trọng tại chân cột (tải trọng tính toán)"));
            ValueTable({{QStringLiteral("Lực dọc Nz"), Q(p_->loads.Nz), F()},
                    {QStringLiteral("Lực cắt Qx"), Q(p_->loads.Qx), F()},
                    {QStringLiteral("Lực cắt Qy"), Q(p_->loads.Qy), F()},
                    {QStringLiteral("Mô men Mx"), Q(p_->loads.Mx), M},
                    {QStringLiteral("Mô men My"), Q(p_->loads.My), M}});
        }

        Section(QStringLiteral("Nền đất"));
        std::vector<QStringList> layers;
        int n = 0;
        // A layer is one line of text with TAB between its fields. Split keeps empty pieces, so a
        // blank field does not pull the later ones into the wrong column. Missing fields at the
        // end are filled with blanks and those after the fifth are ignored; the first column is
        // the running number.
        for (const std::string& layer : p_->soilLayers) {
            QStringList row{QString::number(++n)};
            const std::vector<std::string> texts = Split(layer, '\t');
            for (int i = 0; i < 5; ++i) {
                row << (i < static_cast<int>(texts.size()) ? Q(texts[i]) : QString());
            }
            layers.push_back(row);
        }
        Table({QStringLiteral("Lớp"), QStringLiteral("Bề dày h (") + L() + QStringLiteral(")"),
               QStringLiteral("γ (") + F() + QStringLiteral("/") + L() + QStringLiteral("³)"), QStringLiteral("φ (độ)"),
               QStringLiteral("c (") + S() + QStringLiteral(")"), QStringLiteral("E0 (") + S() + QStringLiteral(")")},
              layers, {8, 18, 18, 14, 20, 22},
              {Align::Center, Align::Right, Align::Right, Align::Right, Align::Right, Align::Right});

        Section(QStringLiteral("Các tham số tính toán"));
        std::vector<QStringList> params = {
            {QStringLiteral("Hệ số an toàn Fs"), Q(c.safetyFactor), QString()},
            {QStringLiteral("Trọng lượng riêng trung bình của móng và đất đắp γtb"), Q(c.meanUnitWeight),
             F() + QStringLiteral("/") + L() + QStringLiteral("³")},
            {QStringLiteral("Bề dày một lớp đất phân tố"), Q(c.sliceThickness), L()},
            {QStringLiteral("Độ lún cho phép [S]"), Q(c.allowableSettlement), QStringLiteral("cm")}};
        // Values supplied by the user are listed only if the chosen method really takes them;
        // otherwise the report would show a number that had no part in the result.
        if (o.rtcMethod == RtcMethod::UserValue) {
            params.push_back({QStringLiteral("Áp lực tính toán qui ước Rtc (người dùng)"), Q(c.userRtc), S()});
        }
        if (o.puMethod == PuMethod::UserValue) {
            params.push_back({QStringLiteral("Khả năng chịu lực của nền Pu/Fs (người dùng)"), Q(c.userPu), S()});
        }
        ValueTable(params);
    }

    // --- II. Calculation ---

    // One check: its name, the formula, the values, the result and limit,
    // the verdict. In the PDF it stands in a frameless cell, which the
    // paging keeps on one page.
    void Check(const RecordCheck& c) {
        QTextTable* frame = nullptr;
        // The flag is saved before the frame is made, then set for the frame's cell, whose empty
        // block the first paragraph should reuse. Cursor and flag are put back at the end so that
        // the next content lands behind the frame.
        const bool wasFirst = firstBlock_;
        if (figures_ == DossierFigures::Vector) {
            frame = KeptFrame({100}, 5);
            c_ = frame->cellAt(0, 0).firstCursorPosition();
            firstBlock_ = true;
        }
        // The letter stops at z from the 26th check on, rather than running into characters that
        // are no letters.
        const QChar letter(QLatin1Char(static_cast<char>('a' + std::min(checkLetter_++, 25))));
        Paragraph(QString(letter) + QStringLiteral(") ") + Q(c.name), kBodyPoints, true, Align::Left, 6);
        Paragraph(QStringLiteral("Công thức: ") + Q(c.formula), kBodyPoints, false, Align::Left, 0, false, true);
        // A check without recorded values gets no "Trong đó" line instead of an empty one.
        if (!c.values.empty()) {
            QStringList parts;
            for (const RecordValue& v : c.values) {
                parts << Q(v.name) + QStringLiteral(" = ") + WithUnit(v);
            }
            Paragraph(QStringLiteral("Trong đó: ") + parts.join(QStringLiteral("; ")) + QStringLiteral("."));
        }
        Paragraph(QStringLiteral("Kết quả: ") + Q(c.result.name) + QStringLiteral(" = ") + WithUnit(c.result) +
                  QStringLiteral("; giới hạn: ") + Q(c.limit.name) + QStringLiteral(" = ") + WithUnit(c.limit) +
                  QStringLiteral("."));
        const QString relation = c.holds ? Q(c.comparison == "<" ? "<" : "≤") : QStringLiteral("≥");
        // The sign for a failed check is the exact opposite of its condition: one that demands "<"
        // fails with "≥", one that demands "≤" fails with ">". This way a result equal to its
        // limit is printed truthfully in both cases.
        const QString strictFail = c.comparison == "<" ? QStringLiteral("≥") : QStringLiteral(">");
        Paragraph(Q(c.result.name) + QStringLiteral(" = ") + Number(c.result) + QStringLiteral(" ") +
                      (c.holds ? relation : strictFail) + QStringLiteral(" ") + Q(c.limit.name) +
                      QStringLiteral(" = ") + Number(c.limit) + QStringLiteral("  →  ") + Verdict(c.holds) +
                      QStringLiteral(" (tỷ số giới hạn/kết quả ") + Ratio(c.ratio) + QStringLiteral(")"),
                  kBodyPoints, true);
        if (frame) {
            firstBlock_ = wasFirst;
            c_ = QTextCursor(&doc_);
            c_.movePosition(QTextCursor::End);
        }
    }

    // The ids set the order in print. A check that the run never reached is passed over silently,
    // so a caller can list the whole group without asking first what was calculated.
    void Checks(std::initializer_list<std::string_view> ids) {
        for (std::string_view id : ids) {
            if (const RecordCheck* c = LastCheck(*r_, id)) {
                Check(*c);
            }
        }
    }

    QStringList ColumnHeaders(const RecordTable& t) const {
        QStringList out;
        for (const RecordValue& col : t.columns) {
            out << (col.unit.empty() ? Q(col.name) : Q(col.name) + QStringLiteral(" (") + Q(col.unit) + QStringLiteral(")"));
        }
        return out;
    }

    // A recorded table as it stands, each column with its report's decimals.
    void RecordedTable(const RecordTable& t, const std::vector<int>& fallback) {
        std::vector<QStringList> rows;
        for (const auto& row : t.rows) {
            QStringList texts;
            // The decimals are settled in three steps: the column's own, then the caller's
            // fallback for that position, then -1, which makes Number print up to four decimals
            // without trailing zeros.
            for (std::size_t i = 0; i < row.size(); ++i) {
                int d = i < t.columns.size() ? t.columns[i].decimals : -1;
                if (d < 0 && i < fallback.size()) {
                    d = fallback[i];
                }
                texts << Number(row[i], d);
            }
            rows.push_back(texts);
        }
        const std::size_t n = t.columns.size();
        // Columns share the width evenly: five columns get 20 percent each. The lower bound of 1
        // avoids a division by zero for a table without columns, which Table then declines to
        // draw.
        std::vector<double> widths(n, 100.0 / std::max<std::size_t>(1, n));
        std::vector<Align> align(n, Align::Right);
        Table(ColumnHeaders(t), rows, widths, align);
    }

    // Lists the trial sizes on the way to the final one, with the reason for each step. A run that
    // recorded no passes gets neither heading nor table.
    void Passes() {
        if (r_->passes.empty()) {
            return;
        }
        Section(QStringLiteral("Các bước xác định kích thước móng"));
        std::vector<QStringList> rows;
        int n = 0;
        for (const RecordPass& pass : r_->passes) {
            rows.push_back({QString::number(++n), Q(pass.step) + QStringLiteral(": ") + Q(pass.reason),
                            Number(pass.BXM, 2), Number(pass.AYM, 2), Number(pass.HZM, 2)});
        }
        Table({QStringLiteral("STT"), QStringLiteral("Bước tính và lý do"), QStringLiteral("BXM (") + L() + ")",
               QStringLiteral("AYM (") + L() + ")", QStringLiteral("HZM (") + L() + ")"},
              rows, {7, 57, 12, 12, 12}, {Align::Center, Align::Left, Align::Right, Align::Right, Align::Right});
    }

    void Bearing() {
        Section(QStringLiteral("Kiểm tra ứng suất đáy móng theo sức chịu tải của nền"));
        Checks({"rtc.mean", "rtc.corner", "pu.mean", "pu.corner"});
    }

    // Shows the check, the diagram if one was supplied, and the two tables. Side by side needs
    // both tables and the PDF's nested layout; if one table is missing, the other is written alone
    // through the second branch.
    void Settlement() {
        Section(QStringLiteral("Tính lún"));
        Checks({"settlement"});
        const RecordTable* points = LastTable(*r_, "settlement.points");
        const RecordTable* layers = LastTable(*r_, "settlement.layers");
        if (in_->stressDiagram) {
            Figure(*in_->stressDiagram, kBodyWidthMm, 115);
            Paragraph(QStringLiteral("Biểu đồ ứng suất bản thân và ứng suất gây lún dưới đáy móng"), kTablePoints, false,
                      Align::Center, 0, false, true);
        }
        if (points && layers && figures_ == DossierFigures::Vector) {
            // The fallback decimals follow the columns: the point or layer number without
            // decimals, then three for the others, with five for the last column of the layers.
            // The layers have one column more and therefore get 57 percent of the width against
            // 43.
            TablesSideBySide(*points, {0, 3, 3, 3}, *layers, {0, 3, 3, 3, 5}, 43);
        } else {
            // The ODF writer drops a table inside a table: one after the other.
            for (const auto& [table, decimals] : {std::pair{points, std::vector<int>{0, 3, 3, 3}},
                                                  std::pair{layers, std::vector<int>{0, 3, 3, 3, 5}}}) {
                if (table) {
                    Paragraph(Q(table->name) + QStringLiteral(":"), kBodyPoints, false, Align::Left, 6);
                    RecordedTable(*table, decimals);
                }
            }
        }
    }

    // A frameless row of cells (their shares of the width) that the paging
    // keeps on one page, `spaceAbove` points below what comes before.
    QTextTable* KeptFrame(const std::vector<double>& shares, double spaceAbove) {
        // The frame is an ordinary table without borders. Being on the list is what protects it:
        // KeepTogether moves it to a new page if it would be split. Both callers use it for vector
        // figures only, so the list stays empty for the ODT copy.
        QTextTableFormat t;
        t.setBorder(0);
        t.setCellPadding(0);
        t.setCellSpacing(0);
        t.setTopMargin(Pt(spaceAbove));
        t.setWidth(Share(100));
        QList<QTextLength> widths;
        for (double share : shares) {
            widths << Share(share);
        }
        t.setColumnWidthConstraints(widths);
        Block(QTextBlockFormat(), Chars(kBodyPoints));
        QTextTable* frame = c_.insertTable(1, static_cast<int>(shares.size()), t);
        keepTogether_.push_back(frame);
        return frame;
    }

    // Two recorded tables beside each other, each under its name; the left
    // one `leftPercent` of the width.
    void TablesSideBySide(const RecordTable& left, const std::vector<int>& leftDecimals, const RecordTable& right,
                          const std::vector<int>& rightDecimals, double leftPercent) {
        QTextTable* frame = KeptFrame({leftPercent, 100 - leftPercent}, 6);
        const bool wasFirst = firstBlock_;
        // Holds references to the caller's tables and decimals, which is sound because the array
        // does not outlive this call.
        const struct {
            int column;
            const RecordTable& table;
            const std::vector<int>& decimals;
        } sides[] = {{0, left, leftDecimals}, {1, right, rightDecimals}};
        for (const auto& side : sides) {
            // The builder writes at its cursor: it goes into the cell.
            c_ = frame->cellAt(0, side.column).firstCursorPosition();
            // Four points on each inner side keep the tables eight points apart, while the outer
            // edges stay flush with the text.
            QTextTableCellFormat gap;
            gap.setLeftPadding(Pt(side.column == 0 ? 0 : 4));
            gap.setRightPadding(Pt(side.column == 0 ? 4 : 0));
            frame->cellAt(0, side.column).setFormat(gap);
            // Needed again for the second cell, because writing the first has cleared the flag.
            firstBlock_ = true;
            Paragraph(Q(side.table.name) + QStringLiteral(":"));
            RecordedTable(side.table, side.decimals);
        }
        firstBlock_ = wasFirst;
        c_ = QTextCursor(&doc_);
        c_.movePosition(QTextCursor::End);
    }

    // The edge pressures come first since the shear and punching checks below work with them,
    // followed by the checks in one fixed order. What was not recorded is left out.
    void Height() {
        Section(QStringLiteral("Chiều cao móng: lực cắt và chọc thủng"));
        if (const RecordTable* edges = LastTable(*r_, "footing.edgePressures")) {
            Paragraph(Q(edges->name) + QStringLiteral(":"), kBodyPoints, false, Align::Left, 4);
            RecordedTable(*edges, {2, 2, 2, 2});
        }
        Checks({"shear.x", "compression.x", "shear.y", "compression.y", "punching"});
    }

    void Reinforcement() {
        // The steel is recorded as a table and not as a check, so its presence is tested here. It
        // has no place in the ordering that Calculation does by check index.
        const RecordTable* t = LastTable(*r_, "reinforcement");
        if (!t) {
            return;
        }
        Section(QStringLiteral("Cốt thép"));
        Paragraph(Q(t->name) + QStringLiteral(":"));
        std::vector<QStringList> rows;
        const char* names[] = {"Phương ngang (thép theo BXM)", "Phương dọc (thép theo AYM)"};
        // The first row is the steel along BXM, the second that along AYM; the names are attached
        // by position. Further rows would have no name and are not printed.
        for (std::size_t i = 0; i < t->rows.size() && i < 2; ++i) {
            QStringList row{QString::fromUtf8(names[i])};
            for (std::size_t j = 0; j < t->rows[i].size(); ++j) {
                const int d = j < t->columns.size() && t->columns[j].decimals >= 0 ? t->columns[j].decimals : 2;
                row << Number(t->rows[i][j], d);
            }
            rows.push_back(row);
        }
        QStringList header{QStringLiteral("Phương")};
        header << ColumnHeaders(*t);
        Table(header, rows, {28, 18, 18, 14, 22}, {Align::Left, Align::Right, Align::Right, Align::Right, Align::Right});
        ChosenBars(*t);
    }

    // The bars chosen for the sheet against the areas required.
    void ChosenBars(const RecordTable& t) {
        // The comparison needs a bar choice that was really made and a required area for both
        // directions; without either the paragraph is dropped. The last value of each row is read
        // as the required area, so rows and columns must not be empty.
        if (!in_->bars || !in_->bars->params.configChosen || t.rows.size() < 2) {
            return;
        }
        const DrawingParameters& b = in_->bars->params;
        Paragraph(QStringLiteral("Cốt thép chọn (diện tích bố trí so với diện tích yêu cầu):"), kBodyPoints, false,
                  Align::Left, 6);
        const struct {
            const char* name;
            int count, diameter;
            std::string spacing;
            double required;
        } dirs[] = {{"Phương ngang (theo BXM)", b.countBXM, b.diameterBXM, b.spacingTextBXM, t.rows[0].back()},
                    {"Phương dọc (theo AYM)", b.countAYM, b.diameterAYM, b.spacingTextAYM, t.rows[1].back()}};
        std::vector<QStringList> rows;
        for (const auto& d : dirs) {
            // The area of the bars, π·d²/4 for a diameter in mm, is divided by a further 100 to
            // turn mm² into cm², hence 400. Ten bars of 12 mm give 10 * π * 144 / 400, about 11.31
            // cm². The verdict compares the unrounded values, not the printed ones.
            const double provided = d.count * std::numbers::pi * d.diameter * d.diameter / 400.0;
            const int decimals = t.columns.back().decimals >= 0 ? t.columns.back().decimals : 2;
            rows.push_back({QString::fromUtf8(d.name),
                            QString::number(d.count) + QStringLiteral("Ø") + QString::number(d.diameter) +
                                (d.spacing.empty() ? QString() : QStringLiteral(" a") + Q(d.spacing)),
                            Number(provided, 2), Number(d.required, decimals), Verdict(provided >= d.required)});
        }
        Table({QStringLiteral("Phương"), QStringLiteral("Thép chọn"), QStringLiteral("As bố trí (cm²)"),
               QStringLiteral("As yêu cầu (cm²)"), QStringLiteral("Kết luận")},
              rows, {30, 22, 17, 17, 14}, {Align::Left, Align::Left, Align::Right, Align::Right, Align::Center});
    }

    void Overturning() {
        // Asked before the heading is written, so that a run without this check does not leave an
        // empty section in the contents.
        if (!LastCheck(*r_, "overturning.x") && !LastCheck(*r_, "overturning.y")) {
            return;
        }
        Section(QStringLiteral("Ổn định chống lật"));
        Checks({"overturning.x", "overturning.y"});
    }

    // Placed at the end of the calculation, where the note at the top of the part sends the
    // reader. It names the step and the reason, and says that the figures above are only what was
    // reached.
    void Stop() {
        if (!r_->stop) {
            return;
        }
        Section(QStringLiteral("Quá trình tính toán dừng"));
        Paragraph(QStringLiteral("Quá trình tính toán dừng ở bước: ") + Q(r_->stop->step) + QStringLiteral("."),
                  kBodyPoints, true);
        Paragraph(QStringLiteral("Lý do: ") + Q(r_->stop->notice));
        Paragraph(QStringLiteral("Các kết quả trên là những gì đã tính được trước khi dừng; các bước sau không được "
                                 "thực hiện."));
    }

    void Calculation() {
        Part(QStringLiteral("TÍNH TOÁN"));
        // A stopped run is announced before any number, so that nobody takes the partial results
        // that follow for a complete calculation.
        if (r_->stop) {
            Paragraph(QStringLiteral("Lưu ý: quá trình tính toán đã dừng ở bước \"") + Q(r_->stop->step) +
                          QStringLiteral("\" (xem mục cuối của phần này)."),
                      kBodyPoints, true);
        }
        Passes();
        // The groups of checks in the order the run made them.
        struct Group {
            std::size_t first;
            void (Builder::*write)();
        };
        std::vector<Group> groups = {
            {FirstIndex(*r_, {"rtc.mean", "rtc.corner", "pu.mean", "pu.corner"}), &Builder::Bearing},
            {FirstIndex(*r_, {"settlement"}), &Builder::Settlement},
            {FirstIndex(*r_, {"shear.x", "compression.x", "shear.y", "compression.y", "punching"}), &Builder::Height},
        };
        // Follows the order of the run: if the settlement was first checked at index 2 and the
        // bearing at 4, settlement is printed first. Groups that did not run carry the number of
        // checks as index and so gather at the end.
        std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.first < b.first; });
        for (const Group& g : groups) {
            // Drops the groups that never ran, which would otherwise print a heading with nothing
            // below it.
            if (g.first < r_->checks.size()) {
                (this->*g.write)();
            }
        }
        Reinforcement();
        Overturning();
        Stop();
        if (r_->checks.empty() && !r_->stop) {
            Paragraph(QStringLiteral("Chưa có kết quả tính toán."));
        }
    }

    // --- The current codes ---

    static const char* MarkText(SourceMark m) {
        // The texts begin with a blank so that they can be appended to a name directly. A
        // confirmed source needs no remark; whatever is not named as confirmed or as resting on
        // one source falls through to "unconfirmed", the cautious reading.
        switch (m) {
            case SourceMark::Confirmed: return "";
            case SourceMark::OneSource: return " [một nguồn]";
            case SourceMark::Unconfirmed: break;
        }
        return " [chưa xác nhận]";
    }

    // The classic check a current one stands beside: its result against
    // its limit and verdict, or the classic table's steel area.
    QString ClassicText(const std::string& id) const {
        // There are three outcomes: no counterpart prints a dash, a counterpart that is a table
        // value prints name and value without a verdict, and a real check prints result, limit and
        // verdict.
        const std::optional<ClassicSide> side = ClassicSideOf(id, *r_);
        if (!side) {
            return QStringLiteral("—");
        }
        if (!side->check) {
            return Q(side->result.name) + QStringLiteral(" = ") + WithUnit(side->result);
        }
        const RecordCheck& c = *side->check;
        return WithUnit(c.result) + QStringLiteral(" / ") + WithUnit(c.limit) + QStringLiteral(": ") +
               Verdict(c.holds);
    }

    void CurrentCodes() {
        // Without a current-code run the whole part is left out, and the numbering of the later
        // parts closes up by itself, because numbers are given only when a part is written.
        const CurrentCodeRun* run = in_->currentCode;
        if (!run) {
            return;
        }
        Part(QStringLiteral("ĐỐI CHIẾU TIÊU CHUẨN HIỆN HÀNH"));
        Paragraph(QStringLiteral("Cùng móng và tải trọng, kiểm tra theo TCVN 9362:2012 (nền, tải trọng tiêu chuẩn "
                                 "N/n) và TCVN 5574:2018 (bê tông, tải trọng tính toán), bên cạnh phương pháp đã "
                                 "tính ở phần trên. Đơn vị: kN, m, kPa."));
        Section(QStringLiteral("Số liệu dùng cho tiêu chuẩn hiện hành"));
        const CurrentCodeInputs& c = run->inputs;
        // Builds the remark behind a value from two independent facts: whether the user left it at
        // its default, and how well its source is confirmed. The keys must be spelled as in the
        // run's list of defaults; a key that is not found there just reads as not defaulted.
        auto defaulted = [run](const char* key) {
            return (std::find(run->defaulted.begin(), run->defaulted.end(), key) != run->defaulted.end()
                        ? QStringLiteral(" (mặc định)")
                        : QString()) +
                   QString::fromUtf8(MarkText(InputMark(*run, key)));
        };
        std::vector<QStringList> inputs = {
            {QStringLiteral("Cấp độ bền bê tông"), QString::fromLatin1(ConcreteClassName(c.concrete)) + defaulted("concreteClass")},
            {QStringLiteral("Nhóm cốt thép"), QString::fromLatin1(SteelGradeName(c.steel)) + defaulted("steelGrade")},
            {QStringLiteral("Hệ số γb1"), Number(c.gammaB1, -1) + defaulted("gammaB1")},
            {QStringLiteral("Hệ số m1"), Number(c.m1, -1) + defaulted("m1")},
            {QStringLiteral("Hệ số m2"), Number(c.m2, -1) + defaulted("m2")},
            {QStringLiteral("Hệ số ktc"), Number(c.ktc, -1) + defaulted("ktc")},
            {QStringLiteral("Hệ số tải trọng trung bình n"), Number(c.loadFactor, -1) + defaulted("n")},
            {QStringLiteral("Khoảng cách a đến trọng tâm cốt thép (m)"), Number(c.barCentroidM, -1) + defaulted("barCentroid")},
            {QStringLiteral("Độ lún giới hạn S_gh (cm)"),
             Number(run->allowableSettlementCm, -1) + defaulted("allowableSettlement")},
            {QStringLiteral("Mực nước ngầm (m)"),
             (c.groundwaterDepthM ? Number(*c.groundwaterDepthM, -1) : QStringLiteral("không có")) +
                 defaulted("groundwaterDepth")},
            {QStringLiteral("Giới hạn áp lực tại góc"),
             QString::fromLatin1(CornerLimitText(c.cornerLimit)) + defaulted("cornerLimit")},
            {QStringLiteral("Chọc thủng có mô men (cách hiểu)"),
             QString::fromLatin1(PunchingMomentsText(c.punchingMoments)) + defaulted("punchingMoments")},
            {QStringLiteral("Hàm lượng thép tối thiểu"),
             QString::fromLatin1(MinSteelRatioText(c.minSteelRatio)) + defaulted("minSteelRatio")},
        };
        Table({QStringLiteral("Đại lượng"), QStringLiteral("Giá trị")}, inputs, {60, 40}, {Align::Left, Align::Left});

        Section(QStringLiteral("Các kiểm tra, phương pháp đã tính và tiêu chuẩn hiện hành"));
        std::vector<QStringList> rows;
        int n = 0;
        // One row per check, old method and current code next to each other. The mark behind the
        // name concerns the rule, the one behind the clause its number, as the two can be
        // confirmed to a different degree.
        for (const CurrentCodeCheck& k : run->checks) {
            const RecordCheck& r = k.check;
            rows.push_back({QString::number(++n), Q(r.name) + QString::fromUtf8(MarkText(k.mark)),
                            Q(k.clause) + QString::fromUtf8(MarkText(k.clauseMark)), ClassicText(k.classicId),
                            WithUnit(r.result) + QStringLiteral(" / ") + WithUnit(r.limit),
                            std::isfinite(k.utilization) ? Number(k.utilization, 2) : QStringLiteral("—"),
                            Verdict(r.holds)});
        }
        if (!rows.empty()) {
            Table({QStringLiteral("STT"), QStringLiteral("Kiểm tra"), QStringLiteral("Điều khoản"),
                   QStringLiteral("Phương pháp đã tính"), QStringLiteral("Tiêu chuẩn hiện hành"),
                   QStringLiteral("Mức sử dụng"), QStringLiteral("Kết luận")},
                  rows, {6, 24, 13, 20, 20, 8, 9},
                  {Align::Center, Align::Left, Align::Left, Align::Right, Align::Right, Align::Right, Align::Center});
        }
        QStringList differences;
        for (const CurrentCodeCheck& k : run->checks) {
            QString marks;
            for (const MarkedItem& m : k.marks) {
                // The first mark opens the remark with its lead-in and the later ones follow after
                // semicolons. The assembled text is printed only with a described difference, so a
                // check without one shows no marks here.
                marks += (marks.isEmpty() ? QStringLiteral(". Mức xác nhận: ") : QStringLiteral("; ")) + Q(m.what) +
                         QString::fromUtf8(MarkText(m.mark));
            }
            if (!k.difference.empty()) {
                differences << Q(k.check.name) + QStringLiteral(": ") + Q(k.difference) +
                                   (k.reading.empty() ? QString() : QStringLiteral(" (") + Q(k.reading) + ")") + marks;
            }
        }
        // The lines are collected before the heading is written, so the section appears only if
        // there is a difference to report.
        if (!differences.isEmpty()) {
            Section(QStringLiteral("Khác biệt so với phương pháp đã tính"));
            for (const QString& d : differences) {
                Paragraph(QStringLiteral("– ") + d, kBodyPoints, false, Align::Left, 2);
            }
        }
        if (!run->notes.empty()) {
            Section(QStringLiteral("Ghi chú"));
            for (const std::string& note : run->notes) {
                Paragraph(QStringLiteral("– ") + Q(note), kBodyPoints, false, Align::Left, 2);
            }
        }
        Paragraph(QStringLiteral("[một nguồn]: quy tắc hoặc số điều khoản chỉ có một nguồn; [chưa xác nhận]: các "
                                 "nguồn không thống nhất hoặc chưa được kiểm chứng, cần đối chiếu với văn bản tiêu "
                                 "chuẩn."),
                  kTablePoints, false, Align::Left, 8, false, true);
    }

    // --- III. Drawing ---

    void Drawing() {
        // The part depends on the drawn sheet; the bar schedule inside it needs the bars as well
        // and is left out on its own if they are missing.
        if (!in_->sheet) {
            return;
        }
        Part(QStringLiteral("BẢN VẼ"));
        Section(QStringLiteral("Bản vẽ cốt thép móng"));
        // Limited to 60 percent of the body's height, 150 mm, so that a tall sheet leaves room for
        // the heading above and some of the schedule below.
        Figure(*in_->sheet, kBodyWidthMm, kBodyHeightMm * 0.6);
        if (in_->bars && !in_->bars->schedule.empty()) {
            Section(QStringLiteral("Bảng thống kê cốt thép"));
            std::vector<QStringList> rows;
            double weight = 0;
            for (const SheetScheduleRow& row : in_->bars->schedule) {
                rows.push_back({QString::number(row.mark), QStringLiteral("Ø") + QString::number(row.diameter),
                                QString::number(row.count), Number(row.length, 0), Number(row.total, 0),
                                Number(row.weight, 2)});
                // Sums the unrounded weights. The printed total can therefore differ by a unit in
                // the last place from the sum of the rounded rows above it.
                weight += row.weight;
            }
            rows.push_back({QString(), QString(), QString(), QString(), QStringLiteral("Tổng cộng"), Number(weight, 2)});
            Table({QStringLiteral("Số hiệu"), QStringLiteral("Đường kính (mm)"), QStringLiteral("Số lượng"),
                   QStringLiteral("Chiều dài 1 thanh (mm)"), QStringLiteral("Tổng chiều dài (mm)"),
                   QStringLiteral("Khối lượng (kg)")},
                  rows, {12, 16, 14, 20, 20, 18},
                  {Align::Center, Align::Center, Align::Right, Align::Right, Align::Right, Align::Right});
        }
    }

    // --- IV. Conclusion ---

    void Conclusion() {
        Part(QStringLiteral("KẾT LUẬN"));
        // Judges the final size alone. A check that failed for an early trial size and holds for
        // the last one appears once, as passed, and does not spoil the overall verdict.
        const std::vector<const RecordCheck*> checks = LastChecks(*r_);
        std::vector<QStringList> rows;
        int n = 0;
        bool all = true;
        for (const RecordCheck* c : checks) {
            rows.push_back({QString::number(++n), Q(c->name), WithUnit(c->result), WithUnit(c->limit), Ratio(c->ratio),
                            Verdict(c->holds)});
            all = all && c->holds;
        }
        if (!rows.empty()) {
            Table({QStringLiteral("STT"), QStringLiteral("Kiểm tra"), QStringLiteral("Kết quả"),
                   QStringLiteral("Giới hạn"), QStringLiteral("Tỷ số"), QStringLiteral("Kết luận")},
                  rows, {6, 40, 17, 17, 8, 12},
                  {Align::Center, Align::Left, Align::Right, Align::Right, Align::Right, Align::Center});
        }
        const auto& w = p_->work;
        // A stopped run gets no overall verdict, even if the checks made so far hold, because the
        // later ones were never carried out.
        if (r_->stop) {
            Paragraph(QStringLiteral("Tính toán chưa hoàn thành: dừng ở bước \"") + Q(r_->stop->step) +
                          QStringLiteral("\". ") + Q(r_->stop->notice),
                      kBodyPoints, true, Align::Left, 8);
        } else {
            Paragraph(QStringLiteral("Kích thước móng: BXM = ") + Number(w.BXM, 2) + QStringLiteral(" ") + L() +
                          QStringLiteral(", AYM = ") + Number(w.AYM, 2) + QStringLiteral(" ") + L() +
                          QStringLiteral(", HZM = ") + Number(w.HZM, 2) + QStringLiteral(" ") + L() +
                          QStringLiteral(", chiều sâu đặt móng H = ") + Number(w.depth, 2) + QStringLiteral(" ") + L() +
                          QStringLiteral("."),
                      kBodyPoints, false, Align::Left, 8);
            Paragraph(all ? QStringLiteral("Móng thỏa mãn mọi điều kiện kiểm tra.")
                          : QStringLiteral("Móng chưa thỏa mãn các điều kiện kiểm tra có kết luận \"Không đạt\"."),
                      kBodyPoints, true);
        }
    }
};

// --- Paging ---------------------------------------------------------------------

// The page of each heading, from the layout.
std::vector<int> HeadingPages(QTextDocument& doc, std::size_t count) {
    // Pages count from 1. The layout places blocks on one continuous strip, so the page follows
    // from the top edge: at a page height of about 11811 units, a heading at 25000 has two full
    // pages above it and stands on page 3. A heading whose block is not found keeps page 1.
    std::vector<int> pages(count, 1);
    const double pageHeight = doc.pageSize().height();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QVariant index = b.blockFormat().property(kHeadingProperty);
        if (!index.isValid()) {
            continue;
        }
        const int i = index.toInt();
        if (i >= 0 && static_cast<std::size_t>(i) < count) {
            const double top = doc.documentLayout()->blockBoundingRect(b).top();
            pages[i] = static_cast<int>(std::floor(top / pageHeight)) + 1;
        }
    }
    return pages;
}

// A table that runs over a page but would fit on one starts a new page.
bool KeepTogether(QTextDocument& doc, const std::vector<QTextTable*>& tables) {
    bool changed = false;
    const double pageHeight = doc.pageSize().height();
    for (QTextTable* table : tables) {
        const QRectF box = doc.documentLayout()->frameBoundingRect(table);
        const int first = static_cast<int>(std::floor(box.top() / pageHeight));
        // One unit is taken off the bottom so that a table ending exactly on the page's edge
        // counts as lying on that page and is not moved for nothing.
        const int last = static_cast<int>(std::floor((box.bottom() - 1) / pageHeight));
        QTextTableFormat f = table->format();
        // Tables of 90 percent of a page or more are left to split, since a new page would hardly
        // hold them and would leave a large gap behind. A table that already has the break is
        // passed over, so the function reports no change once things have settled.
        if (first != last && box.height() < pageHeight * 0.9 &&
            !(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(f);
            changed = true;
        }
    }
    return changed;
}

// A heading whose text would begin on the next page starts that page.
bool KeepHeadingsWithText(QTextDocument& doc) {
    bool changed = false;
    const double pageHeight = doc.pageSize().height();
    // Page of a block counted from 0, good enough for comparing two blocks. It reads the current
    // layout, so the document must have been laid out before.
    auto page = [&](const QTextBlock& b) {
        return static_cast<int>(std::floor(doc.documentLayout()->blockBoundingRect(b).top() / pageHeight));
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        // Skips ordinary blocks and headings that already start a page. The break is never taken
        // back, which keeps the rounds in PagedPdf from swinging to and fro.
        if (!f.property(kHeadingProperty).isValid() || (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
            continue;
        }
        // The text after it: the next block that holds some (a table's empty
        // opening block holds none), a few blocks at most.
        QTextBlock next = b.next();
        // A block's length includes its separator, so a length of 1 means empty. The limit of
        // three steps keeps the search near the heading.
        for (int i = 0; i < 3 && next.isValid() && next.length() <= 1; ++i) {
            next = next.next();
        }
        if (next.isValid() && page(next) != page(b)) {
            f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
            // The change goes through a cursor because the format obtained above is a copy;
            // altering that alone would leave the document as it was.
            QTextCursor(b).setBlockFormat(f);
            changed = true;
        }
    }
    return changed;
}

// Lays the whole document out again. A change of a format after the first
// layout is laid out only in part (Qt's layout follows it incrementally and
// can leave what follows where it was, unpainted), so every change of the
// paging ends with this.
void Relayout(QTextDocument& doc) {
    // Marking the full range dirty discards what the layout believes to be finished. Asking for
    // the size afterwards makes it work through to the end at once, so that positions read next
    // are final.
    doc.markContentsDirty(0, doc.characterCount());
    (void)doc.documentLayout()->documentSize();
}

// Writes the page numbers into the contents until they stand still (a
// number can only move a heading when it makes a line longer, which the
// fixed column prevents; three rounds bound it anyway).
void NumberContents(QTextDocument& doc, QTextTable* contents, std::size_t count) {
    if (!contents) {
        return;
    }
    // Starts with zeros, which no real page equals, so the first round writes the numbers. With no
    // headings both lists are empty and equal, and the function returns at once.
    std::vector<int> written(count, 0);
    for (int round = 0; round < 3; ++round) {
        const std::vector<int> pages = HeadingPages(doc, count);
        if (pages == written) {
            return;
        }
        // Groups the changes of the round into one edit, so the layout reacts once instead of
        // after every cell.
        QTextCursor edit(&doc);
        edit.beginEditBlock();
        for (std::size_t i = 0; i < count; ++i) {
            QTextTableCell cell = contents->cellAt(static_cast<int>(i), 1);
            QTextCursor cursor = cell.firstCursorPosition();
            // Selects what the cell holds, so that the new number replaces the one of the previous
            // round instead of being added to it.
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            cursor.insertText(QString::number(pages[i]));
        }
        edit.endEditBlock();
        Relayout(doc);
        written = pages;
    }
}

// The metrics must be those of the target device. At 1200 dots per inch the same font is many
// times wider in units than on a screen, and measuring with the wrong device would cut texts in
// the wrong place.
QString Elided(const QString& text, const QFont& font, QPaintDevice* device, double width) {
    return QFontMetricsF(font, device).elidedText(text, Qt::ElideRight, width);
}

// The title band above the text and the page line below it.
void PaintBand(QPainter& painter, const TitleInfo& t, const QString& documentTitle, const QString& date, int page,
               int pages, double unitsPerMm) {
    // The band is painted straight onto the sheet and measures from the paper's corner, not from
    // the body. The caller must therefore draw it before shifting the painter to the text.
    QFont font(QString::fromLatin1(kDossierFamily));
    font.setPointSizeF(kBandPoints);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 0.25 * unitsPerMm));
    const double left = kMarginLeftMm * unitsPerMm;
    const double width = kBodyWidthMm * unitsPerMm;
    const double half = width / 2;
    const double line = 4.2 * unitsPerMm;
    const double top = 10 * unitsPerMm;
    // Draws a single line and shortens it with an ellipsis at the width of its field, so that a
    // long project name cannot run into the field beside it.
    auto text = [&](double x, double y, double w, const QString& s, Qt::Alignment a) {
        painter.drawText(QRectF(x, y, w, line), static_cast<int>(a | Qt::AlignVCenter),
                         Elided(s, font, painter.device(), w));
    };
    auto field = [](const char* label, const std::string& value) {
        return QString::fromUtf8(label) + QString::fromStdString(value);
    };
    text(left, top, half, field("Công trình: ", t.project), Qt::AlignLeft);
    text(left + half, top, half, field("Hạng mục: ", t.item), Qt::AlignRight);
    text(left, top + line, half,
         field("Móng: ", t.footingMark) + QStringLiteral("   ") + field("Lần sửa đổi: ", t.revision), Qt::AlignLeft);
    text(left + half, top + line, half, QStringLiteral("Ngày: ") + date, Qt::AlignRight);
    // Two lines of 4.2 mm from 10 mm down and a gap of 0.8 mm put the rule at 19.2 mm, clear of
    // the text, which begins at 27 mm.
    const double rule = top + 2 * line + 0.8 * unitsPerMm;
    painter.drawLine(QPointF(left, rule), QPointF(left + width, rule));

    // The lower rule stands at 283 mm, below the body's end at 277 mm. The page number has 30
    // percent of the width, the title and the firm share the rest.
    const double bottom = (kPageHeightMm - 14) * unitsPerMm;
    painter.drawLine(QPointF(left, bottom), QPointF(left + width, bottom));
    text(left, bottom + 0.8 * unitsPerMm, width * 0.7,
         documentTitle + (t.firm.empty() ? QString() : QStringLiteral(" — ") + Q(t.firm)),
         Qt::AlignLeft);
    text(left + width * 0.7, bottom + 0.8 * unitsPerMm, width * 0.3,
         QStringLiteral("Trang %1/%2").arg(page).arg(pages), Qt::AlignRight);
}

const char* kDossierFailed = "không tạo được tệp thuyết minh";

}  // namespace

std::optional<Picture> DossierStressDiagram(const Problem& calculated, const CalculationRecord& record,
                                            const TextMetrics& metrics) {
    // A diagram needs a settlement check in the record and at least two points to draw a line
    // between. Otherwise there is no picture, and the settlement section simply goes without one.
    if (!LastCheck(record, "settlement") || calculated.results.pointCount < 2) {
        return std::nullopt;
    }
    return RecordStressDiagram(calculated, StressLayoutFor(800, 600), metrics);
}

DossierFormat DossierFormatOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    // A dot in front of the last separator belongs to a folder: "a.b/report" has no extension.
    // Both kinds of slash are recognised.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return DossierFormat::Unknown;
    }
    std::string ext = path.substr(dot + 1);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes of accented letters can be. Upper-case endings such as ".PDF" are accepted in this
    // way.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "pdf" ? DossierFormat::Pdf : ext == "odt" ? DossierFormat::Odt : DossierFormat::Unknown;
}

// Replaces the extension or adds one: "dir/m1.dat" becomes "dir/m1.pdf" and "a.b/m1" becomes
// "a.b/m1.pdf". A name that starts with its only dot, as in "dir/.data", counts as having no
// extension and keeps its whole name.
std::string DossierPathFor(const std::string& dataFile) {
    const std::size_t slash = dataFile.find_last_of("/\\");
    const std::size_t dot = dataFile.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? dataFile.substr(0, dot) : dataFile) + ".pdf";
}

// Gives the content without paging. Figures are sized for the PDF's resolution, no page size is
// set, and the page column of the contents stays blank.
void BuildDossierDocument(const DossierInput& in, const TextMetrics& metrics, DossierFigures figures,
                          QTextDocument& document) {
    Builder builder(in, metrics, figures, document, kPdfDpi / 25.4);
    builder.Build();
}

namespace {

// The document `build` makes, laid out on a PDF writer and painted page by
// page under the title band of `titleOf(footing)`: the footing of several
// whose part the page belongs to, -1 before the first.
QByteArray PagedPdf(const DossierInput& first, const TextMetrics& metrics, const std::string& path,
                    const QString& pdfTitle, const QString& date, const std::function<void(Builder&)>& build,
                    const std::function<const TitleInfo&(int)>& titleOf) {
    // The PDF is collected in memory, so a failure halfway through throws before anything has been
    // written to the target path.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        throw FileError(path, QtErrorReason(buffer.errorString()));
    }
    {
        // Inside this scope the document, builder and painter are created after the writer and so
        // destroyed before it, which matters because the layout and painter refer to it. The
        // writer itself is gone before the buffer is closed.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDpi);
        // Zero margins put the painter's origin at the paper's corner, which both the band and the
        // body's shift count from.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setCreator(QStringLiteral("Fundo"));
        writer.setTitle(pdfTitle);
        const double unitsPerMm = kPdfDpi / 25.4;

        // Built first and laid out once, on the writer, at the end.
        QTextDocument doc;
        Builder builder(first, metrics, DossierFigures::Vector, doc, unitsPerMm);
        build(builder);
        // Ties the layout to the writer's resolution, so that point sizes and the builder's units
        // agree. It comes after `build` because asking for the layout creates it.
        doc.documentLayout()->setPaintDevice(&writer);
        // The document's page is the body, 170 by 250 mm, and not the A4 sheet. The paging
        // functions and the page slices below all rely on this height.
        doc.setPageSize(QSizeF(kBodyWidthMm * unitsPerMm, kBodyHeightMm * unitsPerMm));
        // Moving a table or a heading to its next page can move the ones
        // after it: a few rounds, each laid out whole.
        for (int round = 0; round < 4; ++round) {
            // The single bar is needed: both functions must run in every round, and a logical or
            // would skip the headings whenever a table had moved.
            const bool moved = KeepTogether(doc, builder.keepTogether_) | KeepHeadingsWithText(doc);
            Relayout(doc);
            if (!moved) {
                break;
            }
        }
        // Only now do the headings have their final pages; numbers written before the moves could
        // be out of date.
        NumberContents(doc, builder.contents_, builder.Headings().size());

        const int pages = std::max(1, doc.pageCount());
        std::vector<int> footingPages;
        if (!builder.footingStarts_.empty()) {
            // Read again after the numbering, since that lays the document out anew. Only a
            // dossier of several footings has such starts; otherwise the list stays empty and the
            // band keeps its one title.
            const std::vector<int> headingPages = HeadingPages(doc, builder.Headings().size());
            for (const int heading : builder.footingStarts_) {
                footingPages.push_back(headingPages[static_cast<std::size_t>(heading)]);
            }
        }
        const QSizeF body = doc.pageSize();
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw FileError(path, kDossierFailed);
        }
        for (int page = 0; page < pages; ++page) {
            // Beginning to paint has already opened the first page, so a new one is asked for from
            // the second on. Without the test the PDF would start with a blank page.
            if (page > 0 && !writer.newPage()) {
                throw FileError(path, kDossierFailed);
            }
            int footing = -1;
            // Finds the last footing that begins on or before this page. With starts on pages 4
            // and 9, page 3 gives -1, pages 4 to 8 give footing 0 and page 9 gives footing 1. This
            // works because the footings stand in rising page order.
            for (std::size_t i = 0; i < footingPages.size(); ++i) {
                footing = footingPages[i] <= page + 1 ? static_cast<int>(i) : footing;
            }
            PaintBand(painter, titleOf(footing), builder.documentTitle_, date, page + 1, pages, unitsPerMm);
            painter.save();
            // Pushes the strip up by the pages already printed, so that the slice for this page
            // lands at the top margin. The clip then hides the neighbouring slices, which would
            // otherwise run into the band and the page line.
            painter.translate(kMarginLeftMm * unitsPerMm, kMarginTopMm * unitsPerMm - page * body.height());
            const QRectF clip(0, page * body.height(), body.width(), body.height());
            painter.setClipRect(clip);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = clip;
            // Text without a colour of its own takes this one. Left alone it could follow the
            // desktop's palette and come out light on white paper under a dark theme.
            context.palette.setColor(QPalette::Text, Qt::black);
            doc.documentLayout()->draw(&painter, context);
            painter.restore();
        }
        // Ending the painter finishes the PDF, so an error can still show up here; ignoring it
        // would hand over a damaged file as a good one.
        if (!painter.end()) {
            throw FileError(path, kDossierFailed);
        }
    }
    buffer.close();
    return bytes;
}

QByteArray OdtBytes(const DossierInput& first, const TextMetrics& metrics, const std::string& path,
                    const std::function<void(Builder&)>& build) {
    // Uses image figures, which also switches Share to fixed widths and makes the checks plain
    // paragraphs without frames. No layout or paging is done here.
    QTextDocument doc;
    // Laid out by the word processor; the ODF writer takes lengths at 96 to the inch.
    Builder builder(first, metrics, DossierFigures::Image, doc, 96 / 25.4);
    build(builder);
    // The contents keep no page numbers: a word processor pages the copy anew.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        throw FileError(path, QtErrorReason(buffer.errorString()));
    }
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&doc)) {
        throw FileError(path, kDossierFailed);
    }
    buffer.close();
    return bytes;
}

// A file written whole or not at all, in the format of its extension.
void WriteDossierBytes(const std::string& path, const std::function<QByteArray(DossierFormat)>& make) {
    // The format is settled first, so an unsupported ending is refused before any work is done or
    // the target is touched.
    const DossierFormat format = DossierFormatOf(path);
    if (format == DossierFormat::Unknown) {
        throw FileError(path, "kiểu tệp thuyết minh không được hỗ trợ (PDF, ODT)");
    }
    ReplaceableTarget(path);
    // The bytes are made in full before the file is written. An exception in between leaves the
    // writing undone, and an empty result counts as a failure, so no empty file takes the place of
    // an earlier report.
    const QByteArray bytes = make(format);
    if (bytes.isEmpty()) {
        throw FileError(path, kDossierFailed);
    }
    WriteFileAtomically(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// What a dossier of several footings starts from: the general problem, no record.
struct SeveralStart {
    // Declared before `input`, and it must stay so: members are set up in this order, and `input`
    // is built from the empty record. The three pictures and bars and the current-code run are
    // null, so nothing of a single footing is written by accident.
    CalculationRecord none;
    DossierInput input;
    explicit SeveralStart(const SeveralDossierInput& in)
        : input{in.general, none, nullptr, nullptr, nullptr, in.today, nullptr} {}
};

}  // namespace

QByteArray DossierPdfBytes(const DossierInput& in, const TextMetrics& metrics, const std::string& path) {
    // The title callback ignores its argument, as one footing heads all pages. Its return type is
    // spelled out because a lambda would otherwise return a copy, and the reference that PagedPdf
    // receives would point to a temporary.
    return PagedPdf(
        in, metrics, path,
        QString::fromUtf8(kDossierTitle) +
            (in.problem.title.footingMark.empty() ? QString() : QStringLiteral(" ") + Q(in.problem.title.footingMark)),
        Q(in.problem.title.date.empty() ? in.today : in.problem.title.date), [](Builder& b) { b.Build(); },
        [&](int) -> const TitleInfo& { return in.problem.title; });
}

QByteArray DossierOdtBytes(const DossierInput& in, const TextMetrics& metrics, const std::string& path) {
    return OdtBytes(in, metrics, path, [](Builder& b) { b.Build(); });
}

void WriteDossierFile(const DossierInput& in, const TextMetrics& metrics, const std::string& path) {
    // The path goes along with the content only for the text of error messages; the writing itself
    // happens in WriteDossierBytes.
    WriteDossierBytes(path, [&](DossierFormat format) {
        return format == DossierFormat::Pdf ? DossierPdfBytes(in, metrics, path) : DossierOdtBytes(in, metrics, path);
    });
}

std::string FootingsInBand(const std::vector<std::string>& marks) {
    // Long lists are cut to the first and last mark so that they fit the band's half line. A short
    // list is joined, as in "M1, M2", and an empty one gives an empty text.
    if (marks.size() > kBandFootingsListed) {
        return marks.front() + " … " + marks.back();
    }
    std::string out;
    for (const std::string& m : marks) {
        out += (out.empty() ? "" : ", ") + m;
    }
    return out;
}

QByteArray SeveralDossierPdfBytes(const SeveralDossierInput& in, const TextMetrics& metrics, const std::string& path) {
    // Kept in a named variable because the builder holds pointers into its input and record for as
    // long as PagedPdf runs.
    const SeveralStart start(in);
    const TitleInfo& t = in.general.title;
    // The general pages' band names the footings the document holds.
    TitleInfo general = t;
    // Changes a copy, so the caller's title is untouched. A mark that the user has given for the
    // whole project goes first; the list of footings only fills an empty one.
    if (general.footingMark.empty()) {
        std::vector<std::string> marks;
        for (const DossierFooting& f : in.footings) {
            marks.push_back(f.input.problem.title.footingMark);
        }
        general.footingMark = FootingsInBand(marks);
    }
    return PagedPdf(
        start.input, metrics, path,
        QString::fromUtf8(kProjectDossierTitle) + (t.project.empty() ? QString() : QStringLiteral(" ") + Q(t.project)),
        Q(t.date.empty() ? in.today : t.date), [&](Builder& b) { b.BuildSeveral(in); },
        [&](int footing) -> const TitleInfo& {
            // Pages before the first footing carry -1 and take the general title, the others that
            // of their footing. Both objects outlive the call to PagedPdf, so returning references
            // is sound.
            return footing < 0 ? general : in.footings[static_cast<std::size_t>(footing)].input.problem.title;
        });
}

QByteArray SeveralDossierOdtBytes(const SeveralDossierInput& in, const TextMetrics& metrics, const std::string& path) {
    const SeveralStart start(in);
    // Runs the same build as the PDF of several footings, so the two formats differ in figures,
    // frames and page numbers but not in the order of their content.
    return OdtBytes(start.input, metrics, path, [&](Builder& b) { b.BuildSeveral(in); });
}

void WriteSeveralDossierFile(const SeveralDossierInput& in, const TextMetrics& metrics, const std::string& path) {
    // Shares its writing path with the single dossier, including the check of the extension and
    // the rule that an existing file is replaced only by a complete one.
    WriteDossierBytes(path, [&](DossierFormat format) {
        return format == DossierFormat::Pdf ? SeveralDossierPdfBytes(in, metrics, path)
                                            : SeveralDossierOdtBytes(in, metrics, path);
    });
}

}  // namespace fundo
