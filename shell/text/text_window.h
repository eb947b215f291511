// The plain-text window for data files, reports and library files.
#pragma once

#include <QDialog>
#include <functional>

#include "model/user_interface.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"

class QAction;
class QFont;
class QIcon;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class QToolBar;

namespace fundo {

// Printed text never exceeds this size, and is set smaller only as far as
// the widest line needs to fit the paper.
inline constexpr qreal kPrintCapPoints = 10.0;
// Below this size print is no longer read: lines wider still wrap.
inline constexpr qreal kPrintFloorPoints = 6.0;

// The print size at which a line that is `widestAtCap` wide when set at
// kPrintCapPoints fits `printableWidth`, kept between the floor and the cap.
qreal PrintPointSize(qreal widestAtCap, qreal printableWidth);

class TextWindow : public QDialog {
    Q_OBJECT
public:
    TextWindow(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // Each shows the window modally and returns when it has closed.
    void EditDataFile(const QString& path);
    void ViewReport(const QString& path);
    void EditLibrary(const QString& path);

    QPlainTextEdit* editor() const { return editor_; }
    QString shownFile() const { return shownFile_; }
    QString libraryEditPath() const { return libraryEditPath_; }
    bool isReportMode() const { return reportMode_; }

    // Replaceable dialogs (tests answer them without a window). By default
    // they are the platform's file dialogs and overwrite question.
    std::function<QString(const QString& title, const QString& folder, const QString& filter)> askOpenFileName;
    std::function<QString(const QString& title, const QString& folder, const QString& filter, const QString& name)>
        askSaveFileName;
    std::function<bool(const QString& path)> confirmOverwrite;

    // Lays the whole text out on the printer's pages, with the page header
    // and the page numbers. The print preview calls it; so can a test with a
    // PDF printer.
    void PaintPages(QPrinter* printer);
    // The editor's fixed-width font at the size the pages are printed in.
    QFont PrintFont(QPrinter* printer) const;

public slots:
    void FileNew();
    void FileOpen();
    // False when the text was not written (a write error, already shown to
    // the user, or the name dialog was cancelled).
    bool FileSave();
    bool FileSaveAs();
    void FilePrint();
    void FileExit();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenusAndToolBar();
    void UpdateCaption();
    // The file the text comes from, as the caption names it.
    QString NamedFile() const;
    // Replaces the text with the file's content; false (and a notice) when it
    // cannot be read. A missing file is an error only when `missingIsError`.
    bool LoadFile(const QString& path, bool missingIsError);
    void SetText(const QString& text);
    QString Text() const;
    // Writes the text to `path`; a failure is shown to the user.
    bool WriteText(const QString& path);
    // Before New, Open and closing: offers to save a modified text. False
    // when the text the user wanted saved was not saved.
    bool AskToSave();
    void SetReportMode(bool on);
    // Shows the window modally, maximised.
    void RunModal();

    AppState& state_;
    UserInterface& ui_;
    HelpSystem& help_;
    QPlainTextEdit* editor_ = nullptr;
    QString shownFile_ = QStringLiteral("khongten");
    // The report or library shown by the present modal use, which the
    // caption names instead of the shown file; empty otherwise.
    QString captionFile_;
    QString libraryEditPath_;
    bool reportMode_ = false;
    // Line break of the text's file, kept so a file saved unchanged is
    // written back byte for byte; new texts get CR LF.
    QString lineBreak_ = QStringLiteral("\r\n");

    QMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* cutAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* helpAction_ = nullptr;
};

}  // namespace fundo
