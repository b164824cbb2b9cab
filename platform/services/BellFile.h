#pragma once

#include <string>

// The freedesktop theme's bell, looked for as the sound theme lookup does:
// the user's data folder first, then each system data folder. Empty when
// missing. Standard library only: the sound player uses it too.
std::string BellFilePath();
