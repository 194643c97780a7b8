# Third-party libraries: Debian's -dev packages natively, the cross-built cache for Windows.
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
