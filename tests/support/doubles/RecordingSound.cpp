/*
 * Appends each level to the list behind Levels; nothing is played.
 */
#include "tests/support/doubles/RecordingSound.h"

void RecordingSound::MessageBeep(unsigned level) {
    levels_.push_back(level);
}
