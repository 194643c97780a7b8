# Cross-compiles the suite for 64-bit Windows with the posix-threads mingw-w64 toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BRISA_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${BRISA_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRISA_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRISA_TRIPLE}-windres)

# Cross-built dependencies live in a cache outside the repository (tools/setup).
if(NOT DEFINED BRISA_DEPS_PREFIX)
  if(DEFINED ENV{BRISA_DEPS})
    set(BRISA_DEPS_PREFIX "$ENV{BRISA_DEPS}/${BRISA_TRIPLE}")
  else()
    set(BRISA_DEPS_PREFIX "/var/cache/brisa-deps/${BRISA_TRIPLE}")
  endif()
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${BRISA_TRIPLE} ${BRISA_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
