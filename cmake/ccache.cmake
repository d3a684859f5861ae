# ccache, when installed, in front of the compiler, for every build of this
# tree whoever starts it. It caches no compile that uses a precompiled header
# unless told that no source tests __DATE__ or __TIME__ (time_macros), and
# none whose headers were just written (include_file_mtime,include_file_ctime:
# a package just unpacked). It is not told pch_defines: with it, ccache would
# hand back a precompiled header made from a header whose #defines have since
# changed (a macro is not in the preprocessed text it keys on), so a
# precompiled header is always made by the compiler, and the compiles that use
# it, keyed on its bytes, are answered from the cache. An explicit
# -DCMAKE_CXX_COMPILER_LAUNCHER= (empty) turns ccache off, so a cold build can
# be measured.
set(VSN_CCACHE_SLOPPINESS time_macros,include_file_mtime,include_file_ctime)
find_program(CCACHE_PROGRAM ccache)
find_program(VSN_ENV_PROGRAM env)
if(CCACHE_PROGRAM AND VSN_ENV_PROGRAM AND NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VSN_ENV_PROGRAM} CCACHE_SLOPPINESS=${VSN_CCACHE_SLOPPINESS} ${CCACHE_PROGRAM})
endif()
