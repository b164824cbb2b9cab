# Release builds are made for size: the executable's code is read in page by
# page as it runs, and every page touched stays resident. -Os with unused
# functions and data dropped at link time and the relative relocations packed
# (DT_RELR) halves the executable's resident pages against -O3; the clock's
# work per second is a few microseconds, so speed is not what counts.
include(CheckLinkerFlag)
add_compile_options("$<$<CONFIG:Release>:-Os>" "$<$<CONFIG:Release>:-ffunction-sections>"
                    "$<$<CONFIG:Release>:-fdata-sections>")
add_link_options("$<$<CONFIG:Release>:LINKER:--gc-sections>")
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" WEKKARY_HAVE_RELR)
if(WEKKARY_HAVE_RELR)
  add_link_options("$<$<CONFIG:Release>:LINKER:-z,pack-relative-relocs>")
endif()
