// Small pieces the dialogs and windows of the shell share: the box colours,
// labelled boxes, buttons with hints, button rows, list headings, help
// topics on F1 and centring. One place, so every dialog looks the same.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <initializer_list>
#include <vector>

class QDialog;
class QFont;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace fundo {

class HelpSystem;

// ---- colours ---------------------------------------------------------------

// The background of a box open for input, and of the lists: RGB 255, 255, 234.
QColor LightYellow();
// The background of a closed box: RGB 192, 192, 192.
QColor SilverGrey();
// Paints a box's (or list's) background light yellow; a drop-down list
// without an edit field gets it on its face too.
void MakeLightYellow(QWidget* widget);
// Paints the background of an input box, in every state of the window.
void PaintBox(QWidget* box, const QColor& colour);
// Opens or closes an input box: a closed box takes no input and turns
// silver grey; it keeps its text.
void SetBoxOpen(QWidget* box, bool open);
// The kept text of a closed box in dark grey, readable on the silver.
void KeepClosedTextReadable(QWidget* box);

// ---- controls --------------------------------------------------------------

// The program's font, Tahoma 8 points, which the windows ask for by name.
QFont ProgramFont();

// A hint is shown as the tooltip and in a status bar.
void SetHint(QWidget* widget, const QString& hint);

// An input box of a fixed width, open (light yellow).
QLineEdit* MakeBox(QWidget* parent, const char* name, int width);

QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name, QWidget* buddy = nullptr);

// A push button that never becomes the default by taking the focus: Enter in
// an entry box must not run a command. `helpTopic` 0 leaves F1 to the parent.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name, const QString& hint,
                        int helpTopic = 0);

// The four commands of a list edited in place ("Thêm", "Xoá", "Chèn",
// "Thay đổi"), made in that order with their names and help topics; only
// their hints differ from window to window.
struct ListCommandButtons {
    QPushButton* add;
    QPushButton* remove;
    QPushButton* insert;
    QPushButton* change;
};
ListCommandButtons MakeListCommandButtons(QWidget* parent, const QString& addHint, const QString& removeHint,
                                          const QString& insertHint, const QString& changeHint);

// A row of buttons in the middle of the window, or at its right edge.
QHBoxLayout* CentredButtonRow(std::initializer_list<QPushButton*> buttons);
QHBoxLayout* RightButtonRow(std::initializer_list<QPushButton*> buttons);

// Tab moves through the widgets in this order.
void SetTabOrder(const QList<QWidget*>& order);

// ---- lists with columns ----------------------------------------------------

// Pixels of `units` horizontal dialog units in `font`: a dialog unit is a
// quarter of the font's average character width.
qreal DialogUnitsToPixels(const QFont& font, int units);

// Left margin of the text inside a list row.
int ListTextMargin(const QWidget* list);

// The headings over a list's columns: each label at its own x, the row as
// high as its tallest label (a caller may set another height).
struct ColumnHeading {
    QString text;
    QString name;
    int x;
};
QWidget* MakeHeadingRow(QWidget* parent, const std::vector<ColumnHeading>& headings);

// ---- windows ---------------------------------------------------------------

// A title bar with the close box only.
void ShowCloseBoxOnly(QWidget* dialog);

// The help topic F1 opens on a control ("helpTopic" property). A control
// without one uses the nearest parent's, up to its window.
void SetHelpTopic(QWidget* widget, int topic);
int HelpTopicOf(const QWidget* widget);
// F1 in `window` opens the help topic of the control that has the focus;
// nothing when no control up to the window names one.
void InstallHelpKey(QWidget* window, HelpSystem& help);
// Both at once for a window of one topic, with its button "Trợ giúp"
// (object name "help"), parented to `buttonParent`, for the caller to place.
QPushButton* MakeHelpButton(QWidget* window, HelpSystem& help, int topic, QWidget* buttonParent);

void CentreOnScreen(QWidget* widget);
// Fits the dialog to its contents, centres it and runs it modally.
int ExecCentred(QDialog* dialog);

}  // namespace fundo
