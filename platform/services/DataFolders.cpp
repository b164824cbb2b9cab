/*
 * Turns XDG settings into an ordered list of absolute folders, and finds the first readable
 * regular file in such a list. Only XdgDataHome reads the environment; the other two work on their
 * arguments alone, and no state is kept.
 */
#include "platform/services/DataFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

std::vector<std::string> XdgDataFolders(const std::string& dataDirs, const std::string& userFolder) {
    std::vector<std::string> folders;
    if (!userFolder.empty())
        folders.push_back(userFolder);
    const std::string dirs = dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs;
    std::size_t start = 0;
    // A missing ":" makes end the string's size, so start then passes it and the loop ends:
    // "/a:/b" yields offsets 0 and 3, then stops at 6.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string folder = dirs.substr(start, end - start);
        start = end + 1;
        if (folder.starts_with('/'))
            folders.push_back(std::move(folder));
    }
    return folders;
}

std::string XdgDataHome() {
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home == '/')
        return home;
    if (const char* user = std::getenv("HOME"); user && *user)
        return std::string(user) + "/.local/share";
    return {};
}

std::string FirstFile(const std::vector<std::string>& folders, const std::vector<std::string>& names) {
    for (const std::string& folder : folders) {
        for (const std::string& name : names) {
            std::string path = folder;
            if (!path.ends_with('/'))
                path += '/';
            path += name;
            struct stat info {};
            // stat follows symbolic links, so a link to a regular file counts, while a directory
            // of that name is passed over.
            if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0)
                return path;
        }
    }
    return {};
}
