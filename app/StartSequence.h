#pragma once

#include <functional>
#include <vector>

#include "app/Application.h"

// Creates one window through TApplication::CreateForm and sets its
// program-wide variable; given by the executable so that app needs no ui.
using FormFactory = std::function<void(TApplication&)>;

// The start sequence: create the application object (which reads the
// regional settings once); title "Wekkary"; help file "wekkary.hlp"; create the
// windows in the order given (an error while one loads is fatal: the
// "Application Error" box, exit code 1, no window shown); show the main
// window; run the event loop (runLoop, the real one when empty); clean up;
// exit code 0. install runs once the application object exists, before any
// window is created (the executable puts help in place there).
int StartSequence(const Services& services, const std::vector<FormFactory>& forms,
                  const std::function<void(TApplication&)>& runLoop = {},
                  const std::function<void(TApplication&)>& install = {});
