// Qt's own dialogs, buttons and menus speak Vietnamese: the translation the
// test runner installs, as the program does at start-up.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QXmlStreamReader>

#include <memory>
#include <set>

#include "tests/shell/shell_test.h"

namespace {

// The captions of a menu's actions, without their shortcut column.
QStringList Captions(QMenu* menu) {
    // The text before the first tab is kept, or the whole text if there is no tab, so
    // "Cắ&t\tCtrl+X" gives "Cắ&t". Accelerator marks stay in.
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            captions << action->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    return captions;
}

// The placeholders (%1, %2...) of a text.
std::multiset<QString> Placeholders(const QString& text) {
    // A multiset keeps repeats but not order: a translation may swap %1 and %2, while "%1 %1" and
    // "%1" stay different.
    std::multiset<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        found.insert(it.next().captured());
    }
    return found;
}

// The number of accelerator marks ("&&" is a plain ampersand).
int Accelerators(QString text) { return static_cast<int>(text.remove(QStringLiteral("&&")).count(QLatin1Char('&'))); }

}  // namespace

// QtTest calls a _data slot first and then the test of the same name once per row. Each test
// builds its own widgets, so the slots share no state and can run alone.
class QtTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void standardButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << "Đồng ý";
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Huỷ bỏ";
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "&Có";
        QTest::newRow("No") << int(QDialogButtonBox::No) << "&Không";
        QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Đóng";
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Ghi";
        QTest::newRow("Open") << int(QDialogButtonBox::Open) << "Mở";
        QTest::newRow("Help") << int(QDialogButtonBox::Help) << "Giúp đỡ";
    }
    void standardButtons() {
        QFETCH(int, button);
        QFETCH(QString, caption);
        const auto standard = static_cast<QDialogButtonBox::StandardButton>(button);
        QDialogButtonBox box(standard);
        QCOMPARE(box.button(standard)->text(), caption);
        // QMessageBox gives its standard buttons the same numbers as QDialogButtonBox, so one row
        // serves both classes.
        const auto inMessage = static_cast<QMessageBox::StandardButton>(button);
        QMessageBox message(QMessageBox::Question, "t", "x", inMessage);
        QCOMPARE(message.button(inMessage)->text(), caption);
    }

    void textBoxMenus_data() {
        QTest::addColumn<bool>("plainText");
        QTest::newRow("one-line box") << false;
        QTest::newRow("text window") << true;
    }
    void textBoxMenus() {
        QFETCH(bool, plainText);
        QLineEdit line(QStringLiteral("Móng"));
        QPlainTextEdit text(QStringLiteral("Móng"));
        line.selectAll();
        text.selectAll();
        // The caller owns the menu. Declared after the two boxes, it is destroyed before the one
        // it came from. Captions reads texts alone, so disabled actions count too.
        std::unique_ptr<QMenu> menu(plainText ? text.createStandardContextMenu() : line.createStandardContextMenu());
        QCOMPARE(Captions(menu.get()),
                 (QStringList{"&Hoàn tác", "&Làm lại", "Cắ&t", "&Sao chép", "&Dán", "Xoá", "Chọn tất cả"}));
    }

    void fileDialog_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("accept");
        // The file dialog captions its accept button itself, hence the accelerator here where the
        // plain Open and Save buttons above have none.
        QTest::newRow("open") << false << "&Mở";
        QTest::newRow("save") << true << "&Ghi";
    }
    void fileDialog() {
        QFETCH(bool, save);
        QFETCH(QString, accept);
        QFileDialog dialog(nullptr, QStringLiteral("Mở tệp tin số liệu"), QString(),
                           QStringLiteral("Tệp tin số liệu(*.FDO)"));
        // The system's own dialog would have no Qt child widgets to find, so this is set before
        // the dialog is shown and searched.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.show();
        const struct {
            const char* name;
            QString text;
        } labels[] = {{"lookInLabel", "Tìm trong:"}, {"fileNameLabel", "&Tên tệp:"}, {"fileTypeLabel", "Kiểu tệp:"}};
        // These are object names inside Qt's own dialog. The null check reports the name that was
        // not found instead of reading through a null pointer.
        for (const auto& label : labels) {
            QLabel* shown = dialog.findChild<QLabel*>(label.name);
            QVERIFY2(shown != nullptr, label.name);
            QCOMPARE(shown->text(), label.text);
        }
        const struct {
            const char* name;
            QString tip;
        } buttons[] = {{"backButton", "Lùi lại"},
                       {"toParentButton", "Thư mục cha"},
                       {"newFolderButton", "Tạo thư mục mới"},
                       {"listModeButton", "Dạng danh sách"},
                       {"detailModeButton", "Dạng chi tiết"}};
        for (const auto& button : buttons) {
            QToolButton* shown = dialog.findChild<QToolButton*>(button.name);
            QVERIFY2(shown != nullptr, button.name);
            QCOMPARE(shown->toolTip(), button.tip);
        }
        auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(box != nullptr);
        // The accept mode decides which of the two buttons exists; asking for the other would give
        // null. Cancel is there in both modes.
        QCOMPARE(box->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open)->text(), accept);
        QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QString("Huỷ bỏ"));
    }

    void printDialogs() {
        // The printer is declared before the dialogs because they keep a pointer to it. PDF output
        // needs no printer installed on the machine.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintPreviewDialog preview(&printer);
        QCOMPARE(preview.windowTitle(), QString("Xem trước khi in"));
        QStringList actions;
        // The search includes nested children, such as those of the toolbar. Order does not matter
        // and further actions are accepted.
        for (const QAction* action : preview.findChildren<QAction*>()) {
            actions << action->text();
        }
        for (const char* caption : {"Trang sau", "Trang trước", "Phóng to", "Thu nhỏ", "In", "Thiết lập trang"}) {
            QVERIFY2(actions.contains(QString::fromUtf8(caption)), caption);
        }
#ifndef _WIN32
        // Windows' print dialog is the system's own, in the system's language.
        QPrintDialog print(&printer);
        QCOMPARE(print.windowTitle(), QString("In"));
        auto* box = print.findChild<QDialogButtonBox*>();
        QVERIFY(box != nullptr);
        QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), QString("&In"));
        QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QString("Huỷ bỏ"));
#endif
    }

    // Every text of the translation file reaches the program (the build
    // compiled this very file) and keeps what Qt fills in or acts on: the
    // placeholders and the one accelerator of a caption.
    void everyTranslationIsCompiledAndKeepsPlaceholders() {
        QFile file(QStringLiteral(FUNDO_SOURCE_TESTS "/../translations/fundo_vi.ts"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString context, source, comment, translation;
        int messages = 0;
        // Start tags fill the four strings, and the end tag of a message checks them together. The
        // context is kept between messages because its name is given once, ahead of them.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("name")) {
                    context = xml.readElementText();
                } else if (name == QLatin1String("message")) {
                    // A message may have no comment element. Without the clearing it would inherit
                    // the comment of the message before it and be looked up under the wrong key.
                    source.clear();
                    comment.clear();
                    translation.clear();
                } else if (name == QLatin1String("source")) {
                    source = xml.readElementText();
                } else if (name == QLatin1String("comment")) {
                    comment = xml.readElementText();
                } else if (name == QLatin1String("translation")) {
                    // readElementText treats a nested element as an error, which ends the loop and
                    // is caught after it.
                    translation = xml.readElementText();
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                ++messages;
                const QString where = context + " / " + source;
                QVERIFY2(!translation.isEmpty(), qPrintable(where));
                // "%1 of %2" may become "%2: %1", but losing %2 fails, since the value filled in
                // at run time would have no place.
                QVERIFY2(Placeholders(translation) == Placeholders(source), qPrintable(where));
                // Double ampersands are removed before counting, so "A && &B" has one accelerator.
                QVERIFY2(Accelerators(translation) == Accelerators(source), qPrintable(where));
                const QByteArray c = context.toUtf8(), s = source.toUtf8(), d = comment.toUtf8();
                // translate() returns the source text when it finds no entry, so an entry that was
                // not compiled in shows up as a mismatch wherever the translation differs from its
                // source.
                QCOMPARE(QCoreApplication::translate(c.constData(), s.constData(),
                                                     comment.isEmpty() ? nullptr : d.constData()),
                         translation);
            }
        }
        // atEnd() is also true after a parse error, so a broken file would otherwise end the loop
        // early and pass on the messages read so far.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Without this, a file with no messages would pass with nothing checked.
        QVERIFY(messages > 0);
    }
};
FUNDO_SHELL_TEST(QtTranslationTest);

#include "translation_test.moc"
