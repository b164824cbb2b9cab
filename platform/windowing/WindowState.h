#pragma once

// The recorded state of a window, and the state it is parked in while the
// whole program is minimised.
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
