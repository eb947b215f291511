// Small pieces the input dialogs and the library pickers share: the
// light-yellow boxes, hints, buttons, help topics on F1 and centring.
#pragma once

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

namespace fundo {

class HelpSystem;

// The background of the input boxes and lists, RGB 255, 255, 234.
QColor LightYellow();
// Paints a box's (or list's) background light yellow.
void MakeLightYellow(QWidget* widget);

// A hint is shown as the tooltip and in a status bar.
void SetHint(QWidget* widget, const QString& hint);

QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name, const QString& hint);

// The help topic F1 opens on a control ("helpTopic" property). A control
// without one uses the nearest parent's, up to its window.
void SetHelpTopic(QWidget* widget, int topic);
int HelpTopicOf(const QWidget* widget);
// F1 in `window` opens the help topic of the control that has the focus;
// nothing when no control up to the window names one.
void InstallHelpKey(QWidget* window, HelpSystem& help);

void CentreOnScreen(QWidget* widget);

}  // namespace fundo
