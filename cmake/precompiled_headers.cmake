# A precompiled header records the size of every header it was made from
# (clang's date check is turned off below), and the compiler refuses it once
# one of them differs, or, worse, reads an old copy of a header rewritten at
# the same size. A build only sees a header dated after its output, and dpkg
# dates an upgraded file by its package, as do a restored backup, `cp -a` or
# a bind mount: so before each build a check reads what each precompiled
# header was made from (precompiled_header_inputs.sh) and makes it again when
# any of those files was written or replaced since, whatever its date says.
# It also depends on the package database, which dpkg rewrites on every
# install, upgrade and removal. Without the date in it, a header made again
# from the same files is the same file, so ccache answers it and every
# compile that uses it.
set(VSN_PACKAGE_DATABASE /var/lib/dpkg/status CACHE FILEPATH
  "A file the system rewrites whenever its packages change (empty: none)")
set(VSN_PCH_INPUTS_CHECK ${CMAKE_CURRENT_LIST_DIR}/precompiled_header_inputs.sh)

# The precompiled headers of `targets` are made again when a header they
# were made from, or the system's packages, changed.
function(vsn_precompiled_headers_stay_current)
  foreach(target IN LISTS ARGN)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(dir ${binary_dir}/CMakeFiles/${target}.dir)
    set(depends)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      set(stamp ${dir}/cmake_pch_inputs.stamp)
      add_custom_target(${target}_pch_inputs
        COMMAND sh ${VSN_PCH_INPUTS_CHECK} ${CMAKE_CXX_COMPILER} ${dir}/cmake_pch.hxx.pch ${stamp}
        BYPRODUCTS ${stamp}
        COMMENT "What the precompiled header of ${target} was made from"
        VERBATIM)
      add_dependencies(${target} ${target}_pch_inputs)
      list(APPEND depends ${stamp})
      set(flags "-Xclang -fno-pch-timestamp")
    endif()
    if(VSN_PACKAGE_DATABASE AND EXISTS "${VSN_PACKAGE_DATABASE}")
      list(APPEND depends ${VSN_PACKAGE_DATABASE})
    endif()
    # The source CMake compiles each target's C++ precompiled header from.
    set_source_files_properties(${dir}/cmake_pch.hxx.cxx DIRECTORY ${source_dir} PROPERTIES
      OBJECT_DEPENDS "${depends}" COMPILE_FLAGS "${flags}")
  endforeach()
endfunction()
