/*
 * Fits a rectangle into an area by arithmetic alone, keeping no state.
 */
#include "RestoredFrame.h"

QRect RestoredFrame(const QRect& stored, const QRect& available) {
    if (available.contains(stored)) return stored;
    const QSize size = stored.size().boundedTo(available.size());
    // The area may not start at (0, 0), hence topLeft; 800 in 1000 leaves 100 either side.
    return {available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                         (available.height() - size.height()) / 2),
            size};
}
