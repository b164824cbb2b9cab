/*
 * Fills a table of function pointers from libcanberra at run time; callers reach the library
 * through Load's result and must check it for null. BellFile stands apart: it searches the data
 * folders and needs no library.
 */
#include "platform/services/CanberraLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The cast takes its type from the table field passed in, so that field's declaration must match
// the library's function; dlsym looks at the name alone.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const CanberraLibrary* CanberraLibrary::Load() {
    // The static runs the loader once, even with several threads calling, and keeps a null result
    // too: a failed load is not tried again.
    static const CanberraLibrary* const loaded = []() -> const CanberraLibrary* {
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static CanberraLibrary api;
        const bool complete = Resolve(library, "ca_context_create", api.context_create) &&
                              Resolve(library, "ca_context_set_driver", api.context_set_driver) &&
                              Resolve(library, "ca_context_change_props", api.context_change_props) &&
                              Resolve(library, "ca_context_open", api.context_open) &&
                              Resolve(library, "ca_context_play_full", api.context_play_full) &&
                              Resolve(library, "ca_context_destroy", api.context_destroy) &&
                              Resolve(library, "ca_proplist_create", api.proplist_create) &&
                              Resolve(library, "ca_proplist_sets", api.proplist_sets) &&
                              Resolve(library, "ca_proplist_destroy", api.proplist_destroy);
        return complete ? &api : nullptr;
    }();
    return loaded;
}

std::string CanberraLibrary::BellFile() {
    std::string folders;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        folders = home;
    else if (const char* user = std::getenv("HOME"); user && *user)
        folders = std::string(user) + "/.local/share";
    const char* system = std::getenv("XDG_DATA_DIRS");
    // Without either home variable the list starts with this colon, and the empty first folder is
    // skipped below.
    folders += ":";
    folders += system && *system ? system : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        // Folder order outranks extension: a wav in the user's folder wins over an oga in a system
        // one.
        for (const char* extension : {"oga", "ogg", "wav"}) {
            std::string path = folder + "/sounds/freedesktop/stereo/bell." + extension;
            if (access(path.c_str(), R_OK) == 0)
                return path;
        }
    }
    return {};
}
