# The hardening Debian builds its packages with, for optimised builds: position
# independent executables, checked string and memory functions, stack
# protection, and a relocation table made read-only after start-up with every
# symbol bound at load time. Debug builds (and the sanitizer build, which does
# not go with _FORTIFY_SOURCE) keep their own flags. A flag of a kind the
# builder already set (see BuilderFlags.cmake) is left to the builder: a
# distribution's -D_FORTIFY_SOURCE=3 is never lowered to 2.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(WEKKARY_OPTIMISED $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
wekkary_builder_sets("-[DU]_FORTIFY_SOURCE" builder_fortify)
wekkary_builder_sets("-f(no-)?stack-protector" builder_stack_protector)
if(NOT builder_fortify)
  add_compile_options("$<${WEKKARY_OPTIMISED}:-D_FORTIFY_SOURCE=2>")
endif()
if(NOT builder_stack_protector)
  add_compile_options("$<${WEKKARY_OPTIMISED}:-fstack-protector-strong>")
endif()
add_compile_options("$<${WEKKARY_OPTIMISED}:-Wformat>" "$<${WEKKARY_OPTIMISED}:-Werror=format-security>")
add_link_options("$<${WEKKARY_OPTIMISED}:LINKER:-z,relro>" "$<${WEKKARY_OPTIMISED}:LINKER:-z,now>")
