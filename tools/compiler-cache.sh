# Sourced by tools/test and tools/run-brisa from the repository root: builds go through ccache
# (tools/setup installs it) when its cache folder can be made and written, so every later build of
# any clone on this machine reuses what an earlier one compiled; without a usable cache folder they
# compile as they would without it. A launcher already set (an empty one too) is kept. CMake reads
# these variables only when it configures a build tree for the first time. Paths below the clone
# count relative to it (and the build folder is not part of the key), so a clone in another folder
# finds what this one compiled.
if command -v ccache >/dev/null 2>&1; then
  brisa_cache_dir=$(ccache -k cache_dir 2>/dev/null || true)
  if [ -n "$brisa_cache_dir" ] && mkdir -p "$brisa_cache_dir" 2>/dev/null && [ -w "$brisa_cache_dir" ]; then
    export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER-ccache}
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER-ccache}
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR-1}
  fi
  unset brisa_cache_dir
fi
