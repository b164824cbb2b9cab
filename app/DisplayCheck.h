#pragma once

#include <string>

// Whether the windowing system can be reached, checked before Qt starts (Qt
// aborts without one). Empty when it can; else the one line to print.
std::string DisplayProblem();
