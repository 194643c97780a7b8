# Third-party libraries: Debian's -dev packages natively, the cross-built cache for Windows, and
# for the fuzz preset the same Debian sources built with the fuzz flags (tools/setup --fuzz), so the
# fuzzer sees coverage inside the image and XML libraries and the sanitizers check them there.
if(BRISA_FUZZ)
  if(DEFINED ENV{BRISA_DEPS})
    set(BRISA_FUZZ_DEPS_PREFIX "$ENV{BRISA_DEPS}/fuzz" CACHE PATH "The fuzz preset's instrumented libraries")
  else()
    set(BRISA_FUZZ_DEPS_PREFIX "/var/cache/brisa-deps/fuzz" CACHE PATH "The fuzz preset's instrumented libraries")
  endif()
  if(NOT EXISTS ${BRISA_FUZZ_DEPS_PREFIX}/lib/libpugixml.a)
    message(FATAL_ERROR "The fuzz preset needs its instrumented libraries: run tools/setup --fuzz")
  endif()
  list(PREPEND CMAKE_PREFIX_PATH ${BRISA_FUZZ_DEPS_PREFIX})
  set(ZLIB_ROOT ${BRISA_FUZZ_DEPS_PREFIX})
endif()
if(WIN32)
  # zlib is linked in like every other library: a Windows machine has no zlib1.dll to load.
  find_library(BRISA_ZLIB_STATIC NAMES libz.a REQUIRED)
  set(ZLIB_LIBRARY ${BRISA_ZLIB_STATIC})
  set(ZLIB_LIBRARY_RELEASE ${BRISA_ZLIB_STATIC})
endif()
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
if(CMAKE_CROSSCOMPILING)
  # The cross-built pugixml without its stream and XPath parts (see tools/setup); its definitions
  # (PUGIXML_NO_STL, PUGIXML_NO_XPATH) come with its target. Set, not searched: a build tree
  # configured before would keep the full library's folder in its cache.
  set(pugixml_DIR ${BRISA_DEPS_PREFIX}/pugixml-lean/lib/cmake/pugixml CACHE PATH "pugixml's CMake package" FORCE)
  find_package(pugixml REQUIRED CONFIG)
else()
  find_package(pugixml REQUIRED)
endif()
if(BRISA_FUZZ)
  # Debian's uninstrumented shared libraries would be found silently if the prefix lacked one.
  get_target_property(brisa_pugixml_location pugixml::static LOCATION)
  foreach(library IN ITEMS ZLIB_LIBRARY_RELEASE PNG_LIBRARY_RELEASE JPEG_LIBRARY_RELEASE GIF_LIBRARY brisa_pugixml_location)
    if(NOT "${${library}}" MATCHES "^${BRISA_FUZZ_DEPS_PREFIX}/")
      message(FATAL_ERROR "${library} is ${${library}}, not the instrumented library of ${BRISA_FUZZ_DEPS_PREFIX}")
    endif()
  endforeach()
endif()
if(TARGET pugixml::pugixml)
  set(BRISA_PUGIXML pugixml::pugixml)
else()
  set(BRISA_PUGIXML pugixml)
endif()

# GoogleTest is built from Debian's source in both configurations.
set(BRISA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
if(WIN32)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${BRISA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

if(CMAKE_CROSSCOMPILING)
  # Test executables run under Wine inside the test bed that tools/testbed starts.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/wine-run ${CMAKE_BINARY_DIR})
endif()
