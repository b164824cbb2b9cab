#pragma once

// The end of the program once its own objects are gone and only the
// QApplication is left. On Wayland the process ends here, without Qt's
// teardown of its Wayland connection: Qt 6.4 can hang in it for ever when
// one of its two event threads quits while a read of the connection that the
// UI thread prepared is still open (the other thread then waits on that
// read). Elsewhere it returns code, for main to return.
int EndOfProgram(int code);
