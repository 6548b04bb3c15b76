#pragma once

// A widget's context menu, opened as a right click opens it, for tests that read or choose
// its entries.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <functional>

// Opens the widget's context menu as a right click does and hands the open menu to
// whileOpen, which closes it or chooses an entry. A menu of actions or a slider's runs its
// own event loop until it closes, the edit box's opens and returns at once: either way
// whileOpen runs once, while the menu is open.
inline void WithContextMenu(QWidget* widget, const std::function<void(QMenu*)>& whileOpen) {
    bool handled = false;
    const auto handle = [&] {
        if (handled) return;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            handled = true;
            whileOpen(menu);
        }
    };
    QTimer whileRunning;
    whileRunning.setSingleShot(true);
    QObject::connect(&whileRunning, &QTimer::timeout, handle);
    whileRunning.start(0);
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
    handle();
}

// The entries of the widget's context menu as it shows them, with a shortcut after a tab,
// leaving the menu closed; empty when it has none.
inline QStringList ContextMenuOf(QWidget* widget) {
    QStringList entries;
    WithContextMenu(widget, [&entries](QMenu* menu) {
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << (action->shortcut().isEmpty()
                                ? action->text()
                                : action->text() + '\t' +
                                      action->shortcut().toString(QKeySequence::NativeText));
        menu->close();
    });
    return entries;
}
