# The project's own Release builds are made for size: the executable's code is
# read in page by page as it runs, and every page touched stays resident. -Os
# with unused functions and data dropped at link time takes the executable's
# resident pages from about 616 to 388 KB against -O3; the clock's work per
# second is a few microseconds, so speed is not what counts. (Packed relative
# relocations would save some 18 KB more, but the GLIBC_ABI_DT_RELR they need
# is not seen by the package's dependency scan.) A builder that gives its own
# optimisation level (a distribution's package build) gets its own choice.
if(WEKKARY_BUILDER_SETS_OPTIMISATION)
  return()
endif()
add_compile_options("$<$<CONFIG:Release>:-Os>" "$<$<CONFIG:Release>:-ffunction-sections>"
                    "$<$<CONFIG:Release>:-fdata-sections>")
add_link_options("$<$<CONFIG:Release>:LINKER:--gc-sections>")
