# WEKKARY_CLANG_TIDY: every C++ source of the project is checked by clang-tidy
# (the checks in .clang-tidy) as it compiles, and a finding fails the build.
# Headers are checked where they lie in the source tree; the code that Qt's
# moc and rcc generate in the build tree is not checked.
if(NOT WEKKARY_CLANG_TIDY)
  return()
endif()
find_program(WEKKARY_CLANG_TIDY_EXECUTABLE NAMES clang-tidy-14 REQUIRED)
set(CMAKE_CXX_CLANG_TIDY ${PROJECT_SOURCE_DIR}/cmake/clang-tidy-sources.sh ${CMAKE_BINARY_DIR}
    ${WEKKARY_CLANG_TIDY_EXECUTABLE} --quiet --warnings-as-errors=*
    "--header-filter=^${PROJECT_SOURCE_DIR}/(app|bench|core|fuzz|help|platform|src|tests|ui)/")
