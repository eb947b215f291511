// The current-code dialog driven while it runs modally: Cancel changes
// nothing, OK stores and marks the problem modified only when something
// changed, a value out of its range is refused with the dialog left open.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "model/scripted_ui.h"
#include "shell/dialogs/current_code_dialog.h"
#include "shell/main/help_system.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

namespace {

using fundo::Q;

template <typename T>
T* Child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

struct DialogFixture {
    fundo::testing::ScratchDir dir;
    fundo::AppState state;
    fundo::ScriptedUserInterface ui;
    fundo::HelpSystem help{Q(dir.path()) + "/", ui};
    fundo::CurrentCodeDialog dialog{state, help};
};

// Runs `body` on the dialog once it is up; closes it (a reject) if left open.
bool WhileModal(fundo::CurrentCodeDialog& dialog, const std::function<void(QWidget*)>& body) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        QVERIFY(shown != nullptr);
        ran = true;
        body(shown);
        if (shown->isVisible()) {
            shown->close();
        }
    });
    dialog.Edit();
    return ran;
}

}  // namespace

class CurrentCodeDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cancelChangesNothing() {
        DialogFixture f;
        QVERIFY(WhileModal(f.dialog, [](QWidget* d) {
            Child<QComboBox>(d, "cbobetong")->setCurrentIndex(4);
            Child<QLineEdit>(d, "edin")->setText(QStringLiteral("1.2"));
            Child<QPushButton>(d, "bitb_huy")->click();
        }));
        QCOMPARE(f.state.problem.currentCode, fundo::DefaultCurrentCodeInputs());
        QVERIFY(!f.state.problem.problemModified);
    }

    void okStoresWhatChanged() {
        DialogFixture f;
        // OK on the defaults as shown: nothing changed, nothing marked.
        QVERIFY(WhileModal(f.dialog, [](QWidget* d) { Child<QPushButton>(d, "bitb_nhan")->click(); }));
        QCOMPARE(f.state.problem.currentCode, fundo::DefaultCurrentCodeInputs());
        QVERIFY(!f.state.problem.problemModified);
        QVERIFY(WhileModal(f.dialog, [](QWidget* d) {
            Child<QComboBox>(d, "cbobetong")->setCurrentIndex(2);
            Child<QComboBox>(d, "cbom1")->setCurrentIndex(2);                      // "1.2 - …"
            Child<QComboBox>(d, "cbom2")->setEditText(QStringLiteral("1.15"));    // typed
            Child<QLineEdit>(d, "edimucnuoc")->setText(QStringLiteral("2.5"));
            Child<QComboBox>(d, "cbogoc")->setCurrentIndex(1);
            Child<QCheckBox>(d, "chktachday")->setChecked(true);
            Child<QPushButton>(d, "bitb_nhan")->click();
        }));
        fundo::CurrentCodeInputs expected;
        expected.concrete = fundo::ConcreteClass::B25;
        expected.m1 = 1.2;
        expected.m2 = 1.15;
        expected.groundwaterDepthM = 2.5;
        expected.cornerLimit = fundo::CornerLimit::FifteenTenthsR;
        expected.acceptPartialContact = true;
        QCOMPARE(f.state.problem.currentCode, expected);
        QVERIFY(f.state.problem.problemModified);
        // Shown again as stored; an emptied box is "none" again.
        f.state.problem.problemModified = false;
        QVERIFY(WhileModal(f.dialog, [](QWidget* d) {
            QCOMPARE(Child<QComboBox>(d, "cbom2")->currentText(), QStringLiteral("1.15"));
            QCOMPARE(Child<QLineEdit>(d, "edimucnuoc")->text(), QStringLiteral("2.5"));
            Child<QLineEdit>(d, "edimucnuoc")->setText(QString());
            Child<QPushButton>(d, "bitb_nhan")->click();
        }));
        QVERIFY(!f.state.problem.currentCode.groundwaterDepthM.has_value());
        QVERIFY(f.state.problem.problemModified);
    }

    void valuesOutOfRangeAreRefused() {
        // The bound itself is a value; beyond it the message names the input.
        const struct {
            const char* box;
            const char* text;
            bool taken;
        } cases[] = {
            {"edin", "3", true},   {"edin", "3.01", false}, {"edin", "0", false},   {"edin", "1,15", false},
            {"edisgh", "", true},  {"edisgh", "0", false},  {"edimucnuoc", "0", true}, {"edimucnuoc", "-1", false},
            {"edia", "1", true},   {"edia", "abc", false},
        };
        for (const auto& c : cases) {
            DialogFixture f;
            bool stayedOpen = false;
            QVERIFY(WhileModal(f.dialog, [&](QWidget* d) {
                Child<QLineEdit>(d, c.box)->setText(QString::fromUtf8(c.text));
                // The warning is modal over the dialog: answer it when it shows.
                QTimer::singleShot(0, [] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        box->accept();
                    }
                });
                Child<QPushButton>(d, "bitb_nhan")->click();
                stayedOpen = d->isVisible();
            }));
            QCOMPARE(stayedOpen, !c.taken);
            // An empty S_gh is the default it already was.
            QCOMPARE(f.state.problem.problemModified, c.taken && *c.text != '\0');
        }
    }
};
FUNDO_SHELL_TEST(CurrentCodeDialogTest);

#include "current_code_dialog_test.moc"
