#pragma once

#include <canberra.h>

#include <cstdint>
#include <string>

// The few libcanberra functions the sound service uses, resolved from the
// library loaded at the first ring: the program does not link it, so a clock
// that never rings loads neither it nor the sound server's client libraries.
struct CanberraLibrary {
    int (*context_create)(ca_context**);
    int (*context_set_driver)(ca_context*, const char*);
    int (*context_change_props)(ca_context*, ...);
    int (*context_open)(ca_context*);
    int (*context_play_full)(ca_context*, std::uint32_t, ca_proplist*, ca_finish_callback_t, void*);
    int (*context_destroy)(ca_context*);
    int (*proplist_create)(ca_proplist**);
    int (*proplist_sets)(ca_proplist*, const char*, const char*);
    int (*proplist_destroy)(ca_proplist*);

    // Loaded once per process and never unloaded (its sound server client keeps
    // threads of its own); null when the library or one of its functions is missing.
    static const CanberraLibrary* Load();

    // The freedesktop theme's bell, looked for as the sound theme lookup does:
    // the user's data folder first, then each system data folder. Empty when missing.
    static std::string BellFile();
};
