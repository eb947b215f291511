// What the two figure windows (the stress diagram and the reinforcement
// sheet) share: the white box showing a recorded picture, their menu items,
// and their layout of menu, scrollable picture and hint line.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include "drawing/picture.h"

class QAction;
class QDialog;
class QMenuBar;
class QPrinter;

namespace fundo {

class HelpSystem;

// Shows a picture at (0, 0) at its own size. It keeps its own copy, so the
// window may replace its picture (a print records the printer layout) and
// go on showing the one it last showed.
class PicturePaintBox : public QWidget {
public:
    PicturePaintBox(const char* name, const TextMetrics& metrics, QWidget* parent);
    void Show(const Picture& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TextMetrics& metrics_;
    Picture shown_;
};

// A menu item with its hint (status tip and tooltip) and, when given, the
// help topic F1 opens on it.
QAction* MakeMenuAction(QObject* owner, const char* name, const QString& caption, const QString& hint,
                        int helpTopic = 0);

// The window's layout: the menu bar above, the paint box in a scroll area
// (nothing of the picture is lost on a small window), and a status line
// where the menu's hints show.
void LayOutFigureWindow(QDialog* window, QMenuBar* bar, QWidget* paintBox);

// The size (inside the frame) of a window laid out as above whose scroll
// area shows a picture of `picture` size whole, without scroll bars, below
// the menu bar and above the status line.
QSize FigureWindowSizeFor(const QDialog* window, QSize picture);

// F1 in a figure window whose window topic is set (SetHelpTopic): the topic
// of the menu item highlighted in `bar` when it has one, else the window's
// or the focused control's, as in every dialog.
void InstallFigureHelpKeys(QDialog* window, QMenuBar* bar, HelpSystem& help);

// Plays a recorded picture on `printer`'s first page in landscape, fitted
// to the page (ReplayPictureFitted). Throws FileError when the page cannot
// be started.
void PrintPictureOnPage(QPrinter& printer, const Picture& picture, const TextMetrics& metrics);

}  // namespace fundo
