# A precompiled header records the size and date of every header it was made
# from, and the compiler refuses it once one of them differs. dpkg dates an
# upgraded file by its package, older than the header made before the
# upgrade, so the build sees nothing newer and every compile fails. Each
# precompiled header therefore also depends on the package database, which
# dpkg rewrites on every install, upgrade and removal: after one the headers
# are made again (their compiles stay the same commands, so ccache answers
# those that nothing changed).
set(VSN_PACKAGE_DATABASE /var/lib/dpkg/status CACHE FILEPATH
  "A file the system rewrites whenever its packages change (empty: none)")

# The precompiled headers of `targets` follow the system's packages.
function(vsn_precompiled_headers_follow_packages)
  if(NOT VSN_PACKAGE_DATABASE OR NOT EXISTS "${VSN_PACKAGE_DATABASE}")
    return()
  endif()
  foreach(target IN LISTS ARGN)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(source_dir ${target} SOURCE_DIR)
    # The source CMake compiles each target's C++ precompiled header from.
    set_source_files_properties(${binary_dir}/CMakeFiles/${target}.dir/cmake_pch.hxx.cxx
      DIRECTORY ${source_dir} PROPERTIES OBJECT_DEPENDS "${VSN_PACKAGE_DATABASE}")
  endforeach()
endfunction()
