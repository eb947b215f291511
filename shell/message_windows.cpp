/*
 * Builds the message windows in code and puts the UserInterface calls on top of them.
 * QtUserInterface makes its four windows up front and passes each call on to one of them. The
 * notice, question and prompt windows run a modal loop in exec(), so the calling command waits
 * there until the user has answered. The progress window does not block; it repaints when the
 * working code reports a step and lets pending events run. The windows are used again from call to
 * call, so text, cursor and answer are set afresh before a modal window is shown.
 */
#include "shell/message_windows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/app_state.h"
#include "shell/dialog_kit.h"

namespace fundo {

namespace {

// Read-only still lets the user select, copy and scroll a text wider than the line. The parent
// owns the edit.
QLineEdit* ReadOnlyLine(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(420);
    return edit;
}

}  // namespace

NoticeWindow::NoticeWindow(QWidget* parent) : QDialog(parent), messageEdit_(ReadOnlyLine(this, "Edit1")) {
    setObjectName(QStringLiteral("Tfrm_thongbao"));
    setWindowTitle(QStringLiteral("Thông báo của chương trình Fundo2000"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* ok = MakeButton(this, QStringLiteral("Nhận"), "bitb_nhan", QStringLiteral("Đóng cửa sổ thông báo lại"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(messageEdit_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(CentredButtonRow({ok}));
    // The window takes the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Returns once the window is closed. The result of exec() is dropped, as button, Esc and close box
// all mean the same here.
void NoticeWindow::ShowMessage(const QString& text) {
    messageEdit_->setText(text);
    // setText leaves the cursor at the end, which would show the tail of a long text; position 0
    // shows its beginning.
    messageEdit_->setCursorPosition(0);
    adjustSize();
    CentreOnScreen(this);
    // Looked up by the name given to MakeButton in the constructor; the two spellings must stay
    // the same or there is no button to focus.
    findChild<QPushButton*>(QStringLiteral("bitb_nhan"))->setFocus();
    exec();
}

QuestionWindow::QuestionWindow(HelpSystem* help, QWidget* parent)
    : QDialog(parent), questionEdit_(ReadOnlyLine(this, "Edit1")), help_(help) {
    setObjectName(QStringLiteral("Tfrm_hoidap"));
    setWindowTitle(QStringLiteral("Thông báo  của chương trình Fundo2000"));
    auto* yes = MakeButton(this, QStringLiteral("Đồ&ng ý "), "bitb_dongy",
                       QStringLiteral("Đồng ý với quyết định của chương trình"));
    auto* no = MakeButton(this, QStringLiteral("&Không "), "bitb_khong",
                      QStringLiteral("Không đồng ý với quyết định của chương trình"));
    auto* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "bitb_giup", QStringLiteral("Các trợ giúp trực tuyến"));
    yes->setDefault(true);
    // The flag must be set before accept(), because Ask reads it as soon as the modal loop ends.
    connect(yes, &QPushButton::clicked, this, [this] {
        traloiht = true;
        accept();
    });
    // "Không" is the cancel button: Esc and the close box come here too.
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // Help leaves the question open, as neither accept() nor reject() is called. With a null help
    // system the button does nothing.
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (help_ != nullptr) {
            help_->ShowTopic(60);
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(questionEdit_);
    layout->addLayout(CentredButtonRow({yes, no, helpButton}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The answer comes back through traloiht, not through the result of exec(). Esc, for example, runs
// reject(), the flag stays false and the caller gets "no".
bool QuestionWindow::Ask(const QString& text) {
    // A question closed without an answer counts as "no", never as an
    // answer left over from an earlier question.
    traloiht = false;
    questionEdit_->setText(text);
    questionEdit_->setCursorPosition(0);
    adjustSize();
    CentreOnScreen(this);
    findChild<QPushButton*>(QStringLiteral("bitb_dongy"))->setFocus();
    exec();
    return traloiht;
}

// Qt::Window makes this a window of its own even when it has a parent; the parent still owns it.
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
    // QProgressBar ignores a value outside its range: a percent of 120 leaves the bar where it
    // was.
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    auto* close = MakeButton(this, QStringLiteral("&Kết thúc "), "bitb_ketthuc", QString());
    // Closing only hides the window, since it is not set to be deleted on close; ShowProgress can
    // bring it back.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(taskLabel_);
    layout->addWidget(progressBar_);
    layout->addLayout(RightButtonRow({close}));
}

// Handles no events, so the new text appears when events are next processed.
void ProgressWindow::SetTask(const QString& task) { taskLabel_->setText(task); }

// Processing events here lets timers and queued slots run in the middle of the caller's work.
// Clicks and keys are held back until input is processed again, so a click on the close button
// takes effect late.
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
    // The limit also cuts a proposed value: "123456789.12345" would be shown, and returned, as
    // "123456789.123".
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

// Returns the text unchecked, possibly empty; judging it is left to the caller.
QString ValuePromptWindow::Prompt(const QString& question, const QString& proposed) {
    questionLabel_->setText(question);
    valueEdit_->setText(proposed);
    // With the proposal selected, typing replaces it and Enter alone keeps it.
    valueEdit_->selectAll();
    valueEdit_->setFocus();
    exec();
    return valueEdit_->text();
}

// QDialog sends both Esc and the close event through this virtual method, so one override covers
// both.
void ValuePromptWindow::reject() { accept(); }

// The windows belong to `parent` by Qt's ownership; this class holds plain pointers to them, which
// end with it.
QtUserInterface::QtUserInterface(QWidget* parent, HelpSystem* help)
    : noticeWindow_(new NoticeWindow(parent)),
      questionWindow_(new QuestionWindow(help, parent)),
      progressWindow_(new ProgressWindow(parent)),
      promptWindow_(new ValuePromptWindow(parent)) {}

void QtUserInterface::SetHelp(HelpSystem* help) {
    // The question window takes its help system in the constructor alone, so a new one replaces
    // it. Pointers got earlier from questionWindow() end here, and this must not run while a
    // question is open.
    delete questionWindow_;
    questionWindow_ = new QuestionWindow(help, noticeWindow_->parentWidget());
}

void QtUserInterface::ShowNotice(const std::string& text) { noticeWindow_->ShowMessage(Q(text)); }

bool QtUserInterface::AskYesNo(const std::string& text) { return questionWindow_->Ask(Q(text)); }

void QtUserInterface::SetProgressTitle(const std::string& title) { progressWindow_->setWindowTitle(Q(title)); }

void QtUserInterface::ShowProgress() {
    progressWindow_->show();
    progressWindow_->raise();
}

void QtUserInterface::SetProgressTask(const std::string& task) { progressWindow_->SetTask(Q(task)); }

void QtUserInterface::SetProgress(const std::string& task, int percent) {
    progressWindow_->SetTaskAndPosition(Q(task), percent);
}

std::string QtUserInterface::PromptValue(const std::string& question, const std::string& proposed) {
    return S(promptWindow_->Prompt(Q(question), Q(proposed)));
}

}  // namespace fundo
