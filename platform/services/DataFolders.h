#pragma once

#include <string>
#include <vector>

// Where the program's data files are looked for: the folders of the XDG base
// directory rules and the search through a list of folders. Standard library
// only: the sound player uses them too.

// The data folders in the order they are searched: userFolder first unless it
// is empty, then each folder of dataDirs, the raw value of XDG_DATA_DIRS (when
// empty, the default "/usr/local/share:/usr/share"). Relative and empty entries
// are ignored, as the rules say.
std::vector<std::string> XdgDataFolders(const std::string& dataDirs, const std::string& userFolder = {});

// The user's data folder: XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share; empty when neither is known.
std::string XdgDataHome();

// The first readable file folder/name, each name tried in a folder before
// the next folder; empty when there is none.
std::string FirstFile(const std::vector<std::string>& folders, const std::vector<std::string>& names);
