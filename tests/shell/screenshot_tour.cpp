// A tour of the main window and its message windows for a person to look
// at; part of shell_screenshots, which puts the folder in FUNDO_SHOTS_DIR.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/dialogs/drawing_parameters_dialog.h"
#include "shell/dialogs/current_code_dialog.h"
#include "shell/dialogs/title_info_dialog.h"
#include "shell/figures/construction_export.h"
#include "shell/figures/sheet_window.h"
#include "shell/figures/stress_window.h"
#include "shell/main/main_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

class ScreenshotTour : public QObject {
    Q_OBJECT
private slots:
    void windows() {
        const QString out = qEnvironmentVariable("FUNDO_SHOTS_DIR");
        QVERIFY2(!out.isEmpty(), "FUNDO_SHOTS_DIR names no folder for the pictures");
        fundo::testing::ScratchDir dir;
        const std::string data = dir.File("vidu.FDO");
        fundo::WriteFileAtomically(data, fundo::ReadWholeFile(FUNDO_DATA_DIR "/vidu_thietke_cotchunhat.FDO"));
        fundo::MainWindowOptions options;
        options.programDir = QString::fromStdString(dir.path());
        options.startVersionCheck = false;
        fundo::MainWindow window(options);  // the program's own message windows
        window.resize(1100, 650);
        window.show();
        window.OpenDataFile(QString::fromStdString(data));
        auto* ui = dynamic_cast<fundo::QtUserInterface*>(&window.ui());
        QVERIFY(ui != nullptr);
        ui->progressWindow()->close();
        window.grab().save(out + "/main_window.png");

        // The calculation shows its progress; the report opens in the text window.
        QTimer::singleShot(0, [&] {});
        window.findChild<QAction*>("mnutinh")->trigger();
        ui->progressWindow()->grab().save(out + "/progress.png");
        window.grab().save(out + "/main_after_calculation.png");
        // The whole screen, with the window manager's frames: where the
        // progress window stands beside the main window.
        QTest::qWait(300);  // the window manager places and the windows paint
        QGuiApplication::primaryScreen()->grabWindow(0).save(out + "/screen_after_calculation.png");
        QTimer::singleShot(200, [&] {
            auto& text = window.textWindow();
            text.resize(1000, 600);
            text.grab().save(out + "/text_window_report.png");
            // With its caption, which names the report.
            QTest::qWait(300);
            QGuiApplication::primaryScreen()->grabWindow(0).save(out + "/screen_text_window_report.png");
            text.close();
        });
        window.findChild<QAction*>("mnukqlun")->trigger();

        // Each menu open, with its icons and separators, once the results
        // are there; the drawing submenu on its own.
        for (const char* name : {"mnufile", "mnunhap", "mnuketqua", "mnubanve", "mnuhelp"}) {
            auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name));
            QVERIFY2(menu != nullptr, name);
            menu->popup(window.mapToGlobal(QPoint(40, 40)));
            QTest::qWait(100);
            menu->grab().save(out + "/menu_" + QString::fromLatin1(name) + ".png");
            menu->hide();
        }

        // After the calculation the stress diagram opens.
        QTimer::singleShot(200, [&] {
            window.stressWindow().grab().save(out + "/stress_window.png");
            window.stressWindow().accept();
        });
        window.findChild<QAction*>("mnuusuat")->trigger();
        // The bar chooser, after the calculation filled its lists.
        QTimer::singleShot(200, [&] {
            window.drawingParametersDialog().grab().save(out + "/drawing_parameters.png");
            window.drawingParametersDialog().reject();
        });
        window.findChild<QAction*>("mnuchonthep")->trigger();
        // The drawing of the first proposals with eight dowels, confirmed as
        // the form's "Nhận" would, answering its questions with yes; the
        // cancelled showing above left nothing behind.
        fundo::AppState& state = window.state();
        fundo::ShowChooser(state.problem, state.chooserForm);
        state.problem.drawing.notes += "\n- Ghi chú của người dùng";
        state.chooserForm.dowels = true;
        state.chooserForm.dowelDiameter = "16";
        // Strings, not the literals: a false -Wrestrict in GCC 12.
        state.chooserForm.dowelCount = std::string("8");
        state.chooserForm.dowelTieDiameter = std::string("8");
        state.chooserForm.dowelTieSpacing = "200";
        fundo::ScriptedUserInterface yes;
        yes.defaultYesNo = true;
        fundo::ConfirmChooser(state.problem, state.chooserForm, state.drawingParameters, yes);
        QVERIFY2(state.drawingParameters.configChosen, yes.notices.empty() ? "" : yes.notices.front().c_str());
        state.confirmedChooser = fundo::ChooserShowing{state.problem.drawing, state.chooserForm};
        // Reopened, the form shows that confirmation.
        QTimer::singleShot(200, [&] {
            window.drawingParametersDialog().grab().save(out + "/drawing_parameters_reopened.png");
            window.drawingParametersDialog().reject();
        });
        window.findChild<QAction*>("mnuchonthep")->trigger();
        // Manual bars being typed: one pair whole, the other half typed.
        QTimer::singleShot(200, [&] {
            auto& dialog = window.drawingParametersDialog();
            dialog.findChild<QCheckBox*>("chkchon")->click();
            dialog.findChild<QLineEdit*>("edi_dkpa")->setText("16");
            dialog.findChild<QLineEdit*>("edi_kcpa")->setText("200");
            dialog.findChild<QLineEdit*>("edi_dkpb")->setText("25");
            dialog.grab().save(out + "/drawing_parameters_manual.png");
            dialog.reject();
        });
        window.findChild<QAction*>("mnuchonthep")->trigger();
        window.sheetWindow().screenSize = [] { return QSize(1024, 768); };
        QTimer::singleShot(200, [&] {
            window.sheetWindow().grab().save(out + "/sheet_window.png");
            window.sheetWindow().accept();
        });
        window.findChild<QAction*>("mnuve")->trigger();
        // The construction drawing's paper dialog.
        {
            fundo::ConstructionPaperDialog paper(&window.sheetWindow());
            QTimer::singleShot(200, [&] {
                paper.grab().save(out + "/construction_paper.png");
                paper.reject();
            });
            paper.Ask(fundo::PaperSize::A3);
        }
        // The construction sheet it writes, with the title below, for a
        // person to look at (pdftoppm); the notice says where it went.
        {
            fundo::TitleInfo& t = window.state().problem.title;
            t.firm = "Viện Thiết kế Nền móng";
            t.project = "Nhà làm việc 9 tầng";
            t.footingMark = "M1";
            t.drafter = "Đỗ Văn Vẽ";
            t.drawingNumber = "KC-01";
            t.sheetNumber = "1/12";
            fundo::ConstructionExportHooks& hooks = window.sheetWindow().constructionHooks;
            hooks.askPaper = [](fundo::PaperSize proposed) { return std::optional<fundo::PaperSize>(proposed); };
            hooks.askSaveFileName = [&](const QString&, const QString&, const QString&, QString*) {
                return out + "/construction.pdf";
            };
            hooks.confirmOverwrite = [](const QString&) { return true; };
            QTimer::singleShot(200, [&] {
                ui->noticeWindow()->grab().save(out + "/construction_written.png");
                ui->noticeWindow()->accept();
            });
            window.sheetWindow().ExportConstructionSheet();
        }
        QTimer::singleShot(200, [&] {
            ui->noticeWindow()->grab().save(out + "/notice.png");
            ui->noticeWindow()->accept();
        });
        ui->ShowNotice("Độ lún tính toán lớn hơn độ lún cho phép - Bạn cần tăng kích thước đáy móng");
        // A long notice wraps onto as many lines as it needs.
        QTimer::singleShot(200, [&] {
            ui->noticeWindow()->grab().save(out + "/notice_long.png");
            ui->noticeWindow()->accept();
        });
        ui->ShowNotice(
            "Không ghi được tệp /home/kysu/Tài liệu/Công trình/Nhà xưởng khu B/Móng cột trục 5/Baitoan1.FDO : "
            "Không có quyền ghi vào thư mục này (Permission denied). Hãy chọn một thư mục khác, hoặc đóng chương "
            "trình đang giữ tệp rồi thử lại. Độ lún tính toán lớn hơn độ lún cho phép - Bạn cần tăng kích thước "
            "đáy móng hoặc kiểm tra lại số liệu về các lớp đất dưới đáy móng trước khi tính toán lại.");
        QTimer::singleShot(200, [&] {
            ui->questionWindow()->grab().save(out + "/question.png");
            ui->questionWindow()->reject();
        });
        ui->AskYesNo("Bài toán đang tồn tại, bạn có ghi đè lên không?");
        QTimer::singleShot(200, [&] {
            ui->promptWindow()->grab().save(out + "/prompt.png");
            ui->promptWindow()->accept();
        });
        ui->PromptValue("Chiều cao tính toán của móng :0.356 . Hãy đưa vào giá trị lựa chọn của bạn.", "0.356");
        QTimer::singleShot(200, [&] {
            auto& text = window.textWindow();
            text.resize(1000, 600);
            text.grab().save(out + "/text_window_data.png");
            text.close();
        });
        window.findChild<QAction*>("mnuedito")->trigger();
        // The title information as an engineer fills it, long names included.
        fundo::TitleInfo& title = window.state().problem.title;
        title.project = "Nhà làm việc 9 tầng Công ty Cổ phần Đầu tư và Phát triển Hạ tầng";
        title.item = "Móng cột trục 3-B";
        title.place = "Phường Yên Hòa, quận Cầu Giấy, Hà Nội";
        title.investor = "Công ty CP Đầu tư Phát triển";
        title.firm = "Viện Thiết kế Nền móng";
        title.footingMark = "M1";
        title.designer = "Nguyễn Văn Ánh";
        title.checker = "Trần Thị Bích";
        title.date = "02/01/2027";
        title.revision = "A";
        title.drafter = "Đỗ Văn Vẽ";
        title.drawingNumber = "KC-01";
        title.designStage = "TKBVTC";
        title.sheetNumber = "1/12";
        QTimer::singleShot(200, [&] {
            window.titleInfoDialog().grab().save(out + "/title_info.png");
            window.titleInfoDialog().reject();
        });
        window.findChild<QAction*>("mnuttct")->trigger();

        // The current codes' inputs.
        QTimer::singleShot(200, [&] {
            window.currentCodeDialog().grab().save(out + "/current_code.png");
            window.currentCodeDialog().reject();
        });
        window.findChild<QAction*>("mnutchh")->trigger();

        // The dossier of a new calculation with the bars confirmed again,
        // kept beside the pictures; the status bar names it.
        window.state().problem.problemModified = false;
        window.findChild<QAction*>("mnutinh")->trigger();
        ui->progressWindow()->close();
        fundo::ShowChooser(state.problem, state.chooserForm);
        fundo::ConfirmChooser(state.problem, state.chooserForm, state.drawingParameters, yes);
        state.confirmedChooser = fundo::ChooserShowing{state.problem.drawing, state.chooserForm};
        window.dossierHooks.askSaveFileName = [&](const QString&, const QString&, const QString&, const QString&,
                                                  QString*) { return out + "/thuyet_minh.pdf"; };
        window.dossierHooks.confirmOverwrite = [](const QString&) { return true; };
        window.findChild<QAction*>("mnuthuyetminh")->trigger();
        window.grab().save(out + "/main_after_dossier.png");
        // A stopped calculation opens the results menu for its dossier only.
        window.state().problem.loads.Nz = "-1";
        window.state().problem.problemModified = false;
        // Its notice is answered as it comes.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                modal->accept();
            }
        });
        answer.start(200);
        window.findChild<QAction*>("mnutinh")->trigger();
        answer.stop();
        ui->progressWindow()->close();
        auto* results = window.findChild<QMenu*>(QStringLiteral("mnuketqua"));
        results->popup(window.mapToGlobal(QPoint(40, 40)));
        QTest::qWait(100);
        results->grab().save(out + "/menu_mnuketqua_stopped.png");
        results->hide();
        // Its dossier says where and why.
        window.dossierHooks.askSaveFileName = [&](const QString&, const QString&, const QString&, const QString&,
                                                  QString*) { return out + "/thuyet_minh_dung.pdf"; };
        window.findChild<QAction*>("mnuthuyetminh")->trigger();
        window.close();
    }
};
FUNDO_SHELL_TEST(ScreenshotTour);

#include "screenshot_tour.moc"
