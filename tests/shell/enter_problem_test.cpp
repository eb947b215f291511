// A problem entered from nothing through the dialogs, as a new user would,
// saved and compared with the data file it must give.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/main/main_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

namespace {

// Runs `fill` on the modal dialog that `action` opens, then closes it.
void InDialog(QAction* action, const std::function<void(QWidget*)>& fill) {
    // Stays false unless the callback gets past its dialog check and `fill`, so the check after
    // the trigger can tell that the dialog was really reached.
    bool ran = false;
    // Queued before the trigger because a modal dialog holds `trigger()` inside its own event
    // loop. The zero timer fires in that loop, when the dialog is already the active modal widget.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        fill(dialog);
        ran = true;
        // Ends the dialog's event loop, which lets `trigger()` return and the test go on.
        dialog->close();
    });
    action->trigger();
    QVERIFY(ran);
}

// Sends key events instead of setting the text, so validators and edit signals act as they do for
// a user. Text already in the box is not cleared first.
void Type(QWidget* dialog, const char* edit, const char* text) {
    auto* box = dialog->findChild<QLineEdit*>(QString::fromLatin1(edit));
    QVERIFY2(box != nullptr, edit);
    box->setFocus();
    QTest::keyClicks(box, QString::fromLatin1(text));
}

void Click(QWidget* dialog, const char* button) {
    auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button));
    QVERIFY2(b != nullptr, button);
    b->click();  // a wide check box is not hit at its centre by a mouse click
}

}  // namespace

class EnterProblemTest : public QObject {
    Q_OBJECT
private slots:
    void wholeProblemThroughTheDialogs() {
        // Declared before the window, so it is destroyed after it.
        fundo::testing::ScratchDir dir;
        fundo::ScriptedUserInterface ui;
        fundo::MainWindowOptions options;
        options.programDir = QString::fromStdString(dir.path());
        options.startVersionCheck = false;
        fundo::MainWindow window(options, &ui);
        // Given without an extension: the comparison below reads this path with ".FDO" added, so
        // saving must append it.
        const QString path = QString::fromStdString(dir.File("nhap tay"));
        window.askSaveFileName = [&](const QString&, const QString&, const QString&, const QString&) { return path; };
        auto action = [&](const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); };

        // New opens the units dialog itself.
        InDialog(action("mnunew"), [](QWidget* d) {
            Click(d, "rbcm");
            Click(d, "rbkn");
        });
        InDialog(action("mnumong"), [](QWidget* d) {
            Type(d, "ediBXC", "30");
            Type(d, "ediAYC", "40");
            Type(d, "edihstl", "1.2");
            Click(d, "Chblechtk");
            Click(d, "rbtlechphai");
            Type(d, "edichieusau", "150");
            Type(d, "ediNz", "1200");
            Type(d, "ediQx", "20");
            Type(d, "ediQy", "15");
            Type(d, "ediMx", "600");
            Type(d, "ediMy", "800");
        });
        InDialog(action("mnudat"), [](QWidget* d) {
            // One row per layer, in the column order of `boxes`: the second row's "30" goes into
            // "edigms".
            const char* layers[2][5] = {{"100", "0.000017", "10", "0.8", "40"},
                                        {"500", "0.0000195", "30", "0.5", "300"}};
            const char* boxes[5] = {"ediday", "editlt", "edigms", "edilucdinh", "edie0"};
            for (const auto& layer : layers) {
                for (int k = 0; k < 5; ++k) {
                    auto* box = d->findChild<QLineEdit*>(QString::fromLatin1(boxes[k]));
                    QVERIFY(box != nullptr);
                    // `Type` does not clear, so a "100" left from the first layer would turn the
                    // second layer's "500" into a mixed number.
                    box->clear();
                    Type(d, boxes[k], layer[k]);
                }
                Click(d, "btbthem");
            }
        });
        InDialog(action("mnutskhac"), [](QWidget* d) {
            Type(d, "edigmtb", "0.00002");
            Type(d, "edibeday", "40");
            Type(d, "edirn", "1.15");
            Type(d, "edirk", "0.09");
            Type(d, "edira", "28");
        });
        // Checked before saving too, so that the false at the end shows that the save reset it.
        QVERIFY(window.state().problem.problemModified);
        action("mnughi")->trigger();  // never saved: goes to Save As

        QVERIFY(ui.notices.empty());
        std::string expected = fundo::ReadWholeFile(FUNDO_SOURCE_TESTS "/shell/golden/entered_problem.FDO");
        const std::string placeholder = "@PATH@";
        // The expected text holds the file's own path, which depends on the scratch folder. A
        // golden file without the placeholder makes `replace` throw `std::out_of_range`.
        expected.replace(expected.find(placeholder), placeholder.size(), (path + ".FDO").toStdString());
        // Compared as lists of lines, so a mismatch is reported by its index; a bare "\n" does not
        // split and so also fails.
        const QStringList actual = QString::fromStdString(fundo::ReadWholeFile((path + ".FDO").toStdString()))
                                       .split(QStringLiteral("\r\n"));
        QCOMPARE(actual, QString::fromStdString(expected).split(QStringLiteral("\r\n")));
        QVERIFY(!window.state().problem.problemModified);
    }
};
FUNDO_SHELL_TEST(EnterProblemTest);

#include "enter_problem_test.moc"
