#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QScrollBar>

// The source-speed bar as assistive technology reads it: its value is the speed in units of
// c, position / 32, from 0 to 2 c in steps of 1/32 c, in place of the bar's position, so that
// a screen reader says the speed as the bar moves; its value as text is the read-out's, with
// "c". Setting a value in c moves the bar to the nearest position within its range.
class SourceSpeedAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SourceSpeedAccessible(QScrollBar* bar);

    // QAccessibleInterface
    QString text(QAccessible::Text type) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleValueInterface
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QScrollBar* bar() const;
};
