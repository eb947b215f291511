/*
 * Drives the main window's Save As through a real file dialog and checks the questions asked, the
 * file on disk and the window's state afterwards. An application-wide event filter plays the user:
 * it sees each dialog as it is shown and queues the reply for that dialog's own event loop. The
 * test sets the name and answer before triggering the action, then reads what the filter counted.
 * A separate test pins the extension rule, which the dialog test also uses to work out the
 * expected path.
 */
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include "model/file_io.h"
#include "shell/dialogs/save_as.h"
#include "tests/shell/scratch_main_window.h"
#include "tests/shell/shell_test.h"

namespace {

// Plays the user at the platform's own dialogs: types `name` into every
// save dialog and accepts it, and answers every message box that opens
// meanwhile (whoever asks) with `answer`, noting its text.
class DialogUser : public QObject {
public:
    QString name;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    std::vector<QString> questions;
    int fileDialogs = 0;

    DialogUser() { qApp->installEventFilter(this); }
    ~DialogUser() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) {
            return false;
        }
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            questions.push_back(box->text());
            // Show arrives before the box is ready for input, so the click waits for the next
            // event loop pass. With the box as context, the timer dies if the box does.
            QTimer::singleShot(0, box, [box, this] {
                if (QAbstractButton* button = box->button(answer)) {
                    button->click();
                } else {
                    // A box without the chosen button is dismissed, so the test cannot hang on it.
                    box->reject();
                }
            });
        } else if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            ++fileDialogs;
            QTimer::singleShot(0, dialog, [dialog, this] {
                dialog->selectFile(name);
                // QFileDialog's accept() is protected; the cast reaches the public QDialog one,
                // and virtual dispatch still runs the file dialog's own checks.
                static_cast<QDialog*>(dialog)->accept();  // as the "Save" button does
            });
        }
        return false;
    }
};

}  // namespace

class SaveAsTest : public QObject {
    Q_OBJECT
private slots:
    void extensionRule() {
        QCOMPARE(fundo::WithFdoExtension("/a/mong"), QString("/a/mong.FDO"));
        // A foreign extension is kept and added to; .fdo in any case counts as present and stays
        // as typed.
        QCOMPARE(fundo::WithFdoExtension("/a/mong.txt"), QString("/a/mong.txt.FDO"));
        QCOMPARE(fundo::WithFdoExtension("/a/mong.fdo"), QString("/a/mong.fdo"));
        QCOMPARE(fundo::WithFdoExtension("/a/mong.FdO"), QString("/a/mong.FdO"));
    }

    // The main window's Save As through the real save dialog: the user is
    // asked about an existing file once, in our words, whatever name was
    // typed.
    void overwriteIsAskedOnce_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("written");
        QTest::newRow("existing file, yes") << "bai.FDO" << true << 1 << true;
        QTest::newRow("existing file, no") << "bai.FDO" << false << 1 << false;
        // "bai" becomes bai.FDO, the file already there, so one question is due.
        QTest::newRow("typed without the extension") << "bai" << true << 1 << true;
        QTest::newRow("new file") << "moi" << true << 0 << true;
    }
    void overwriteIsAskedOnce() {
        QFETCH(QString, typed);
        QFETCH(bool, yes);
        QFETCH(int, questions);
        QFETCH(bool, written);
        fundo::testing::ScratchMainWindow s;
        const QString folder = QString::fromStdString(s.dir.path());
        const std::string old = "không phải số liệu\r\n";
        fundo::WriteFileAtomically(s.dir.File("bai.FDO"), old);
        s.window->state().lastDir = folder;
        // The filter types the raw name, while the checks expect the completed path.
        const QString path = fundo::WithFdoExtension(folder + "/" + typed);

        DialogUser user;
        user.name = folder + "/" + typed;
        user.answer = yes ? QMessageBox::Yes : QMessageBox::No;
        s.Trigger("mnughimoi");

        QCOMPARE(user.fileDialogs, 1);
        QCOMPARE(static_cast<int>(user.questions.size()), questions);
        if (questions > 0) {
            QCOMPARE(user.questions[0], "Tệp " + path + " đã tồn tại\rBạn có ghi đè hay không?");
        }
        // A refused overwrite leaves the old bytes, giving false; a new moi.FDO exists and
        // differs, giving true.
        const bool changed = QFileInfo::exists(path) && fundo::ReadWholeFile(path.toStdString()) != old;
        QCOMPARE(changed, written);
        // After a refusal the problem keeps its initial name.
        QCOMPARE(QString::fromStdString(s.window->state().problem.currentDataFile),
                 written ? path : QString("Baitoan1"));
        QVERIFY(s.ui.notices.empty());
    }
};
FUNDO_SHELL_TEST(SaveAsTest);

#include "save_as_test.moc"
