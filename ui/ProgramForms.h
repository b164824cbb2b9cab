#pragma once

#include <vector>

#include "app/StartSequence.h"

// The program's windows in the order they are created: the clock window
// first, so that it is the main window.
std::vector<FormFactory> ProgramForms();
