# Warning, sanitizer and instrumentation flags shared by every target of the
# project.
add_library(wekkary_flags INTERFACE)
# Every build warns of implicit narrowing and sign changes and of names that
# hide others; the strict build (the test command's) makes each warning an
# error.
target_compile_options(wekkary_flags INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
if(WEKKARY_WERROR)
  target_compile_options(wekkary_flags INTERFACE -Werror)
endif()
if(WEKKARY_FUZZ)
  # libFuzzer's coverage instrumentation with the sanitizers, on the normal
  # targets; only the fuzz targets link libFuzzer itself (-fsanitize=fuzzer).
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "WEKKARY_FUZZ needs clang (configure with CC=clang CXX=clang++)")
  endif()
  target_compile_options(wekkary_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-sanitize-recover=undefined -fno-sanitize=vptr -fno-omit-frame-pointer -g -O1)
  target_link_options(wekkary_flags INTERFACE -fsanitize=address,undefined)
elseif(WEKKARY_SANITIZE)
  target_compile_options(wekkary_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined -fno-sanitize=vptr)
  target_link_options(wekkary_flags INTERFACE -fsanitize=address,undefined)
endif()
