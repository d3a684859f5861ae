# Debian's clang-16: GCC 12 miscompiles some of the coroutines this project
# awaits in (temporaries destroyed twice), so every build uses clang.
set(CMAKE_C_COMPILER clang-16)
set(CMAKE_CXX_COMPILER clang++-16)
# lld links the few hundred test executables several times faster than bfd.
# lld-16 by name: a plain -fuse-ld=lld takes whichever ld.lld is on PATH
# (an older one where the lld package is installed too).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld-16")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld-16")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld-16")
