# Debian's clang-16: GCC 12 miscompiles some of the coroutines this project
# awaits in (temporaries destroyed twice), so every build uses clang.
set(CMAKE_C_COMPILER clang-16)
set(CMAKE_CXX_COMPILER clang++-16)
# lld links the few hundred test executables several times faster than bfd.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld")
