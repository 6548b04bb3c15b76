#include "Accessibility.h"

#include "LineEditAccessible.h"
#include "SliderTexts.h"
#include "SourceSpeedAccessible.h"
#include "Unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QLocale>

namespace {

// The drawing area as a picture, announced with its name and its description (as a plain
// widget it would be a filler, which screen readers pass over), with an action that
// switches the window into full screen and back, as F11 and a double-click do.
class DrawingAreaAccessible : public QAccessibleWidget {
public:
    explicit DrawingAreaAccessible(QWidget* area) : QAccessibleWidget(area, QAccessible::Graphic) {}

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << fullScreenAction();
    }
    void doAction(const QString& name) override {
        auto* form = qobject_cast<TForm1*>(widget()->window());
        if (name == fullScreenAction() && form)
            form->FullScreen->Toggle();
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == fullScreenAction()) return {QStringLiteral("F11")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    static QString fullScreenAction() { return QStringLiteral("Vollbild"); }
};

QAccessibleInterface* CreateInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Qt asks once for each class from the object's own up to QObject; a plain widget that
    // is a window gets the role filler from Qt, which screen readers do not announce.
    if (className == u"QWidget" && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == u"TPaintBox") return new DrawingAreaAccessible(widget);
    if (className == u"QLineEdit") return new LineEditAccessible(static_cast<QLineEdit*>(widget));
    if (className == u"QScrollBar" && widget->objectName() == u"ScrollBar1")
        return new SourceSpeedAccessible(static_cast<QScrollBar*>(widget));
    return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(CreateInterface); }

QString SourceSpeedText(int position) {
    return SpeedReadout(position, QLocale().decimalPoint()) + " c";
}

void DescribeSliderValues(QScrollBar* sourceSpeed, QScrollBar* simulationSpeed) {
    // Qt reports the new value to assistive technology before it signals valueChanged, so
    // a screen reader that says a changed description says it after the value.
    auto describeSource = [sourceSpeed](int position) {
        sourceSpeed->setAccessibleDescription(SourceSpeedText(position));
    };
    auto describeSimulation = [simulationSpeed](int position) {
        simulationSpeed->setAccessibleDescription(
            QString::fromStdString(SimulationSpeedText(position, simulationSpeed->maximum())));
    };
    QObject::connect(sourceSpeed, &QScrollBar::valueChanged, sourceSpeed, describeSource);
    QObject::connect(simulationSpeed, &QScrollBar::valueChanged, simulationSpeed,
                     describeSimulation);
    describeSource(sourceSpeed->value());
    describeSimulation(simulationSpeed->value());
}
