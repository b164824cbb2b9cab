#pragma once

// The alert sound. MessageBeep returns at once, never blocks the user-interface
// thread and reports nothing.
class ISound {
public:
    virtual ~ISound() = default;
    virtual void MessageBeep(unsigned level) = 0;
};
