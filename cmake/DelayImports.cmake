# Delay-loaded system libraries: a program linked with brisa_delay_<name> instead of <name> loads
# the DLL when one of its functions is first called, not when the program starts. Brisa's first
# window needs none of the network, sound, printing, shell and file-dialog libraries, and each of
# them pulls further DLLs in (WinHTTP brings COM and RPC), so binding them late shortens the start.
# The common controls library too: only windows built on system controls need it, and loading it
# costs the program megabytes of memory under Wine.
#
# The delay import library is made at configure time by dlltool from the toolchain's own import
# library: every function it exports (a "T" symbol with its "__imp_" pointer; data exports cannot
# be delay-loaded and are left out). The helper that loads the DLL on the first call,
# __delayLoadHelper2, comes with the mingw-w64 runtime.

function(brisa_delay_import name dll)
  set(target brisa_delay_${name})
  if(TARGET ${target})
    return()
  endif()
  find_library(BRISA_IMPORT_LIB_${name} NAMES ${name} REQUIRED)
  set(import_lib ${BRISA_IMPORT_LIB_${name}})
  set(dir ${PROJECT_BINARY_DIR}/delay_imports)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${CMAKE_NM} -g ${import_lib} OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
  if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "cannot list the symbols of ${import_lib}")
  endif()
  string(REGEX MATCHALL "[0-9a-fA-F]+ T [A-Za-z_][A-Za-z0-9_]*" functions "${symbols}")
  set(exports "")
  foreach(line IN LISTS functions)
    string(REGEX REPLACE "^[0-9a-fA-F]+ T " "" fn "${line}")
    if(symbols MATCHES "I __imp_${fn}\n")
      string(APPEND exports "${fn}\n")
    endif()
  endforeach()
  if(exports STREQUAL "")
    message(FATAL_ERROR "no functions found in ${import_lib}")
  endif()
  set(def ${dir}/${name}.def)
  set(lib ${dir}/lib${name}_delay.a)
  file(WRITE ${def}.new "LIBRARY ${dll}\nEXPORTS\n${exports}")
  file(COPY_FILE ${def}.new ${def} ONLY_IF_DIFFERENT)
  if(NOT EXISTS ${lib} OR ${def} IS_NEWER_THAN ${lib})
    execute_process(COMMAND ${CMAKE_DLLTOOL} -d ${def} -y ${lib} RESULT_VARIABLE dlltool_result)
    if(NOT dlltool_result EQUAL 0)
      message(FATAL_ERROR "dlltool could not make the delay import library of ${dll}")
    endif()
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${import_lib})
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${lib})
endfunction()

if(WIN32)
  brisa_delay_import(winhttp WINHTTP.dll)
  brisa_delay_import(ws2_32 WS2_32.dll)
  brisa_delay_import(winmm WINMM.dll)
  brisa_delay_import(winspool WINSPOOL.DRV)
  brisa_delay_import(comdlg32 comdlg32.dll)
  brisa_delay_import(shell32 SHELL32.dll)
  brisa_delay_import(shlwapi SHLWAPI.dll)
  brisa_delay_import(bcrypt bcrypt.dll)
  brisa_delay_import(comctl32 COMCTL32.dll)
endif()
