# Runs a command and shows its output only when it fails:
#   cmake [-DRUNTIME_DIR=<dir>] -P RunQuietly.cmake <command> <argument>...
# (arguments without semicolons, which CMake reads as list separators).
# With RUNTIME_DIR, the command runs with XDG_RUNTIME_DIR set to it.
if(DEFINED RUNTIME_DIR)
  set(ENV{XDG_RUNTIME_DIR} "${RUNTIME_DIR}")
endif()
# The arguments after the script's name.
set(command)
set(after_script FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(after_script)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} MATCHES "RunQuietly\\.cmake$")
    set(after_script TRUE)
  endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  list(JOIN command " " shown)
  message(FATAL_ERROR "${shown} failed (${result}):\n${output}")
endif()
