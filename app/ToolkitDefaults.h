#pragma once

// The program's own choices of Qt settings that are read from the
// environment, made before QApplication exists; a variable the user has set
// is left as it is.
void ApplyToolkitDefaults();
