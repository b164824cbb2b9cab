#pragma once

#include <QString>
#include <QtGlobal>

// A file of the source tree, found through WEKKARY_SOURCE_DIR, which CTest
// gives every test. Not through __FILE__: a distribution's build maps the
// compiler's paths to relative ones (-ffile-prefix-map).
inline QString SourcePath(const QString& relative) {
    return qEnvironmentVariable("WEKKARY_SOURCE_DIR") + "/" + relative;
}
