/*
 * Builds the windows that show notices, ask yes/no questions, report progress and take a typed
 * value, and the user interface object that forwards its calls to them. The windows are kept
 * between calls, so each call replaces the text left by the one before. Notices and questions are
 * measured against the screen, fitted to their text, centred and run modally until closed.
 * Progress is modeless: BeginTask brings the window to the front, updates change its text and bar
 * while the caller works on, and EndTask lets other windows cover it again.
 */
#include "shell/text/message_windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "shell/dialogs/dialog_kit.h"
#include "shell/main/app_state.h"

namespace fundo {

namespace {

// Narrower messages keep the width the windows always had.
constexpr int kMessageMinWidth = 420;
// Room between the progress window and its parent's lower right corner,
// enough to leave the status bar in sight.
constexpr int kProgressMargin = 32;

// The primary screen without the areas the desktop reserves, such as a task bar. The fixed size
// serves when there is no screen, so the callers need no check for null.
QRect AvailableScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// Half the screen, but not below the minimum: an area 1920 wide gives 960, one 800 wide gives 420
// rather than 400.
int MessageWrapWidth() { return std::max(kMessageMinWidth, AvailableScreenArea().width() / 2); }

// An area 1024 wide lets a message grow to 944 before it scrolls sideways.
int MessageMaxWidth() { return std::max(kMessageMinWidth, AvailableScreenArea().width() - 80); }

// An area 768 high gives 512; the floor of 200 takes over for areas lower than 300.
int MessageMaxHeight() { return std::max(200, AvailableScreenArea().height() * 2 / 3); }

MessageLabel::MessageLabel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("Edit1"));
    // Keeps Qt from taking a text for rich text, so a character such as '<' is shown as it is.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Measures the text twice: without wrapping for its natural width, then with wrapping for its
// widest unbreakable run. The width chosen from these fixes the height.
void MessageLabel::SetMessage(const QString& text, int wrapWidth) {
    setWordWrap(false);
    setText(text);
    // The base class is named because our own sizeHint() returns needed_, which still holds the
    // size of the previous message.
    const int natural = QLabel::sizeHint().width();
    setWordWrap(true);
    // A run with no break in it that is wider than the wrap width widens
    // the message rather than being cut.
    const int unbreakable = QLabel::minimumSizeHint().width();
    // With a wrap width of 683, a natural width of 900 gives 683 and one of 300 gives 420; an
    // unbreakable run of 800 gives 800.
    const int width = std::max({std::min(natural, wrapWidth), unbreakable, kMessageMinWidth});
    needed_ = QSize(width, heightForWidth(width));
    updateGeometry();
}

MessageView::MessageView(QWidget* parent) : QScrollArea(parent), label_(new MessageLabel(this)) {
    setObjectName(QStringLiteral("messageView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The label keeps the size SetMessage gives it instead of being fitted to the view; that is
    // what makes the scroll bars appear for a large message.
    setWidgetResizable(false);
    setWidget(label_);
    // The message sits on the window's own background, as a label does.
    viewport()->setAutoFillBackground(false);
}

// The label has to be measured before it is resized, as the view does not resize it. The limits
// are read again for each message, and the scroll bars go back to the start because the last
// message may have left them elsewhere.
void MessageView::SetMessage(const QString& text) {
    label_->SetMessage(text, MessageWrapWidth());
    label_->resize(label_->sizeHint());
    maxWidth_ = MessageMaxWidth();
    maxHeight_ = MessageMaxHeight();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    updateGeometry();
}

// A scroll bar takes room from the message, so cutting one direction adds the bar's thickness to
// the other. With limits of 944 x 512 and bars of 16, a message of 1200 x 100 gives 944 x 116. The
// width comes first so that the height test counts the horizontal bar: 1200 x 500 becomes 944 x
// 516, then 960 x 512.
QSize MessageView::sizeHint() const {
    QSize size = label_->sizeHint();
    if (size.width() > maxWidth_) {
        size = {maxWidth_, size.height() + horizontalScrollBar()->sizeHint().height()};
    }
    if (size.height() > maxHeight_) {
        size = {size.width() + verticalScrollBar()->sizeHint().width(), maxHeight_};
    }
    return size;
}

NoticeWindow::NoticeWindow(QWidget* parent) : QDialog(parent), messageView_(new MessageView(this)) {
    setObjectName(QStringLiteral("Tfrm_thongbao"));
    setWindowTitle(QStringLiteral("Thông báo của chương trình Fundo2000"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* ok = MakeButton(this, QStringLiteral("Nhận"), "bitb_nhan", QStringLiteral("Đóng cửa sổ thông báo lại"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(messageView_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(CentredButtonRow({ok}));
    // The window takes the size of its message each time it is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The text must be in place before adjustSize(), and the size settled before centring.
void NoticeWindow::ShowMessage(const QString& text) {
    messageView_->SetMessage(text);
    adjustSize();
    CentreOnScreen(this);
    // Looked up by the name given to MakeButton in the constructor; the two must stay the same.
    findChild<QPushButton*>(QStringLiteral("bitb_nhan"))->setFocus();
    exec();
}

QuestionWindow::QuestionWindow(HelpSystem* help, QWidget* parent)
    : QDialog(parent), questionView_(new MessageView(this)), help_(help) {
    setObjectName(QStringLiteral("Tfrm_hoidap"));
    setWindowTitle(QStringLiteral("Thông báo  của chương trình Fundo2000"));
    auto* yes = MakeButton(this, QStringLiteral("Đồ&ng ý "), "bitb_dongy",
                       QStringLiteral("Đồng ý với quyết định của chương trình"));
    auto* no = MakeButton(this, QStringLiteral("&Không "), "bitb_khong",
                      QStringLiteral("Không đồng ý với quyết định của chương trình"));
    auto* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "bitb_giup", QStringLiteral("Các trợ giúp trực tuyến"));
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, [this] {
        // Set before accept() ends the exec() in Ask, which returns this flag and not the dialog's
        // result code.
        traloiht = true;
        accept();
    });
    // "Không" is the cancel button: Esc and the close box come here too.
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // Help leaves the question open and unanswered; without a help system the button does nothing.
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (help_ != nullptr) {
            help_->ShowTopic(60);
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(questionView_);
    layout->addLayout(CentredButtonRow({yes, no, helpButton}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool QuestionWindow::Ask(const QString& text) {
    // A question closed without an answer counts as "no", never as an
    // answer left over from an earlier question.
    traloiht = false;
    questionView_->SetMessage(text);
    adjustSize();
    CentreOnScreen(this);
    // The previous question may have left the focus on another button, so it is put back on "yes"
    // each time.
    findChild<QPushButton*>(QStringLiteral("bitb_dongy"))->setFocus();
    exec();
    return traloiht;
}

// Qt::Window makes this a window of its own although it has a parent; the parent still owns it and
// guides its placing.
ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      taskLabel_(new QLabel(this)),
      progressBar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("Tfrmtiendo"));
    setWindowTitle(QStringLiteral("Tiến độ thực hiện của chương trình"));
    auto* caption = new QLabel(QStringLiteral("Công việc đang thực hiện :"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    taskLabel_->setObjectName(QStringLiteral("lblcongviec"));
    taskLabel_->setMinimumWidth(420);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    auto* close = MakeButton(this, QStringLiteral("&Kết thúc "), "bitb_ketthuc", QString());
    // close() hides the window without deleting it, so the next BeginTask can show it again.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(taskLabel_);
    layout->addWidget(progressBar_);
    layout->addLayout(RightButtonRow({close}));
}

// Only a hidden window is placed, so one still open from an earlier task stays where the user
// moved it. Its size is adjusted first because the placing depends on it.
void ProgressWindow::BeginTask() {
    if (!isVisible()) {
        adjustSize();
        PlaceAtLowerRight();
    }
    SetStaysOnTop(true);
    show();
    raise();
}

void ProgressWindow::EndTask() { SetStaysOnTop(false); }

void ProgressWindow::SetStaysOnTop(bool on) {
    // Setting the flag again would hide and reshow the window for nothing.
    if (staysOnTop() == on) {
        return;
    }
    // New flags hide the window; it comes back where it stood, without
    // taking the focus from the window the user works in.
    const bool shown = isVisible();
    // Read before the flag changes, as is the visibility; a window that was hidden stays hidden.
    const QPoint at = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) {
        move(at);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        // Reset so that a later show() can activate the window as usual.
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

void ProgressWindow::PlaceAtLowerRight() {
    // The parent may be a widget inside a window, so the window around it is taken.
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QRect screenArea = AvailableScreenArea();
    // A hidden parent gives no useful place, so the corner of the screen is used instead.
    const QRect area = owner != nullptr && owner->isVisible() ? owner->frameGeometry() : screenArea;
    QSize frame = frameGeometry().size();
    if (frame == size()) {
        // Never shown yet: the title bar is not known, so allow for one.
        frame.rheight() += style()->pixelMetric(QStyle::PM_TitleBarHeight);
    }
    // QRect::right() is left + width - 1, hence the + 1. For a parent at (100, 100) of 1000 x 700
    // and a frame of 460 x 150, the corner is (1100 - 32 - 460, 800 - 32 - 150) = (608, 618).
    QPoint at(area.right() + 1 - kProgressMargin - frame.width(), area.bottom() + 1 - kProgressMargin - frame.height());
    // Inside the parent where it is large enough, and always on the screen.
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    // std::clamp needs an upper bound no lower than its lower one. A frame 1100 wide on a screen
    // of 1024 would give -76, so the inner max raises it to the left edge.
    at.setX(std::clamp(at.x(), screenArea.left(), std::max(screenArea.left(), screenArea.right() + 1 - frame.width())));
    at.setY(std::clamp(at.y(), screenArea.top(), std::max(screenArea.top(), screenArea.bottom() + 1 - frame.height())));
    move(at);
}

// Changes the text only: the bar keeps its value, and no events are processed here.
void ProgressWindow::SetTask(const QString& task) { taskLabel_->setText(task); }

// QProgressBar ignores a value outside 0 to 100, so such a percent changes the text but not the
// bar. User input stays queued during the repaint, so a click cannot start another command in the
// middle of the caller's work.
void ProgressWindow::SetTaskAndPosition(const QString& task, int percent) {
    taskLabel_->setText(task);
    progressBar_->setValue(percent);
    // Let the windows repaint while the caller works on.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString ProgressWindow::task() const { return taskLabel_->text(); }
int ProgressWindow::position() const { return progressBar_->value(); }

ValuePromptWindow::ValuePromptWindow(QWidget* parent)
    : QDialog(parent), questionLabel_(new QLabel(this)), valueEdit_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("Tfrmnhap"));
    setWindowTitle(QStringLiteral("Nhập giá trị "));
    questionLabel_->setObjectName(QStringLiteral("lblcauhoi"));
    questionLabel_->setWordWrap(true);
    questionLabel_->setMinimumWidth(420);
    auto* label = new QLabel(QStringLiteral("Giá trị đưa vào"), this);
    label->setObjectName(QStringLiteral("Label1"));
    valueEdit_->setObjectName(QStringLiteral("edigiatri"));
    // The limit also holds for the proposed value: Prompt shows only its first 13 characters.
    valueEdit_->setMaxLength(13);
    auto* ok = MakeButton(this, QStringLiteral("&Nhận "), "bitb_nhan", QString());
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(valueEdit_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(questionLabel_);
    layout->addLayout(row);
    layout->addLayout(RightButtonRow({ok}));
}

// The proposal is selected, so typing replaces it and Enter takes it as it is. The text comes back
// without any check or conversion and may be empty.
QString ValuePromptWindow::Prompt(const QString& question, const QString& proposed) {
    questionLabel_->setText(question);
    valueEdit_->setText(proposed);
    valueEdit_->selectAll();
    valueEdit_->setFocus();
    exec();
    return valueEdit_->text();
}

// QDialog sends both Esc and the close box through reject(), so this one override covers them.
void ValuePromptWindow::reject() { accept(); }

// A parent that is given owns all four windows, so this object must not be used after that parent
// is gone.
QtUserInterface::QtUserInterface(QWidget* parent, HelpSystem* help)
    : noticeWindow_(new NoticeWindow(parent)),
      questionWindow_(new QuestionWindow(help, parent)),
      progressWindow_(new ProgressWindow(parent)),
      promptWindow_(new ValuePromptWindow(parent)) {}

// The question window takes its help system only when constructed, so it is built anew. Pointers
// obtained earlier from questionWindow() become invalid, and no question may be open during the
// call.
void QtUserInterface::SetHelp(HelpSystem* help) {
    delete questionWindow_;
    questionWindow_ = new QuestionWindow(help, noticeWindow_->parentWidget());
}

void QtUserInterface::ShowNotice(const std::string& text) { noticeWindow_->ShowMessage(Q(text)); }

bool QtUserInterface::AskYesNo(const std::string& text) { return questionWindow_->Ask(Q(text)); }

void QtUserInterface::SetProgressTitle(const std::string& title) { progressWindow_->setWindowTitle(Q(title)); }

// Pair this with EndProgress, or the window stays above the others after the work is done.
void QtUserInterface::ShowProgress() { progressWindow_->BeginTask(); }

void QtUserInterface::EndProgress() { progressWindow_->EndTask(); }

void QtUserInterface::SetProgressTask(const std::string& task) { progressWindow_->SetTask(Q(task)); }

void QtUserInterface::SetProgress(const std::string& task, int percent) {
    progressWindow_->SetTaskAndPosition(Q(task), percent);
}

std::string QtUserInterface::PromptValue(const std::string& question, const std::string& proposed) {
    return S(promptWindow_->Prompt(Q(question), Q(proposed)));
}

}  // namespace fundo
