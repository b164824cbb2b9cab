#pragma once

#include "platform/services/IHelpEngine.h"

class IMessageBox;

// The one function the help engine module (libwekkary-help.so) exports: a new
// help engine that reports through messages, which must outlive it; null when
// messages is null or the engine cannot be made. The caller owns the engine and
// deletes it while the module is still loaded.
extern "C" __attribute__((visibility("default"))) IHelpEngine* wekkary_make_help_engine(
    IMessageBox* messages);

using HelpEngineFactory = decltype(&wekkary_make_help_engine);

inline constexpr const char* kHelpEngineFactoryName = "wekkary_make_help_engine";
inline constexpr const char* kHelpEngineModuleName = "libwekkary-help.so";
