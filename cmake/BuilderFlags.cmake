# What the builder asked for: the flags given as CFLAGS, CXXFLAGS and LDFLAGS
# (or CMAKE_<LANG>_FLAGS and CMAKE_EXE_LINKER_FLAGS), as a distribution's
# package build gives them (Debian's dpkg-buildflags). The project's own
# optimisation and hardening flags come after these on the command line and
# would win, so each of them is added only where the builder set nothing of
# its kind.
set(WEKKARY_BUILDER_FLAGS "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}")

# wekkary_builder_sets(<regex> <variable>): whether the builder's compile
# flags hold an option matching <regex> (anchored at the start of an option).
function(wekkary_builder_sets regex variable)
  if(" ${WEKKARY_BUILDER_FLAGS} " MATCHES "[ \t]${regex}")
    set(${variable} TRUE PARENT_SCOPE)
  else()
    set(${variable} FALSE PARENT_SCOPE)
  endif()
endfunction()

# An optimisation level from the builder stands in every configuration:
# CMake's own -O of Release, RelWithDebInfo and MinSizeRel (which come after
# the builder's flags) is taken out.
wekkary_builder_sets("-O" WEKKARY_BUILDER_SETS_OPTIMISATION)
if(WEKKARY_BUILDER_SETS_OPTIMISATION)
  foreach(lang C CXX)
    foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
      string(REGEX REPLACE "(^| )-O[^ ]*" "" CMAKE_${lang}_FLAGS_${config} "${CMAKE_${lang}_FLAGS_${config}}")
    endforeach()
  endforeach()
endif()
