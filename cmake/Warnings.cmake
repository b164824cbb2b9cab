# Warning and sanitizer flags shared by every target of the project.
add_library(wekkary_flags INTERFACE)
target_compile_options(wekkary_flags INTERFACE -Wall -Wextra -Wpedantic)
# The strict build (the test command's) also rejects implicit narrowing and
# sign changes and names that hide others.
if(WEKKARY_WERROR)
  target_compile_options(wekkary_flags INTERFACE -Werror -Wconversion -Wsign-conversion -Wshadow)
endif()
if(WEKKARY_SANITIZE)
  target_compile_options(wekkary_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined -fno-sanitize=vptr)
  target_link_options(wekkary_flags INTERFACE -fsanitize=address,undefined)
endif()
