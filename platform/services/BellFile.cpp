/*
 * Joins the user's data folder and the system ones into one colon-separated list, then returns the
 * first readable bell file found along it.
 */
#include "platform/services/BellFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

std::string BellFilePath() {
    std::string folders;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        folders = home;
    else if (const char* user = std::getenv("HOME"); user && *user)
        folders = std::string(user) + "/.local/share";
    const char* system = std::getenv("XDG_DATA_DIRS");
    folders += ":";
    folders += system && *system ? system : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // The last folder has no colon after it, so find gives npos and min cuts it to the size;
        // start then passes the size and the loop ends.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        for (const char* extension : {"oga", "ogg", "wav"}) {
            std::string path = folder + "/sounds/freedesktop/stereo/bell." + extension;
            if (access(path.c_str(), R_OK) == 0)
                return path;
        }
    }
    return {};
}
