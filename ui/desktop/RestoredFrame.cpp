#include "RestoredFrame.h"

#include <QtGlobal>

QRect RestoredFrame(const QRect& stored, const QRect& available, const QRect& layout,
                    const QMargins& frame) {
    const QPoint client = stored.topLeft() + QPoint(frame.left(), frame.top());
    if (available.contains(layout.translated(client))) return stored;
    const QSize size = stored.size().boundedTo(available.size());
    const int left = qBound(available.left(), stored.left(), available.right() + 1 - size.width());
    const int top = qBound(available.top(), stored.top(), available.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}
