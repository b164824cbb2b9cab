# Precompiled headers: the Qt, standard and GoogleTest headers that nearly
# every source of the larger targets includes are compiled once per target
# (or once for a group of targets built with the same flags, REUSE_FROM).
# clang-tidy reads each source as written, without the forced include
# (cmake/clang-tidy-sources.sh), so a source that leans on the precompiled
# header for an #include of its own still fails the strict build.
option(WEKKARY_PCH "Precompile the Qt and GoogleTest headers of the larger targets" ON)

# Not QGuiApplication (nor QApplication and QTest, which include it): it
# declares X11's Display, which would clash with names of the program's own.
set(WEKKARY_PCH_HEADERS
  <QByteArray> <QEvent> <QObject> <QPainter> <QPointer> <QString> <QTimer> <QWidget>
  <algorithm> <functional> <memory> <optional> <string> <vector>)
set(WEKKARY_TEST_PCH_HEADERS ${WEKKARY_PCH_HEADERS} <gtest/gtest.h>)

# wekkary_precompile(<target> <header>...): precompiles the headers for <target>.
function(wekkary_precompile target)
  if(WEKKARY_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# wekkary_precompile_reuse(<target> <from>): <target> uses the precompiled
# headers of <from>, which is built with the same compile flags.
function(wekkary_precompile_reuse target from)
  if(WEKKARY_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
