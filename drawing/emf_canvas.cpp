/*
 * Turns canvas drawing calls into a sequence of EMF records held in memory, with libUEMF
 * formatting the records and handing out object handles. The header goes in first, with
 * placeholders for the totals. After that a shape or text call makes sure the pen, brush or font
 * it needs is the selected one, appends its record and widens a running box of what was drawn.
 * Finishing deletes the objects, appends the end record, copies the buffer to a string and writes
 * the totals and the box into the header there. Only then are there bytes to read, and later
 * drawing calls do nothing. The export functions replay a picture through such a canvas and take
 * the result.
 */
#include "drawing/emf_canvas.h"

#include <uemf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "model/file_io.h"

namespace fundo {

namespace {

// Offsets of the header fields completed at the end (EMR_HEADER layout).
constexpr std::size_t kHeaderBounds = 8;
constexpr std::size_t kHeaderBytes = 48;
constexpr std::size_t kHeaderRecords = 52;
constexpr std::size_t kHeaderHandles = 56;
constexpr std::size_t kHeaderPalEntries = 68;
constexpr std::size_t kHeaderMicrometers = 100;
// EMR_EOF without palette: type, size, nPalEntries, offPalEntries, nSizeLast.
constexpr std::size_t kEofSizeLast = 16;

// Widest pen written; a figure never comes near it.
constexpr int kMaxPenWidth = 1 << 16;

// A rectangle with inclusive edges that grows to enclose what is added. It counts in 64 bits so
// that growing a box or adding to a coordinate cannot overflow the 32 bits of a device coordinate;
// ToRectl narrows it at the end.
struct Box {
    long long left = 0, top = 0, right = -1, bottom = -1;
    bool empty = true;

    void Add(long long x, long long y) {
        // The first point sets all four edges. Taking the minimum and maximum with the initial 0
        // and -1 would drag the box to the origin.
        if (empty) {
            left = right = x;
            top = bottom = y;
            empty = false;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    void Add(const Box& b) {
        // An empty box must be skipped, or its placeholder corners (0, 0) and (-1, -1) would be
        // added as if something had been drawn there.
        if (b.empty) return;
        Add(b.left, b.top);
        Add(b.right, b.bottom);
    }
    Box Grown(long long by) const {
        Box g = *this;
        // An empty box stays empty: growing the placeholder edges would turn "nothing drawn" into
        // an area.
        if (!g.empty) {
            g.left -= by;
            g.top -= by;
            g.right += by;
            g.bottom += by;
        }
        return g;
    }
};

int32_t Clamp32(long long v) {
    const long long limit = 2LL * kMaxDeviceCoord;
    return static_cast<int32_t>(std::clamp(v, -limit, limit));
}

U_RECTL ToRectl(const Box& b) {
    // Right and bottom less than left and top is how EMF bounds say that they enclose nothing.
    if (b.empty) {
        return U_RECTL{0, 0, -1, -1};
    }
    return U_RECTL{Clamp32(b.left), Clamp32(b.top), Clamp32(b.right), Clamp32(b.bottom)};
}

U_POINTL ToPointl(DrawPoint p) { return U_POINTL{p.x, p.y}; }

U_COLORREF ToColor(Rgb c) {
    auto channel = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    return colorref3_set(channel(c.r), channel(c.g), channel(c.b));
}

int PenWidth(const PenStyle& pen) { return std::clamp(pen.width, 1, kMaxPenWidth); }

// UTF-16 units of a text with the advance of each unit: a character's
// advance goes to its first unit, the second unit of a pair advances 0.
void ToUtf16(const std::u32string& chars, const std::vector<int>& advances, std::vector<uint16_t>& units,
             std::vector<uint32_t>& dx) {
    units.clear();
    dx.clear();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        // Characters beyond the end of `advances` get 0, so the font name can be converted with an
        // empty list. A negative advance also becomes 0, which keeps the cast to unsigned from
        // producing a huge one.
        const int a = i < advances.size() ? std::max(advances[i], 0) : 0;
        if (c >= 0x10000) {
            // Splits a character above 16 bits into a surrogate pair. U+1F600 leaves v = 0xF600,
            // whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00; with
            // an advance of 12 the two dx entries are 12 and 0.
            const char32_t v = c - 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
            dx.push_back(static_cast<uint32_t>(a));
            dx.push_back(0);
        } else {
            units.push_back(static_cast<uint16_t>(c));
            dx.push_back(static_cast<uint32_t>(a));
        }
    }
}

// Overwrites four bytes, lowest byte first as EMF stores numbers, whatever the byte order of the
// machine: 0x1234 becomes 34 12 00 00. The string must already reach at least to `at` + 4, because
// nothing is appended.
void Put32(std::string& bytes, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

}  // namespace

// Owns the libUEMF buffer and handle table from Start until Finish. While drawing, each nonzero
// handle below names the object currently selected in the metafile, and the matching *Made field
// holds the style it was made from. The Realize methods skip work on the strength of that, so code
// that selects something else must select these back.
struct EmfCanvas::State {
    // Held by reference, not copied: the metrics object has to outlive the canvas, which uses it
    // for every text measured or drawn.
    const TextMetrics& metrics;
    int width;
    int height;
    int dpi;
    PageFrame page;

    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;

    // Objects selected now (0: the stock object is selected).
    uint32_t penHandle = 0;
    uint32_t brushHandle = 0;
    uint32_t fontHandle = 0;
    // What those objects were made from, to skip needless new objects.
    PenStyle penMade;
    BrushStyle brushMade;
    FontStyle fontMade;
    Rgb textColor;
    // Tells "no colour written yet" from a colour equal to the default Rgb, so that the first text
    // always writes its colour.
    bool textColorSet = false;

    Box drawn;
    bool finished = false;
    std::string bytes;

    State(const TextMetrics& m, int w, int h, int d, const PageFrame& p)
        : metrics(m), width(w), height(h), dpi(d), page(p) {}

    // Covers a canvas that was never finished, and a Start that threw halfway. Finish frees both
    // itself, after which the pointers are null here.
    ~State() {
        if (et != nullptr) emf_free(&et);
        if (eht != nullptr) emf_htable_free(&eht);
    }

    // Takes a record made by a libUEMF *_set function into the buffer.
    void Append(char* rec) {
        // The *_set functions return null when they cannot build a record. Checking it here lets
        // callers pass their result straight in.
        if (rec == nullptr) throw std::bad_alloc();
        // The buffer takes a copy of the record. With U_REC_FREE the library frees the original on
        // success; on failure it is still ours, hence the free below. Either way the caller must
        // not touch `rec` again.
        if (emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, U_REC_FREE) != 0) {
            std::free(rec);
            throw std::bad_alloc();
        }
    }

    void Start() {
        // The tracker is filled by hand rather than by emf_start, which
        // would open a file: the bytes are collected from its buffer.
        et = static_cast<EMFTRACK*>(std::calloc(1, sizeof(EMFTRACK)));
        if (et == nullptr) throw std::bad_alloc();
        constexpr std::size_t kInitial = 16384;
        et->buf = static_cast<char*>(std::malloc(kInitial));
        if (et->buf == nullptr) throw std::bad_alloc();
        et->allocated = kInitial;
        // The step by which emf_append enlarges a full buffer. Enlarging can move it, so a pointer
        // into et->buf must not be kept across an Append.
        et->chunk = kInitial;
        if (emf_htable_create(64, 64, &eht) != 0) throw std::bad_alloc();

        // A picture without extent still gets a reference device of one unit, since a size of 0
        // would leave readers nothing to scale by.
        const int w = std::max(width, 1);
        const int h = std::max(height, 1);
        // Millimetres come from the paper's resolution, which for a printed
        // layout differs from the one its text was measured at; the frame
        // is the paper, margins included.
        const double mmPerUnit = 25.4 / page.unitsPerInch;
        const auto frameAt = [&](long long units) {
            return std::llround(static_cast<double>(units) * mmPerUnit * 100.0);
        };
        // Added in 64 bits, as the sum of two ints could overflow. The frame's right and bottom
        // edges are inclusive, hence the 1 taken off below: a page 96 units wide from 0 at 96
        // units per inch is 2540 hundredths of a millimetre and ends at 2539.
        const long long pageRight = static_cast<long long>(page.left) + page.width;
        const long long pageBottom = static_cast<long long>(page.top) + page.height;
        const U_RECTL frame{Clamp32(frameAt(page.left)), Clamp32(frameAt(page.top)), Clamp32(frameAt(pageRight) - 1),
                            Clamp32(frameAt(pageBottom) - 1)};
        const U_SIZEL device{w, h};
        // At least 1 mm each way: one unit at 96 per inch is 0.26 mm and would otherwise round to
        // 0.
        const U_SIZEL millimetres{std::max<int32_t>(Clamp32(std::llround(w * mmPerUnit)), 1),
                                  std::max<int32_t>(Clamp32(std::llround(h * mmPerUnit)), 1)};
        // Application name and picture name, each ended by a null, then a null.
        static const uint16_t kDescription[] = {'F', 'u', 'n', 'd', 'o', 0, 'F', 'i', 'g', 'u', 'r', 'e', 0, 0};
        constexpr uint32_t kDescriptionChars = sizeof kDescription / sizeof kDescription[0];
        // This has to be the first record, because Finish writes the totals at fixed offsets from
        // the start of the buffer. The empty bounds are a placeholder that it replaces as well.
        Append(U_EMRHEADER_set(U_RECTL{0, 0, -1, -1}, frame, nullptr, kDescriptionChars,
                               const_cast<uint16_t*>(kDescription), device, millimetres, 0));
        // In this mode one logical unit is one device pixel and y grows downwards, so canvas
        // coordinates go into the records unconverted.
        Append(U_EMRSETMAPMODE_set(U_MM_TEXT));
        Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
        Append(U_EMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT | U_TA_NOUPDATECP));
        Append(U_EMRSETPOLYFILLMODE_set(U_ALTERNATE));
        // The size in micrometres, exact rather than derived from the
        // rounded millimetres, for readers that take it.
        uint32_t headerSize = 0;
        std::memcpy(&headerSize, et->buf + 4, sizeof headerSize);
        // The two values take 8 bytes; a shorter header record has no room for them and the write
        // would run past its end. For scale, 100 units at 96 per inch are 26458 micrometres, where
        // the millimetre field says 26.
        if (headerSize >= kHeaderMicrometers + 8) {
            const auto mu = [&](int units) { return static_cast<int32_t>(std::llround(units * mmPerUnit * 1000.0)); };
            const int32_t microns[2] = {mu(w), mu(h)};
            std::memcpy(et->buf + kHeaderMicrometers, microns, sizeof microns);
        }
    }

    void Select(uint32_t handle) { Append(selectobject_set(handle, eht)); }

    // Takes the handle by reference and leaves it 0, meaning "stock object", so a second call does
    // nothing. The object must no longer be selected when this is called.
    void Delete(uint32_t& handle) {
        if (handle == 0) return;
        Append(deleteobject_set(&handle, eht));
        handle = 0;
    }

    // The object made for `pen` selected, the one it replaces deleted.
    void RealizePen(const PenStyle& pen) {
        // The handle is tested too, because before the first pen penMade is only a default style
        // that `pen` might happen to equal.
        if (penHandle != 0 && pen == penMade) return;
        uint32_t made = 0;
        const int w = PenWidth(pen);
        if (w > 1) {
            // Geometric, or some readers draw every pen one pixel wide.
            PU_EXTLOGPEN elp = extlogpen_set(U_PS_GEOMETRIC | U_PS_SOLID | U_PS_ENDCAP_ROUND | U_PS_JOIN_ROUND,
                                             static_cast<uint32_t>(w), U_BS_SOLID, ToColor(pen.color), 0, 0, nullptr);
            if (elp == nullptr) throw std::bad_alloc();
            char* rec = extcreatepen_set(&made, eht, nullptr, 0, nullptr, elp);
            // The record holds its own copy of the pen description, so this can go before Append,
            // which may throw.
            std::free(elp);
            Append(rec);
        } else {
            Append(createpen_set(&made, eht, logpen_set(U_PS_SOLID, point32_set(1, 0), ToColor(pen.color))));
        }
        // The new pen is selected before the old one is deleted, since GDI does not delete an
        // object that is still selected. Brushes and fonts follow the same order.
        Select(made);
        Delete(penHandle);
        penHandle = made;
        penMade = pen;
    }

    void RealizeBrush(const BrushStyle& brush) {
        if (brushHandle != 0 && brush == brushMade) return;
        uint32_t made = 0;
        // A hollow brush is still a real object with a handle. Selecting it is what leaves the
        // inside of a shape unpainted, so shapes need no separate path for it.
        const U_LOGBRUSH lb = logbrush_set(brush.hollow ? U_BS_NULL : U_BS_SOLID, ToColor(brush.color), 0);
        Append(createbrushindirect_set(&made, eht, lb));
        Select(made);
        Delete(brushHandle);
        brushHandle = made;
        brushMade = brush;
    }

    void RealizeFont(const FontStyle& font) {
        if (fontHandle == 0 || !(font == fontMade)) {
            uint16_t face[U_LF_FACESIZE] = {};
            std::vector<uint16_t> units;
            std::vector<uint32_t> unused;
            ToUtf16(DecodeUtf8(font.family), {}, units, unused);
            // Copies at most one unit less than the field holds; the array starts zeroed, so the
            // name always ends in a null.
            std::copy_n(units.begin(), std::min<std::size_t>(units.size(), U_LF_FACESIZE - 1), face);
            const int esc = font.escapement;
            // Negative height: the character height, as a font size in
            // points asks for.
            const U_LOGFONT lf =
                logfont_set(-FontPixelSize(font, dpi), 0, esc, esc, font.bold ? U_FW_BOLD : U_FW_NORMAL, 0,
                            font.underline ? 1 : 0, 0, U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS,
                            U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE, face);
            uint32_t made = 0;
            Append(extcreatefontindirectw_set(&made, eht, reinterpret_cast<const char*>(&lf), nullptr));
            Select(made);
            Delete(fontHandle);
            fontHandle = made;
            fontMade = font;
        }
        // The text colour is a setting of the metafile, not part of the font object, so it is
        // tracked on its own and can be written without making a font.
        if (!textColorSet || !(textColor == font.color)) {
            Append(U_EMRSETTEXTCOLOR_set(ToColor(font.color)));
            textColor = font.color;
            textColorSet = true;
        }
    }

    // The box of the points grown by half the pen width, rounded up: 1 unit for a width of 1, 2
    // for 4, 3 for 5. ToRectl makes the record's bounds from it, and it goes into `drawn` too.
    Box StrokeBox(std::span<const DrawPoint> points, const PenStyle& pen) const {
        Box b;
        for (const DrawPoint& p : points)
            b.Add(p.x, p.y);
        return b.Grown((PenWidth(pen) + 1) / 2);
    }

    static Box BoxOf(DrawPoint topLeft, DrawPoint bottomRight) {
        Box b;
        b.Add(topLeft.x, topLeft.y);
        b.Add(bottomRight.x, bottomRight.y);
        return b;
    }

    void Finish() {
        if (finished) return;
        // Stock objects back in, then nothing of ours stays alive.
        Append(U_EMRSELECTOBJECT_set(U_BLACK_PEN));
        Append(U_EMRSELECTOBJECT_set(U_WHITE_BRUSH));
        Append(U_EMRSELECTOBJECT_set(U_SYSTEM_FONT));
        Delete(penHandle);
        Delete(brushHandle);
        Delete(fontHandle);
        char* eof = U_EMREOF_set(0, nullptr, et);
        if (eof == nullptr) throw std::bad_alloc();
        // The last field repeats the record's size (libUEMF writes the
        // file's size there).
        const uint32_t eofSize = reinterpret_cast<U_EMR*>(eof)->nSize;
        std::memcpy(eof + kEofSizeLast, &eofSize, sizeof eofSize);
        Append(eof);

        // Copied only after the end record is in, because the byte and record counts include it.
        // From here on the patches go to the copy, not to et->buf.
        bytes.assign(et->buf, et->used);
        Put32(bytes, kHeaderBytes, static_cast<uint32_t>(et->used));
        Put32(bytes, kHeaderRecords, et->records);
        // nHandles is 16 bits, followed by the reserved 16 bits (0).
        Put32(bytes, kHeaderHandles, (eht->peak + 1) & 0xFFFF);
        Put32(bytes, kHeaderPalEntries, 0);
        // Known only now that all drawing is done; when nothing was drawn this writes the empty 0,
        // 0, -1, -1.
        const U_RECTL bounds = ToRectl(drawn);
        Put32(bytes, kHeaderBounds, static_cast<uint32_t>(bounds.left));
        Put32(bytes, kHeaderBounds + 4, static_cast<uint32_t>(bounds.top));
        Put32(bytes, kHeaderBounds + 8, static_cast<uint32_t>(bounds.right));
        Put32(bytes, kHeaderBounds + 12, static_cast<uint32_t>(bounds.bottom));
        finished = true;
        // Both calls also null the pointer they are given, which keeps the destructor from freeing
        // a second time.
        emf_free(&et);
        emf_htable_free(&eht);
    }
};

EmfCanvas::EmfCanvas(const TextMetrics& metrics, int width, int height, int dpi)
    : EmfCanvas(metrics, width, height, dpi, Picture(width, height, dpi).Page()) {}

EmfCanvas::EmfCanvas(const TextMetrics& metrics, int width, int height, int dpi, const PageFrame& page) {
    // The size, resolution and page pass through a temporary Picture, and the state is built from
    // what it reports back, so the canvas works with the same values a Picture would hold.
    Picture sized(width, height, dpi);
    sized.SetPage(page);
    state_ = std::make_unique<State>(metrics, sized.Width(), sized.Height(), sized.Dpi(), sized.Page());
    // If this throws, state_ is already a complete member, so its destructor still releases what
    // was allocated.
    state_->Start();
}

EmfCanvas::~EmfCanvas() = default;

void EmfCanvas::Finish() { state_->Finish(); }

bool EmfCanvas::Finished() const { return state_->finished; }

const std::string& EmfCanvas::Bytes() const { return state_->bytes; }

int EmfCanvas::Dpi() const { return state_->dpi; }

// Measures with the current font and the same metrics and dpi that Text uses. It does not touch
// the record buffer, so it also works after Finish.
int EmfCanvas::TextWidth(std::string_view utf8) const { return state_->metrics.Width(Font(), state_->dpi, utf8); }

int EmfCanvas::TextHeight(std::string_view utf8) const { return state_->metrics.Height(Font(), state_->dpi, utf8); }

void EmfCanvas::Line(DrawPoint a, DrawPoint b) {
    const DrawPoint points[] = {a, b};
    Polyline(points);
}

void EmfCanvas::Polyline(std::span<const DrawPoint> points) {
    State& s = *state_;
    // Checked before the pen is realized, so a call that draws nothing leaves no records behind.
    // It also matters after Finish, when the buffer and handle table are gone.
    if (s.finished || points.size() < 2) return;
    s.RealizePen(Pen());
    std::vector<U_POINTL> pts;
    pts.reserve(points.size());
    for (const DrawPoint& p : points)
        pts.push_back(ToPointl(p));
    const Box box = s.StrokeBox(points, Pen());
    s.Append(U_EMRPOLYLINE_set(ToRectl(box), static_cast<uint32_t>(pts.size()), pts.data()));
    s.drawn.Add(box);
}

// Unlike a polyline, the record closes itself from the last point to the first and is filled with
// the current brush, so both objects are realized and the first point need not be repeated.
void EmfCanvas::Polygon(std::span<const DrawPoint> points) {
    State& s = *state_;
    if (s.finished || points.size() < 2) return;
    s.RealizePen(Pen());
    s.RealizeBrush(Brush());
    std::vector<U_POINTL> pts;
    pts.reserve(points.size());
    for (const DrawPoint& p : points)
        pts.push_back(ToPointl(p));
    const Box box = s.StrokeBox(points, Pen());
    s.Append(U_EMRPOLYGON_set(ToRectl(box), static_cast<uint32_t>(pts.size()), pts.data()));
    s.drawn.Add(box);
}

void EmfCanvas::Rectangle(DrawPoint topLeft, DrawPoint bottomRight) {
    State& s = *state_;
    if (s.finished) return;
    s.RealizePen(Pen());
    s.RealizeBrush(Brush());
    s.Append(U_EMRRECTANGLE_set(U_RECTL{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}));
    // BoxOf takes the corners in any order, since Add sorts them into edges; the outline straddles
    // the edge, so half the pen width is added outside.
    s.drawn.Add(State::BoxOf(topLeft, bottomRight).Grown((PenWidth(Pen()) + 1) / 2));
}

void EmfCanvas::Ellipse(DrawPoint topLeft, DrawPoint bottomRight) {
    State& s = *state_;
    if (s.finished) return;
    s.RealizePen(Pen());
    s.RealizeBrush(Brush());
    s.Append(U_EMRELLIPSE_set(U_RECTL{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}));
    s.drawn.Add(State::BoxOf(topLeft, bottomRight).Grown((PenWidth(Pen()) + 1) / 2));
}

void EmfCanvas::FillRect(DrawPoint topLeft, DrawPoint bottomRight, Rgb color) {
    State& s = *state_;
    if (s.finished) return;
    // An empty or reversed rectangle is dropped before a brush is made for it.
    if (topLeft.x >= bottomRight.x || topLeft.y >= bottomRight.y) return;
    // A rectangle without outline in a brush of its own; the figure's pen
    // and brush are selected back after it. Without a pen, GDI fills one
    // unit less than the box, hence the box one larger.
    uint32_t fill = 0;
    s.Append(createbrushindirect_set(&fill, s.eht, logbrush_set(U_BS_SOLID, ToColor(color), 0)));
    s.Select(fill);
    s.Append(U_EMRSELECTOBJECT_set(U_NULL_PEN));
    s.Append(
        U_EMRRECTANGLE_set(U_RECTL{topLeft.x, topLeft.y, Clamp32(bottomRight.x + 1LL), Clamp32(bottomRight.y + 1LL)}));
    // Puts back exactly what penHandle and brushHandle claim is selected, or the stock object if
    // none was made. Without it the next shape with an unchanged style would skip its Realize step
    // and draw with no outline and this fill.
    s.Append(s.penHandle != 0 ? selectobject_set(s.penHandle, s.eht) : U_EMRSELECTOBJECT_set(U_BLACK_PEN));
    s.Append(s.brushHandle != 0 ? selectobject_set(s.brushHandle, s.eht) : U_EMRSELECTOBJECT_set(U_WHITE_BRUSH));
    // Only possible now that the figure's brush, or the stock one, has replaced it as the selected
    // brush.
    s.Delete(fill);
    // The last unit covered lies one before bottomRight: a fill from (10, 10) to (20, 20) is
    // written as a rectangle to (21, 21) and covers 10 to 19.
    s.drawn.Add(State::BoxOf(topLeft, DrawPoint{bottomRight.x - 1, bottomRight.y - 1}));
}

void EmfCanvas::Text(DrawPoint topLeft, std::string_view utf8) {
    State& s = *state_;
    if (s.finished || utf8.empty()) return;
    s.RealizeFont(Font());

    const std::u32string chars = DecodeUtf8(utf8);
    // The advances the picture was laid out with, so the metafile's text
    // takes exactly the room the figure gave it.
    const std::vector<int> advances = s.metrics.Advances(Font(), s.dpi, utf8);
    std::vector<uint16_t> units;
    std::vector<uint32_t> dx;
    ToUtf16(chars, advances, units, dx);

    // Summed from the advances actually written, after negative ones became 0, so the box matches
    // the record.
    long long width = 0;
    for (const uint32_t a : dx)
        width += a;
    const long long height = s.metrics.Height(Font(), s.dpi, utf8);
    // The text cell turned about its top-left corner by the escapement.
    const double angle = Font().escapement * 3.14159265358979323846 / 1800.0;
    const double c = std::cos(angle);
    const double sn = std::sin(angle);
    Box box;
    const double corners[4][2] = {{0, 0},
                                  {static_cast<double>(width), 0},
                                  {0, static_cast<double>(height)},
                                  {static_cast<double>(width), static_cast<double>(height)}};
    for (const auto& k : corners) {
        // y grows downwards: a counter-clockwise turn on the page.
        const double x = topLeft.x + k[0] * c + k[1] * sn;
        const double y = topLeft.y - k[0] * sn + k[1] * c;
        // A corner a rounding error off an integer stays on it.
        constexpr double kSlack = 1e-6;
        // Adding both the floor and the ceiling rounds outwards whichever side the corner is on:
        // 100.4 adds 100 and 101. The slack makes 100.0000000001 add 100 twice instead of widening
        // the box to 101.
        box.Add(static_cast<long long>(std::floor(x + kSlack)), static_cast<long long>(std::floor(y + kSlack)));
        box.Add(static_cast<long long>(std::ceil(x - kSlack)), static_cast<long long>(std::ceil(y - kSlack)));
    }

    char* text = emrtext_set(ToPointl(topLeft), static_cast<U_NUM_STR>(units.size()), 2, units.data(), U_ETO_NONE,
                             U_RECTL{0, 0, -1, -1}, dx.data());
    if (text == nullptr) throw std::bad_alloc();
    // Hundredths of a millimetre per device unit, about 26.46 at 96 units per inch. It follows the
    // paper's resolution, like the frame, and not the dpi the text was measured at.
    const float scale = static_cast<float>(2540.0 / s.page.unitsPerInch);
    char* rec = U_EMREXTTEXTOUTW_set(ToRectl(box), U_GM_COMPATIBLE, scale, scale, reinterpret_cast<PU_EMRTEXT>(text));
    // The text block was copied into the record, so it is freed before Append can throw.
    std::free(text);
    s.Append(rec);
    s.drawn.Add(box);
}

std::string PictureAsEmf(const Picture& picture, const TextMetrics& metrics) {
    EmfCanvas canvas(metrics, picture.Width(), picture.Height(), picture.Dpi(), picture.Page());
    picture.Replay(canvas);
    // Required before reading the result: until then Bytes() is an empty string.
    canvas.Finish();
    return canvas.Bytes();
}

void WritePictureAsEmf(const Picture& picture, const TextMetrics& metrics, const std::string& path) {
    // The whole metafile is built before the file function is entered, so a failure while drawing
    // never touches `path`.
    WriteFileAtomically(path, PictureAsEmf(picture, metrics));
}

}  // namespace fundo
