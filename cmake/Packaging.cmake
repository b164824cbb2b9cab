# The Debian package, built with `cpack` in a configured build tree:
#   DEBFULLNAME="Your Name" DEBEMAIL=you@example.org \
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEKKARY_TESTS=OFF \
#         -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build/release && (cd build/release && cpack)
# gives wekkary_1.0_amd64.deb, on which lintian --pedantic reports no error and
# no warning. The package installs under the prefix the program was built for;
# the program finds its help viewer and help files from its own folder.
if(WEKKARY_CORE_ONLY)
  return()
endif()

# WEKKARY_PACKAGE_MAINTAINER: see PackageMaintainer.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wekkary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quenfold Software")
set(CPACK_PACKAGE_CONTACT "${WEKKARY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small alarm clock with five alarm times")
# Lines of at most 80 characters, as Debian's control files want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Wekkary shows the time of day in large bold digits, refreshed every second\n"
    "in the locale's time format, and rings the desktop's alert sound at up to\n"
    "five alarm times typed into a dialog. Nothing is kept between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(STATUS "The Debian package installs under ${CMAKE_INSTALL_PREFIX}; "
                 "configure with -DCMAKE_INSTALL_PREFIX=/usr for a package in Debian's own layout")
endif()
# The program, the help viewer and the sound player are installed stripped.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the links of the executable, the help viewer and the
# sound player (libcanberra), plus what they load or use at run time without
# linking: the stand-in fonts, libcanberra's sound back end, the bell sound and
# the database driver Qt Help reads the help files with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, libcanberra-pulse, sound-theme-freedesktop, libqt6sql6-sqlite")
# One package of what a plain install installs and of the package's own
# changelog and copyright file (see resources/install).
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian_package;/")

include(CPack)
