// What a reader of an input dialog gets from each box: the name a screen
// reader gives it (from the label linked to it as its buddy) and the unit
// shown after it (the label named after the box with "Unit" added).
#pragma once

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace fundo::testing {

inline QString AccessibleName(QWidget* box) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// The unit after `box`; a null string when it has no unit label.
inline QString UnitShown(QWidget* box) {
    const auto* label = box->window()->findChild<QLabel*>(box->objectName() + QStringLiteral("Unit"));
    return label != nullptr ? label->text() : QString();
}

// The boxes of `window` (and of its child windows) that no label names.
inline QStringList UnnamedBoxes(QWidget* window) {
    QStringList unnamed;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (AccessibleName(box).isEmpty()) {
            unnamed << box->objectName();
        }
    }
    return unnamed;
}

}  // namespace fundo::testing
