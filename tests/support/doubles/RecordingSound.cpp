#include "RecordingSound.h"

void RecordingSound::MessageBeep(unsigned level) { levels_.push_back(level); }
