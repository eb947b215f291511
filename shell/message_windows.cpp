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

QLineEdit* ReadOnlyLine(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(420);
    return edit;
}

}  // namespace

Tfrm_thongbao::Tfrm_thongbao(QWidget* parent) : QDialog(parent), text_(ReadOnlyLine(this, "Edit1")) {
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
    row->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfrm_thongbao::ShowMessage(const QString& text) {
    text_->setText(text);
    text_->setCursorPosition(0);
    adjustSize();
    CentreOnScreen(this);
    findChild<QPushButton*>(QStringLiteral("bitb_nhan"))->setFocus();
    exec();
}

Tfrm_hoidap::Tfrm_hoidap(HelpSystem* help, QWidget* parent)
    : QDialog(parent), text_(ReadOnlyLine(this, "Edit1")), help_(help) {
    setObjectName(QStringLiteral("Tfrm_hoidap"));
    setWindowTitle(QStringLiteral("Thông báo  của chương trình Fundo2000"));
    auto* yes = MakeButton(this, QStringLiteral("Đồ&ng ý "), "bitb_dongy",
                       QStringLiteral("Đồng ý với quyết định của chương trình"));
    auto* no = MakeButton(this, QStringLiteral("&Không "), "bitb_khong",
                      QStringLiteral("Không đồng ý với quyết định của chương trình"));
    auto* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "bitb_giup", QStringLiteral("Các trợ giúp trực tuyến"));
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, [this] {
        traloiht = true;
        accept();
    });
    // "Không" is the cancel button: Esc and the close box come here too.
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (help_ != nullptr) {
            help_->ShowTopic(60);
        }
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addWidget(helpButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool Tfrm_hoidap::Ask(const QString& text) {
    // A question closed without an answer counts as "no", never as an
    // answer left over from an earlier question.
    traloiht = false;
    text_->setText(text);
    text_->setCursorPosition(0);
    adjustSize();
    CentreOnScreen(this);
    findChild<QPushButton*>(QStringLiteral("bitb_dongy"))->setFocus();
    exec();
    return traloiht;
}

Tfrmtiendo::Tfrmtiendo(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), task_(new QLabel(this)), bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("Tfrmtiendo"));
    setWindowTitle(QStringLiteral("Tiến độ thực hiện của chương trình"));
    auto* caption = new QLabel(QStringLiteral("Công việc đang thực hiện :"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    task_->setObjectName(QStringLiteral("lblcongviec"));
    task_->setMinimumWidth(420);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    auto* close = MakeButton(this, QStringLiteral("&Kết thúc "), "bitb_ketthuc", QString());
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(task_);
    layout->addWidget(bar_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void Tfrmtiendo::SetTask(const QString& task) { task_->setText(task); }

void Tfrmtiendo::SetTaskAndPosition(const QString& task, int percent) {
    task_->setText(task);
    bar_->setValue(percent);
    // Let the windows repaint while the caller works on.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString Tfrmtiendo::task() const { return task_->text(); }
int Tfrmtiendo::position() const { return bar_->value(); }

Tfrmnhap::Tfrmnhap(QWidget* parent)
    : QDialog(parent), question_(new QLabel(this)), value_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("Tfrmnhap"));
    setWindowTitle(QStringLiteral("Nhập giá trị "));
    question_->setObjectName(QStringLiteral("lblcauhoi"));
    question_->setWordWrap(true);
    question_->setMinimumWidth(420);
    auto* label = new QLabel(QStringLiteral("Giá trị đưa vào"), this);
    label->setObjectName(QStringLiteral("Label1"));
    value_->setObjectName(QStringLiteral("edigiatri"));
    value_->setMaxLength(13);
    auto* ok = MakeButton(this, QStringLiteral("&Nhận "), "bitb_nhan", QString());
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(value_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

QString Tfrmnhap::Prompt(const QString& question, const QString& proposed) {
    question_->setText(question);
    value_->setText(proposed);
    value_->selectAll();
    value_->setFocus();
    exec();
    return value_->text();
}

void Tfrmnhap::reject() { accept(); }

QtUserInterface::QtUserInterface(QWidget* parent, HelpSystem* help)
    : notice_(new Tfrm_thongbao(parent)),
      question_(new Tfrm_hoidap(help, parent)),
      progress_(new Tfrmtiendo(parent)),
      prompt_(new Tfrmnhap(parent)) {}

void QtUserInterface::SetHelp(HelpSystem* help) {
    delete question_;
    question_ = new Tfrm_hoidap(help, notice_->parentWidget());
}

void QtUserInterface::ShowNotice(const std::string& text) { notice_->ShowMessage(Q(text)); }

bool QtUserInterface::AskYesNo(const std::string& text) { return question_->Ask(Q(text)); }

void QtUserInterface::SetProgressTitle(const std::string& title) { progress_->setWindowTitle(Q(title)); }

void QtUserInterface::ShowProgress() {
    progress_->show();
    progress_->raise();
}

void QtUserInterface::SetProgressTask(const std::string& task) { progress_->SetTask(Q(task)); }

void QtUserInterface::SetProgress(const std::string& task, int percent) {
    progress_->SetTaskAndPosition(Q(task), percent);
}

std::string QtUserInterface::PromptValue(const std::string& question, const std::string& proposed) {
    return S(prompt_->Prompt(Q(question), Q(proposed)));
}

}  // namespace fundo
