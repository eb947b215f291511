// The notice, question and progress windows as the user meets them: whole
// messages, wrapped beyond the wrap width, selectable; the progress window
// clear of the menus and no longer on top once its task has ended.
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "shell/main/main_window.h"
#include "shell/text/message_windows.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

namespace {

// About 500 characters of Vietnamese words, as a long notice would read.
QString LongMessage(int characters) {
    const QString words = QStringLiteral(
        "Tệp /home/kysu/congtrinh/mong/Baitoan1.FDO không ghi được vì thư mục chỉ đọc; độ lún tính toán lớn hơn "
        "độ lún cho phép - Bạn cần tăng kích thước đáy móng hoặc kiểm tra lại các lớp đất dưới móng. ");
    QString text;
    while (text.size() < characters) {
        text += words;
    }
    return text.left(characters);
}

// Shows `text` in the notice or the question window and hands the window to
// `inspect` while it is up; the window is closed afterwards however the
// inspection ends.
void WhileShown(bool question, const QString& text,
                const std::function<void(QDialog&, fundo::MessageLabel&)>& inspect) {
    fundo::NoticeWindow notice;
    fundo::QuestionWindow asking(nullptr);
    QDialog& window = question ? static_cast<QDialog&>(asking) : notice;
    fundo::MessageLabel& label = question ? *asking.message() : *notice.message();
    bool ran = false;
    QTimer::singleShot(0, &window, [&] {
        ran = true;
        inspect(window, label);
        window.reject();
    });
    if (question) {
        asking.Ask(text);
    } else {
        notice.ShowMessage(text);
    }
    QVERIFY(ran);
}

// Closes every notice or question that opens, recording its text, so that a
// run which unexpectedly asks something fails instead of waiting for a user.
class DialogCloser : public QObject {
public:
    std::vector<QString> shown;
    DialogCloser() { qApp->installEventFilter(this); }
    ~DialogCloser() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && dialog->isModal()) {
                const auto* label = dialog->findChild<fundo::MessageLabel*>();
                shown.push_back(label != nullptr ? label->text() : dialog->objectName());
                QTimer::singleShot(0, dialog, &QDialog::reject);
            }
        }
        return false;
    }
};

}  // namespace

class MessageWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void messagesAreShownWhole_data() {
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("characters");
        QTest::newRow("notice, one line") << false << 40;
        QTest::newRow("notice, 500 characters") << false << 500;
        QTest::newRow("question, one line") << true << 40;
        QTest::newRow("question, 500 characters") << true << 500;
    }
    void messagesAreShownWhole() {
        QFETCH(bool, question);
        QFETCH(int, characters);
        int shortHeight = 0;
        WhileShown(question, LongMessage(40),
                   [&](QDialog& window, fundo::MessageLabel&) { shortHeight = window.height(); });
        const QString text = LongMessage(characters);
        WhileShown(question, text, [&](QDialog& window, fundo::MessageLabel& label) {
            QCOMPARE(label.text(), text);  // nothing left out or elided
            QVERIFY(label.textInteractionFlags().testFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
            // The label has all the room its text needs, and the window all
            // the room the label takes.
            QVERIFY(label.width() >= label.sizeHint().width());
            QVERIFY(label.height() >= label.heightForWidth(label.width()));
            const QRect inWindow(label.mapTo(&window, QPoint(0, 0)), label.size());
            QVERIFY(window.rect().contains(inWindow));
            QVERIFY(label.width() <= fundo::MessageWrapWidth());
            for (auto* button : window.findChildren<QPushButton*>()) {
                const QRect at(button->mapTo(&window, QPoint(0, 0)), button->size());
                QVERIFY(window.rect().contains(at));
                QVERIFY(!at.intersects(inWindow));
            }
            if (characters > 100) {
                QVERIFY(window.height() > shortHeight);  // wrapped onto more lines
            } else {
                QCOMPARE(window.height(), shortHeight);
            }
        });
    }

    void messageTextCanBeCopied() {
        const QString text = LongMessage(120);
        WhileShown(false, text, [&](QDialog&, fundo::MessageLabel& label) {
            label.setFocus();
            label.setSelection(0, static_cast<int>(text.size()));
            QCOMPARE(label.selectedText(), text);
            QTest::keySequence(&label, QKeySequence::Copy);
            QCOMPARE(QGuiApplication::clipboard()->text(), text);
        });
    }

    void wrapsOnlyBeyondTheWrapWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("belowNatural");  // wrap width = the text's own width less this
        QTest::addColumn<bool>("wraps");
        const QString sentence = LongMessage(140);
        QTest::newRow("wrap width exactly the text's width") << sentence << 0 << false;
        QTest::newRow("one pixel narrower") << sentence << 1 << true;
        QTest::newRow("well narrower") << sentence << 300 << true;
        // A run with no place to break is never cut: the message widens.
        QTest::newRow("a run without breaks") << QString(150, QChar(0x0111)) << 300 << false;
    }
    void wrapsOnlyBeyondTheWrapWidth() {
        QFETCH(QString, text);
        QFETCH(int, belowNatural);
        QFETCH(bool, wraps);
        fundo::MessageLabel label(nullptr);
        label.SetMessage(text, 100000);
        const QSize natural = label.sizeHint();
        QVERIFY(natural.width() > 420 + belowNatural);
        const int wrapWidth = natural.width() - belowNatural;
        label.SetMessage(text, wrapWidth);
        if (wraps) {
            QCOMPARE(label.sizeHint().width(), wrapWidth);
            QVERIFY(label.sizeHint().height() > natural.height());
        } else {
            QCOMPARE(label.sizeHint(), natural);
        }
    }

    void hugeMessageScrollsInsideTheScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("down");    // scrolls down
        QTest::addColumn<bool>("across");  // scrolls across
        QTest::newRow("thousands of words") << LongMessage(30000) << true << false;
        QTest::newRow("one endless word") << QString(3000, 'x') << false << true;
    }
    void hugeMessageScrollsInsideTheScreen() {
        QFETCH(QString, text);
        QFETCH(bool, down);
        QFETCH(bool, across);
        WhileShown(false, text, [&](QDialog& window, fundo::MessageLabel& label) {
            QCOMPARE(label.text(), text);
            QVERIFY(label.width() >= label.sizeHint().width());
            QVERIFY(label.height() >= label.heightForWidth(label.width()));
            auto* view = window.findChild<fundo::MessageView*>();
            QVERIFY(view != nullptr);
            QCOMPARE(view->height() == fundo::MessageMaxHeight(), down);
            QCOMPARE(view->verticalScrollBar()->maximum() > 0, down);
            QCOMPARE(view->width() == fundo::MessageMaxWidth(), across);
            QCOMPARE(view->horizontalScrollBar()->maximum() > 0, across);
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY(window.height() <= screen.height());
            QVERIFY(window.width() <= screen.width());
        });
    }

    void progressOpensAtLowerRightAndEndsOnTop() {
        QWidget owner;
        owner.setGeometry(60, 40, 700, 520);
        owner.show();
        fundo::QtUserInterface ui(&owner, nullptr);
        fundo::ProgressWindow* progress = ui.progressWindow();
        ui.SetProgressTitle("Chương trình Fundo - Tiến hành đọc tệp số liệu");
        ui.ShowProgress();
        QVERIFY(progress->isVisible());
        QVERIFY(progress->staysOnTop());
        auto checkPlace = [&] {
            const QRect frame = progress->frameGeometry();
            const QRect area = owner.frameGeometry();
            QVERIFY(area.contains(frame));
            // In the lower right corner, clear of the menus at the top left.
            QVERIFY(frame.top() > area.center().y());
            QVERIFY(frame.center().x() > area.center().x());
            QVERIFY(area.right() - frame.right() <= 64);
            QVERIFY(area.bottom() - frame.bottom() <= 64);
        };
        checkPlace();

        ui.SetProgress("Đã đọc xong tệp số liệu", 100);
        const QPoint at = progress->pos();
        ui.EndProgress();
        // It stays with its last task, where it was, but no longer on top.
        QVERIFY(progress->isVisible());
        QVERIFY(!progress->staysOnTop());
        QCOMPARE(progress->task(), QString("Đã đọc xong tệp số liệu"));
        QCOMPARE(progress->position(), 100);
        QCOMPARE(progress->pos(), at);
        ui.EndProgress();  // twice changes nothing
        QVERIFY(progress->isVisible());

        // A window left open keeps the place the user gave it.
        progress->move(80, 70);
        ui.ShowProgress();
        QVERIFY(progress->staysOnTop());
        QCOMPARE(progress->pos(), QPoint(80, 70));
        ui.EndProgress();

        // Closed by its button, it opens again at the lower right.
        progress->findChild<QPushButton*>("bitb_ketthuc")->click();
        QVERIFY(!progress->isVisible());
        ui.ShowProgress();
        checkPlace();
        QVERIFY(progress->staysOnTop());
        ui.EndProgress();
    }

    void loadAndCalculationLeaveTheProgressBeside_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("load") << "";
        QTest::newRow("calculation") << "mnutinh";
    }
    void loadAndCalculationLeaveTheProgressBeside() {
        QFETCH(QString, command);
        fundo::testing::ScratchDir dir;
        const std::string data = dir.File("vidu.FDO");
        fundo::WriteFileAtomically(data, fundo::ReadWholeFile(FUNDO_DATA_DIR "/vidu_thietke_cotchunhat.FDO"));
        fundo::MainWindowOptions options;
        options.programDir = QString::fromStdString(dir.path());
        options.startVersionCheck = false;
        fundo::MainWindow window(options);  // with its own message windows
        window.setGeometry(20, 20, 760, 560);
        window.show();
        DialogCloser closer;
        window.OpenDataFile(QString::fromStdString(data));
        auto* ui = dynamic_cast<fundo::QtUserInterface*>(&window.ui());
        QVERIFY(ui != nullptr);
        fundo::ProgressWindow* progress = ui->progressWindow();
        if (!command.isEmpty()) {
            progress->close();
            window.findChild<QAction*>(command)->trigger();
        }
        QVERIFY(closer.shown.empty());
        QVERIFY(progress->isVisible());
        QVERIFY(!progress->staysOnTop());
        QVERIFY(window.frameGeometry().contains(progress->frameGeometry()));
        QVERIFY(progress->frameGeometry().top() > window.frameGeometry().center().y());
        window.close();
    }
};
FUNDO_SHELL_TEST(MessageWindowsTest);

#include "message_windows_test.moc"
