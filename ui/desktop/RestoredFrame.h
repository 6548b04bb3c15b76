#pragma once

#include <QRect>

// Where the window's outer frame goes when it is restored from maximized, in screen
// pixels. The stored frame is kept exactly where it lies within the screen's available
// area; elsewhere it keeps its size as far as the area allows, is shrunk to the area
// beyond that, and is centred there, so that no part of the window hangs over the
// screen's edge (a smaller window scrolls its layout).
QRect RestoredFrame(const QRect& stored, const QRect& available);
