#include "shell/text/text_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringDecoder>
#include <QStyle>
#include <QTextLayout>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "model/file_io.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/dialogs/save_as.h"
#include "shell/main/icons.h"

namespace fundo {

namespace {

const QString kUntitled = QStringLiteral("khongten");
const QString kDataFilter = QStringLiteral("Tệp tin số liệu(*.FDO)");
constexpr int kTabColumns = 8;

// Reports and libraries set their columns with blanks; a fixed-width font
// keeps every column under its heading. "vnMono" is pinned to a fixed-width
// font that carries every Vietnamese letter (SubstituteProgramFonts).
QFont TextFont() {
    QFont font(QStringLiteral("vnMono"), 8);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// The line as laid out, with its tabs at every eighth column.
QString ExpandTabs(const QString& line) {
    if (!line.contains(QLatin1Char('\t'))) {
        return line;
    }
    QString out;
    for (const QChar ch : line) {
        if (ch == QLatin1Char('\t')) {
            out += QString(kTabColumns - out.size() % kTabColumns, QLatin1Char(' '));
        } else {
            out += ch;
        }
    }
    return out;
}

// The printable part of the page, 1 inch in from every edge, in the
// printer's pixels from the paper's corner.
QRectF PrintBody(const QPrinter* printer) {
    const qreal inch = printer->resolution();
    const QRectF paper = printer->pageLayout().fullRectPixels(printer->resolution());
    return {inch, inch, std::max(paper.width() - 2 * inch, inch), std::max(paper.height() - 2 * inch, inch)};
}

// The editor keeps a blank strip of 6 pixels at its left and right; the
// viewport margins hold it through every resize and repaint.
class MarginEdit : public QPlainTextEdit {
public:
    explicit MarginEdit(QWidget* parent) : QPlainTextEdit(parent) { setViewportMargins(6, 0, 6, 0); }
};

// A standard command: the desktop theme's icon, or else ours.
QIcon ThemeIcon(const char* themeName, const char* own) {
    return ThemedIcon(QString::fromLatin1(themeName), QString::fromLatin1(own));
}

}  // namespace

TextWindow::TextWindow(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), help_(help), editor_(new MarginEdit(this)) {
    setObjectName(QStringLiteral("Tfrm_text"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    editor_->setObjectName(QStringLiteral("RichEdit1"));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setFont(TextFont());
    editor_->setTabStopDistance(QFontMetricsF(editor_->font()).horizontalAdvance(QLatin1Char(' ')) * kTabColumns);
    editor_->document()->setDocumentMargin(0);
    QPalette palette = editor_->palette();
    const QColor paper = LightYellow();
    palette.setColor(QPalette::Base, paper);
    palette.setColor(QPalette::Window, paper);  // the margin strips
    palette.setColor(QPalette::Text, Qt::black);
    editor_->setPalette(palette);
    editor_->setAutoFillBackground(true);

    askOpenFileName = [this](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };
    // Overwriting is asked by our own question after the extension is added.
    askSaveFileName = [this](const QString& title, const QString& folder, const QString& filter,
                             const QString& name) {
        const QString start = name.isEmpty() ? folder : QDir(folder).filePath(name);
        return QFileDialog::getSaveFileName(this, title, start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    };
    confirmOverwrite = [this](const QString& path) { return ConfirmOverwrite(this, path); };

    BuildMenusAndToolBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(toolBar_);
    layout->addWidget(editor_, 1);
    UpdateCaption();
}

namespace {

enum class TextMenu { File, Edit };

// One command of the window: one action, in its menu and, when it has a
// place there, on the toolbar.
struct TextCommand {
    QAction* TextWindow::*action;
    const char* name;
    const char* caption;
    const char* hint;      // in the status tip
    const char* toolHint;  // the toolbar's wording, in the tooltip; null: the hint
    QIcon icon;
    TextMenu menu;
    bool separatorBefore;  // in the menu
    int button;            // place on the toolbar from the left, 0 none
    bool separatorBeforeButton;
};

}  // namespace

void TextWindow::BuildMenusAndToolBar() {
    // Back returns to the main window: an icon of its own, not the theme's
    // "previous page" arrow.
    const TextCommand commands[] = {
        {&TextWindow::newAction_, "FileNewItem", "Số liệu &mới", "Tạo một File mới", "Tạo tệp mới",
         ThemeIcon("document-new", "new"), TextMenu::File, false, 1, false},
        {&TextWindow::openAction_, "FileOpenItem", "Số liệu &cũ...", "Mở một File đã tồn tại", "Mở tệp đã có",
         ThemeIcon("document-open", "open"), TextMenu::File, false, 2, false},
        {&TextWindow::saveAction_, "FileSaveItem", "&Ghi tệp", "Ghi lại File đang soạn thảo", "Ghi tệp đang soạn thảo",
         ThemeIcon("document-save", "save"), TextMenu::File, false, 3, false},
        {&TextWindow::saveAsAction_, "FileSaveAsItem", "Ghi với tên &khác...",
         "Ghi lại File đang soạn thảo với tên mới", nullptr, ThemeIcon("document-save-as", "save-as"), TextMenu::File,
         false, 0, false},
        {&TextWindow::printAction_, "FilePrintItem", "&In ấn...", "In nội dung file văn bản hiện thời",
         "In nội dung văn bản hiện thời", ThemeIcon("document-print", "print"), TextMenu::File, true, 4, false},
        {&TextWindow::exitAction_, "FileExitItem", "&Quay về chương trình chính", "Exit this application",
         "Quay trở lại chương trình Fundo2000", OwnIcon(QStringLiteral("back")), TextMenu::File, true, 9, true},
        {&TextWindow::undoAction_, "EditUndoItem", "&Huỷ thao tác", "Huỷ bỏ thao tác vừa thực hiện",
         "Huỷ thao tác vừa thực hiện", ThemeIcon("edit-undo", "undo"), TextMenu::Edit, false, 5, true},
        {&TextWindow::cutAction_, "EditCutItem", "&Xoá", "Xoá đi đối tượng đang chọn", "Xoá đối tượng đang lựa chọn",
         ThemeIcon("edit-cut", "cut"), TextMenu::Edit, true, 6, false},
        {&TextWindow::copyAction_, "EditCopyItem", "&Chép", "Chép đối tượng đang lựa chọn vào vùng đệm",
         "Chép đối tượng đang lựa chọn vào vùng đệm", ThemeIcon("edit-copy", "copy"), TextMenu::Edit, false, 7, false},
        {&TextWindow::pasteAction_, "EditPasteItem", "&Dán", "Dán nội dung trong vùng đệm vào văn bản",
         "Dán nội dung trong vùng đệm vào", ThemeIcon("edit-paste", "paste"), TextMenu::Edit, false, 8, false},
    };

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenu"));
    QMenu* fileMenu = menuBar_->addMenu(QStringLiteral("&Tệp tin"));
    fileMenu->setObjectName(QStringLiteral("FileMenu"));
    fileMenu->menuAction()->setObjectName(QStringLiteral("FileMenu"));
    QMenu* editMenu = menuBar_->addMenu(QStringLiteral("&Soạn thảo"));
    editMenu->setObjectName(QStringLiteral("EditMenu"));
    editMenu->menuAction()->setObjectName(QStringLiteral("EditMenu"));

    std::vector<const TextCommand*> buttons;
    for (const TextCommand& c : commands) {
        auto* action = new QAction(c.icon, QString::fromUtf8(c.caption), this);
        action->setObjectName(QString::fromLatin1(c.name));
        action->setStatusTip(QString::fromUtf8(c.hint));
        // Menus show no tooltips, so the tooltip carries the toolbar's wording.
        action->setToolTip(QString::fromUtf8(c.toolHint != nullptr ? c.toolHint : c.hint));
        this->*c.action = action;
        QMenu* menu = c.menu == TextMenu::File ? fileMenu : editMenu;
        if (c.separatorBefore) {
            menu->addSeparator();
        }
        menu->addAction(action);
        if (c.button > 0) {
            buttons.push_back(&c);
        }
    }
    connect(newAction_, &QAction::triggered, this, &TextWindow::FileNew);
    connect(openAction_, &QAction::triggered, this, &TextWindow::FileOpen);
    connect(saveAction_, &QAction::triggered, this, &TextWindow::FileSave);
    connect(saveAsAction_, &QAction::triggered, this, &TextWindow::FileSaveAs);
    connect(printAction_, &QAction::triggered, this, &TextWindow::FilePrint);
    connect(exitAction_, &QAction::triggered, this, &TextWindow::FileExit);
    connect(undoAction_, &QAction::triggered, editor_, &QPlainTextEdit::undo);
    connect(cutAction_, &QAction::triggered, editor_, &QPlainTextEdit::cut);
    connect(copyAction_, &QAction::triggered, editor_, &QPlainTextEdit::copy);
    connect(pasteAction_, &QAction::triggered, editor_, &QPlainTextEdit::paste);

    // Help is a command of the menu bar itself, without a submenu.
    helpAction_ = menuBar_->addAction(QStringLiteral("&Giúp đỡ"));
    helpAction_->setObjectName(QStringLiteral("HelpMenu"));
    connect(helpAction_, &QAction::triggered, this, [this] { help_.ShowTopic(10); });

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    std::sort(buttons.begin(), buttons.end(),
              [](const TextCommand* x, const TextCommand* y) { return x->button < y->button; });
    for (const TextCommand* c : buttons) {
        if (c->separatorBeforeButton) {
            toolBar_->addSeparator();
        }
        toolBar_->addAction(this->*c->action);
    }
}

QString TextWindow::NamedFile() const { return captionFile_.isEmpty() ? shownFile_ : captionFile_; }

void TextWindow::UpdateCaption() {
    setWindowTitle(QFileInfo(NamedFile()).fileName() + QStringLiteral(" - ") + QCoreApplication::applicationName());
}

void TextWindow::SetText(const QString& text) {
    editor_->setPlainText(text);
    editor_->document()->setModified(false);
}

QString TextWindow::Text() const {
    // The raw text keeps no-break spaces and line separators that the
    // plain-text export would turn into blanks and line breaks.
    QString text = editor_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

bool TextWindow::LoadFile(const QString& path, bool missingIsError) {
    if (!missingIsError && !QFileInfo::exists(path)) {
        SetText(QString());
        return true;
    }
    std::string bytes;
    try {
        bytes = ReadWholeFile(S(path));
    } catch (const FileError& e) {
        ui_.ShowNotice("Không đọc được tệp " + e.path() + ": " + e.reason());
        return false;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) {
        ui_.ShowNotice("Tệp " + S(path) +
                       " có ký tự không đúng mã UTF-8; các ký tự đó được thay bằng dấu \xEF\xBF\xBD");
    }
    lineBreak_ = bytes.find("\r\n") == std::string::npos && bytes.find('\n') != std::string::npos
                     ? QStringLiteral("\n")
                     : QStringLiteral("\r\n");
    SetText(text);
    return true;
}

bool TextWindow::WriteText(const QString& path) {
    QString text = Text();
    if (lineBreak_ != QLatin1String("\n")) {
        text.replace(QLatin1Char('\n'), lineBreak_);
    }
    const QByteArray bytes = text.toUtf8();
    try {
        WriteFileAtomically(S(path), std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const FileError& e) {
        ui_.ShowNotice("Không ghi được tệp " + e.path() + ": " + e.reason());
        return false;
    }
    return true;
}

bool TextWindow::AskToSave() {
    if (!editor_->document()->isModified()) {
        return true;
    }
    if (!ui_.AskYesNo("Đã có nội dung soạn thảo, bạn có ghi lên tệp không? ")) {
        return true;
    }
    // The user wants the text kept: a failed write or a cancelled name
    // dialog stops the command rather than lose it.
    return FileSave();
}

void TextWindow::FileNew() {
    if (!AskToSave()) {
        return;
    }
    shownFile_ = kUntitled;
    captionFile_.clear();
    UpdateCaption();
    lineBreak_ = QStringLiteral("\r\n");
    SetText(QString());
    editor_->setFocus();
}

void TextWindow::FileOpen() {
    if (!AskToSave()) {
        return;
    }
    const QString path = askOpenFileName(QStringLiteral("Mở tệp tin số liệu"), state_.lastDir, kDataFilter);
    if (path.isEmpty() || !LoadFile(path, true)) {
        return;
    }
    shownFile_ = path;
    captionFile_.clear();
    UpdateCaption();
    editor_->setFocus();
    state_.lastDir = FolderOf(path);
}

bool TextWindow::FileSave() {
    if (reportMode_) {
        return false;
    }
    QString target;
    if (!libraryEditPath_.isEmpty()) {
        target = libraryEditPath_;
    } else if (shownFile_ != kUntitled) {
        target = shownFile_;
    } else {
        return FileSaveAs();
    }
    if (!WriteText(target)) {
        return false;
    }
    editor_->document()->setModified(false);
    return true;
}

bool TextWindow::FileSaveAs() {
    if (reportMode_) {
        return false;
    }
    const QString name = QFileInfo(Q(state_.problem.currentDataFile)).fileName();
    const QString chosen = askSaveFileName(QStringLiteral("Ghi tệp tin"), state_.lastDir, kDataFilter, name);
    if (chosen.isEmpty()) {
        return false;
    }
    const QString path = WithFdoExtension(chosen);
    if (QFileInfo::exists(path) && !confirmOverwrite(path)) {
        return false;
    }
    if (!WriteText(path)) {
        return false;
    }
    // Only a written file becomes the current data file.
    state_.problem.currentDataFile = S(path);
    editor_->setFocus();
    editor_->document()->setModified(false);
    state_.lastDir = FolderOf(path);
    return true;
}

void TextWindow::FileExit() {
    if (close()) {
        SetText(QString());
    }
}

void TextWindow::done(int result) {
    // Every way of closing (Back, the close box, Esc) passes here.
    if (isVisible() && !AskToSave()) {
        return;
    }
    QDialog::done(result);
}

void TextWindow::FilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer installed: the preview's print button writes a PDF file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(
            QDir(state_.lastDir).filePath(QFileInfo(NamedFile()).completeBaseName() + QStringLiteral(".pdf")));
    }
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("printPreview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &TextWindow::PaintPages);
    preview.exec();
}

qreal PrintPointSize(qreal widestAtCap, qreal printableWidth) {
    if (!(widestAtCap > printableWidth)) {
        return kPrintCapPoints;
    }
    return std::max(kPrintFloorPoints, kPrintCapPoints * printableWidth / widestAtCap);
}

QFont TextWindow::PrintFont(QPrinter* printer) const {
    const qreal width = PrintBody(printer).width();
    QFont font = editor_->font();
    font.setPointSizeF(kPrintCapPoints);
    // In a fixed-width font the widest line at one size is the widest at all.
    QString widest;
    qreal widestAtCap = 0;
    const QFontMetricsF capMetrics(font, printer);
    for (const QString& line : Text().split(QLatin1Char('\n'))) {
        const QString laidOut = ExpandTabs(line);
        const qreal advance = capMetrics.horizontalAdvance(laidOut);
        if (advance > widestAtCap) {
            widestAtCap = advance;
            widest = laidOut;
        }
    }
    qreal size = PrintPointSize(widestAtCap, width);
    // Advances do not scale exactly with the size: step down a little while
    // the widest line still overhangs (a few steps at most).
    for (int step = 0; step < 50 && size > kPrintFloorPoints; ++step) {
        font.setPointSizeF(size);
        if (QFontMetricsF(font, printer).horizontalAdvance(widest) <= width) {
            break;
        }
        size = std::max(kPrintFloorPoints, size - 0.05);
    }
    font.setPointSizeF(size);
    return QFont(font, printer);
}

void TextWindow::PaintPages(QPrinter* printer) {
    // Positions are measured from the paper's corner, so the header and the
    // page number can stand outside the 1 inch text margins.
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer)) {
        ui_.ShowNotice("Không in được: máy in chưa sẵn sàng");
        return;
    }
    const qreal inch = printer->resolution();
    const QRectF paper = printer->pageLayout().fullRectPixels(printer->resolution());
    const QRectF body = PrintBody(printer);

    const QFont textFont = PrintFont(printer);
    const QFontMetricsF textMetrics(textFont, printer);
    const qreal lineStep = textMetrics.lineSpacing();
    QFont pageFont(QStringLiteral("Tahoma"), 10);
    pageFont.setItalic(true);
    pageFont = QFont(pageFont, printer);
    const qreal pageLine = QFontMetricsF(pageFont, printer).height();

    int page = 1;
    auto decorate = [&] {
        painter.setFont(pageFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(body.left(), 0.5 * inch, body.width(), pageLine), Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("Fundo- Chương trình phân tích thiết kế móng đơn"));
        painter.drawText(QRectF(body.left(), paper.height() - 0.75 * inch, body.width(), pageLine),
                         Qt::AlignRight | Qt::AlignTop, QStringLiteral("Trang%1 ").arg(page));
    };
    decorate();

    QTextOption option;
    // The print size makes every line fit; only a line too wide even at the
    // smallest size continues on the next printed line instead of being cut.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(textMetrics.horizontalAdvance(QLatin1Char(' ')) * kTabColumns);
    qreal y = body.top();
    auto placeLine = [&] {
        // A page takes at least one line, even when it is shorter than one.
        if (y + lineStep > body.bottom() && y > body.top()) {
            printer->newPage();
            ++page;
            decorate();
            y = body.top();
        }
        const qreal top = y;
        y += lineStep;
        return top;
    };

    painter.setPen(Qt::black);
    const QStringList paragraphs = Text().split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            placeLine();
            continue;
        }
        QTextLayout layout(paragraph, textFont, printer);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each created line consumes text, so this ends within the paragraph's length.
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLineWidth(body.width());
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const qreal top = placeLine();
            painter.setFont(textFont);
            layout.lineAt(i).draw(&painter, QPointF(body.left(), top));
        }
    }
    painter.end();
}

void TextWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    editor_->setFocus();
    editor_->document()->setModified(false);
}

void TextWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        editor_->setFocus();
    }
}

void TextWindow::SetReportMode(bool on) {
    reportMode_ = on;
    editor_->setReadOnly(on);
    for (QAction* action :
         {newAction_, openAction_, saveAction_, saveAsAction_, undoAction_, cutAction_, copyAction_, pasteAction_}) {
        action->setEnabled(!on);
    }
}

void TextWindow::RunModal() {
    UpdateCaption();
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TextWindow::EditDataFile(const QString& path) {
    if (!LoadFile(path, true)) {
        return;
    }
    shownFile_ = path;
    UpdateCaption();
    RunModal();
}

void TextWindow::ViewReport(const QString& path) {
    SetReportMode(true);
    if (!LoadFile(path, false)) {
        SetText(QString());
    }
    // The caption names the report, not the data file edited last; before
    // any calculation there is no report to name.
    captionFile_ = path.isEmpty() ? kUntitled : path;
    RunModal();
    SetReportMode(false);
    captionFile_.clear();
    UpdateCaption();
}

void TextWindow::EditLibrary(const QString& path) {
    if (!LoadFile(path, true)) {
        return;
    }
    libraryEditPath_ = path;
    captionFile_ = path;
    RunModal();
    libraryEditPath_.clear();
    captionFile_.clear();
    UpdateCaption();
}

}  // namespace fundo
