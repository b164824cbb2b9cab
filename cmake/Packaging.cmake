# The Debian package, built with `cpack` in a configured build tree:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEKKARY_TESTS=OFF \
#         -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build/release && (cd build/release && cpack)
# gives wekkary_1.0_amd64.deb. The package installs under the same prefix the
# program was built for, so the help files are found where the program looks.
if(WEKKARY_CORE_ONLY)
  return()
endif()

set(WEKKARY_MAINTAINER "Wekkary maintainers <maintainers@wekkary.example>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wekkary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quenfold Software")
set(CPACK_PACKAGE_CONTACT "${WEKKARY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small alarm clock with five alarm times")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Wekkary shows the time of day in large bold digits, refreshed every second in the time format\n"
    "of the regional settings, and rings the desktop's alert sound at up to five alarm times typed\n"
    "into a dialog. Nothing is written to disk or kept between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(STATUS "The Debian package installs under ${CMAKE_INSTALL_PREFIX}; "
                 "configure with -DCMAKE_INSTALL_PREFIX=/usr for a package in Debian's own layout")
endif()
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the executable's own links, plus what it loads or uses at run
# time without linking: the stand-in fonts, libcanberra (loaded at the first
# sound) with its sound back end, the bell sound and the database driver Qt Help
# reads the help files with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, libcanberra0, libcanberra-pulse, sound-theme-freedesktop, libqt6sql6-sqlite")

include(CPack)
