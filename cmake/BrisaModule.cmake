# Helpers that give every module and test folder the same shape.
#
# Sources ending in _win.cpp (and the whole module when WINDOWS_ONLY) build only for Windows;
# everything else must stay free of <windows.h> and builds natively too.

option(BRISA_SANITIZE "Build with AddressSanitizer and UBSan (native build)" OFF)

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601
                          WINVER=0x0601 STRICT)
  add_link_options(-static)
  # Every unused function costs working set: each function gets a section of its own and the
  # linker drops the unreferenced ones; a release program carries no symbol table or debug
  # sections. Sections aligned to pages in the file let Wine map the image instead of reading all
  # of it into memory, so only the pages the program touches become resident.
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections $<$<CONFIG:Release>:-s> -Wl,--file-alignment=0x1000)
endif()
if(BRISA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

option(BRISA_FUZZ "Build the fuzz entries as libFuzzer programs (clang; the fuzz preset)" OFF)
if(BRISA_FUZZ)
  # Coverage for the fuzzer in every library the entries reach; the entries link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(BRISA_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # -Wrestrict gives false alarms inside libstdc++ string code at -O3 with GCC 12.
  list(APPEND BRISA_WARNINGS -Wno-restrict)
endif()

function(brisa_collect_sources out)
  cmake_parse_arguments(ARG "" "" "PATTERNS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_PATTERNS})
  list(FILTER srcs EXCLUDE REGEX "_fuzz\\.cpp$")
  # A sub-folder with a CMakeLists.txt of its own is a separate target (a DLL, a tool).
  file(GLOB_RECURSE sublists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sub IN LISTS sublists)
    get_filename_component(subdir ${sub} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${subdir}/")
  endforeach()
  if(NOT WIN32)
    list(FILTER srcs EXCLUDE REGEX "_win(_test)?\\.cpp$")
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# brisa_module(<target> [WINDOWS_ONLY] [COLD] [DEPENDS <targets>...] [SOURCES <extra>...])
# A static library of every .cpp/.c in the calling folder and its sub-folders. COLD code (windows,
# dialogs, the provider and service glue: run once per user action or download, not per pixel)
# is optimised for size in a Windows release build, which shortens the program's start-up and
# its working set; the hot code (graphics, codecs, parsers in base) keeps full speed.
function(brisa_module target)
  cmake_parse_arguments(ARG "WINDOWS_ONLY;COLD" "" "DEPENDS;SOURCES" ${ARGN})
  if(ARG_WINDOWS_ONLY AND NOT WIN32)
    return()
  endif()
  brisa_collect_sources(srcs PATTERNS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${target} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${BRISA_WARNINGS})
  if(WIN32 AND ARG_COLD)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Os>)
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# brisa_tests(<target> [WINDOWS_ONLY] [DEPENDS <targets>...])
# One GoogleTest executable of every *_test.cpp in the calling folder, registered as one ctest
# entry (under Wine through the cross-compiling emulator).
function(brisa_tests target)
  cmake_parse_arguments(ARG "WINDOWS_ONLY" "" "DEPENDS;SOURCES" ${ARGN})
  if(ARG_WINDOWS_ONLY AND NOT WIN32)
    return()
  endif()
  brisa_collect_sources(srcs PATTERNS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${target} ${srcs} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${BRISA_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} brisa_testsupport GTest::gtest_main)
  brisa_add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES TIMEOUT 600)
endfunction()

# brisa_add_test(NAME <name> COMMAND <program target> [arguments...])
# A test program run through tools/run-to-the-end (under Wine through the cross-compiling
# emulator): a program that ends before it ran all it was to run fails, even with status 0. A
# GoogleTest program needs nothing for it; any other test program calls testsupport::RanToTheEnd()
# (tests/support/ran_to_the_end.h) last.
function(brisa_add_test)
  cmake_parse_arguments(ARG "" "NAME" "COMMAND" ${ARGN})
  list(POP_FRONT ARG_COMMAND program)
  # libFuzzer's own main knows no end mark: a fuzz entry built as a fuzzer replays as it is.
  get_property(fuzz_entries GLOBAL PROPERTY BRISA_FUZZ_ENTRIES)
  if(BRISA_FUZZ AND program IN_LIST fuzz_entries)
    add_test(NAME ${ARG_NAME} COMMAND ${program} ${ARG_COMMAND})
  elseif(WIN32)
    add_test(NAME ${ARG_NAME} COMMAND ${PROJECT_SOURCE_DIR}/tools/run-to-the-end --windows
                                      ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${program}> ${ARG_COMMAND})
  else()
    add_test(NAME ${ARG_NAME} COMMAND ${PROJECT_SOURCE_DIR}/tools/run-to-the-end $<TARGET_FILE:${program}>
                                      ${ARG_COMMAND})
  endif()
endfunction()

# brisa_fuzz(<target> <source> DEPENDS ... [OPTIONS <libFuzzer flags>...] [DICTS <files>...]):
# a libFuzzer program in the fuzz preset (BRISA_FUZZ, clang), otherwise a replay driver that feeds
# the files named on its command line (so the fuzz entry always compiles and its seeds replay as a
# test). Every entry is listed in fuzz_entries.txt of the build tree, which tools/fuzz reads, with
# its own flags (a larger -max_len where the product reads large answers, a shorter -timeout where a
# slow input is a finding) and its dictionaries (joined into one); an entry's seeds are the files
# its replay tests name.
function(brisa_fuzz target source)
  cmake_parse_arguments(ARG "" "" "DEPENDS;OPTIONS;DICTS" ${ARGN})
  if(WIN32)
    return()
  endif()
  if(BRISA_FUZZ)
    add_executable(${target} ${source})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    # The entries' bounds on time (tests/support/fuzz_checks.h) hold while fuzzing; a replay in a
    # test run on a busy machine checks values only.
    target_compile_definitions(${target} PRIVATE BRISA_FUZZING=1)
  else()
    add_executable(${target} ${source} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
  endif()
  target_compile_options(${target} PRIVATE ${BRISA_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
  set(dicts "")
  foreach(dict IN LISTS ARG_DICTS)
    list(APPEND dicts ${PROJECT_SOURCE_DIR}/tests/data/fuzz/${dict}.dict)
  endforeach()
  string(JOIN " " options ${ARG_OPTIONS})
  string(JOIN " " dicts ${dicts})
  set_property(GLOBAL APPEND PROPERTY BRISA_FUZZ_ENTRIES ${target})
  set_property(GLOBAL PROPERTY BRISA_FUZZ_OPTIONS_${target} "${options}")
  set_property(GLOBAL PROPERTY BRISA_FUZZ_DICTS_${target} "${dicts}")
  if(NOT TARGET brisa_fuzz_entries)
    add_custom_target(brisa_fuzz_entries)
  endif()
  add_dependencies(brisa_fuzz_entries ${target})
endfunction()

# Writes the list of fuzz entries once every folder was read: a line each with the name, the
# program, its flags and its dictionaries, separated by tabs.
function(brisa_write_fuzz_entries)
  get_property(entries GLOBAL PROPERTY BRISA_FUZZ_ENTRIES)
  set(lines "")
  foreach(entry IN LISTS entries)
    get_property(options GLOBAL PROPERTY BRISA_FUZZ_OPTIONS_${entry})
    get_property(dicts GLOBAL PROPERTY BRISA_FUZZ_DICTS_${entry})
    string(APPEND lines "${entry}\t$<TARGET_FILE:${entry}>\t${options}\t${dicts}\n")
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz_entries.txt CONTENT "${lines}")
endfunction()

# brisa_manifest(<target>): the executable carries the suite's application manifest (common
# controls 6 for the themed look, the supported Windows versions, DPI awareness).
if(WIN32)
  enable_language(RC)
endif()
function(brisa_manifest target)
  if(WIN32)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/win/resources/app_manifest.rc)
  endif()
endfunction()
