#include "SourceSpeedAccessible.h"

#include "Accessibility.h"

#include <algorithm>
#include <cmath>

namespace {

// The source moves position / 32 pixels a frame, and c is one pixel a frame.
constexpr double positionsPerC = 32.0;

double InC(int position) { return position / positionsPerC; }

}  // namespace

SourceSpeedAccessible::SourceSpeedAccessible(QScrollBar* bar)
    : QAccessibleWidget(bar, QAccessible::ScrollBar) {
    addControllingSignal(QStringLiteral("valueChanged(int)"));
}

QScrollBar* SourceSpeedAccessible::bar() const { return static_cast<QScrollBar*>(widget()); }

QString SourceSpeedAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) return SourceSpeedText(bar()->value());
    return QAccessibleWidget::text(type);
}

void* SourceSpeedAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant SourceSpeedAccessible::currentValue() const { return InC(bar()->value()); }

void SourceSpeedAccessible::setCurrentValue(const QVariant& value) {
    bool isNumber = false;
    const double speed = value.toDouble(&isNumber);
    // Anything that is not a speed, not a number or not a finite one, leaves the bar where it
    // is; a speed outside the range moves it to the nearer end.
    if (!isNumber || !std::isfinite(speed)) return;
    const double position =
        std::clamp(speed * positionsPerC, double(bar()->minimum()), double(bar()->maximum()));
    bar()->setValue(int(std::lround(position)));
}

QVariant SourceSpeedAccessible::maximumValue() const { return InC(bar()->maximum()); }

QVariant SourceSpeedAccessible::minimumValue() const { return InC(bar()->minimum()); }

// One step of the bar: the accessibility bridges' increase and decrease actions add it, and
// Orca writes the value with as many decimals as the step needs, two for 1/32 ("0.50").
QVariant SourceSpeedAccessible::minimumStepSize() const { return InC(bar()->singleStep()); }
