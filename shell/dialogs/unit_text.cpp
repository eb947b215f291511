/*
 * Composes the symbol shown after an input box by joining one length symbol and one force symbol
 * as text. No values are converted here.
 */
#include "shell/dialogs/unit_text.h"

#include <QLabel>
#include <QWidget>

namespace fundo {

namespace {

QString LengthSymbol(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Centimetre: return QStringLiteral("cm");
        case LengthUnit::Millimetre: return QStringLiteral("mm");
        // Metres are the fallback, so a unit not listed above also reads "m".
        default: return QStringLiteral("m");
    }
}

QString ForceSymbol(ForceUnit unit) {
    switch (unit) {
        case ForceUnit::Kilogram: return QStringLiteral("kG");
        case ForceUnit::Kilonewton: return QStringLiteral("kN");
        default: return QStringLiteral("T");
    }
}

}  // namespace

QString UnitText(const UnitSystem& units, Quantity quantity) {
    const QString l = LengthSymbol(units.lengthUnit);
    const QString f = ForceSymbol(units.forceUnit);
    switch (quantity) {
        case Quantity::Length: return l;
        case Quantity::Force: return f;
        case Quantity::Moment: return f + QStringLiteral(".") + l;
        // Kilonewtons with centimetres give "kN/cm²".
        case Quantity::Stress: return f + QStringLiteral("/") + l + QStringLiteral("²");
        case Quantity::UnitWeight: return f + QStringLiteral("/") + l + QStringLiteral("³");
        case Quantity::Compressibility: return l + QStringLiteral("²/") + f;
        case Quantity::Degrees: return QStringLiteral("độ");
        case Quantity::Centimetres: return QStringLiteral("cm");
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new Quantity lacks a case.
    return QString();
}

// The box must already have its parent and object name. The label belongs to that same parent and
// starts empty; its text has to be set from UnitText.
QLabel* MakeUnitLabel(QWidget* box) {
    auto* label = new QLabel(box->parentWidget());
    label->setObjectName(box->objectName() + QStringLiteral("Unit"));
    return label;
}

}  // namespace fundo
