#pragma once

// Where no graphical session is (neither DISPLAY nor WAYLAND_DISPLAY set) or Qt's platform
// cannot start, Qt ends the program with an abort and the advice to reinstall it. Between
// these two calls that end becomes one line on stderr saying what is missing and that the
// program needs a graphical desktop, German in a German locale, then Qt's own messages, and
// exit status 1. Qt's messages in between are held back until then or until the end of the
// watch.

// Call before the application object is made.
void WatchStartUp();

// Call once the application object is made.
void EndStartUpWatch();
