#pragma once

#include <QMargins>
#include <QRect>

// Where the window's outer frame goes when it is restored from maximized, in screen
// pixels. The stored frame is kept exactly as long as the screen's available area shows
// the layout (given in client coordinates; the client area lies inside the frame's
// margins) there; on a smaller screen the frame is moved and shrunk into the available
// area, so that the control strip stays on the screen.
QRect RestoredFrame(const QRect& stored, const QRect& available, const QRect& layout,
                    const QMargins& frame);
