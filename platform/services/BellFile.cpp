/*
 * Adds the theme's stereo sound folder to each data folder and has FirstFile look there for the
 * three bell names.
 */
#include "platform/services/BellFile.h"

#include <cstdlib>

#include "platform/services/DataFolders.h"

std::string BellFilePath() {
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::vector<std::string> folders = XdgDataFolders(dataDirs ? dataDirs : "", XdgDataHome());
    for (std::string& folder : folders) folder += "/sounds/freedesktop/stereo";
    return FirstFile(folders, {"bell.oga", "bell.ogg", "bell.wav"});
}
