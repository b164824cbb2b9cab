#pragma once

#include <QIcon>

// The program's icon, its 32 x 32 and 16 x 16 pictures from the resources;
// a null icon if they are missing. Every window of the program carries it,
// the help viewer's too.
QIcon LoadApplicationIcon();
