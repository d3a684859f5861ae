# Run by cpack on the staged tree before it makes the Debian package
# (CPACK_PRE_BUILD_SCRIPTS): the package depends on the packages of the
# libraries its programs and libraries link, found by dpkg-shlibdeps as
# CPack's own CPACK_DEBIAN_PACKAGE_SHLIBDEPS finds them. That one would also
# make the package call ldconfig (it takes /usr/lib/vessany-home for the
# linker's own folder), unless told of scripts of the package's own.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
execute_process(COMMAND env LC_ALL=C file ${staged} WORKING_DIRECTORY "${stage}"
  OUTPUT_VARIABLE kinds RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "file could not tell the staged files' kinds")
endif()
string(REPLACE "\n" ";" kinds "${kinds}")
set(binaries)
foreach(line IN LISTS kinds)
  # Programs and shared objects alike are "dynamically linked".
  if(line MATCHES "^([^:]+): .*ELF.*dynamically linked")
    list(APPEND binaries "${CMAKE_MATCH_1}")
  endif()
endforeach()
# dpkg-shlibdeps reads debian/control, and takes the folder holding DEBIAN for
# the package's root when it follows an $ORIGIN RPATH.
file(MAKE_DIRECTORY "${stage}/DEBIAN")
file(WRITE "${stage}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${binaries} WORKING_DIRECTORY "${stage}"
  OUTPUT_VARIABLE found ERROR_VARIABLE complaints RESULT_VARIABLE status)
file(REMOVE_RECURSE "${stage}/DEBIAN" "${stage}/debian")
if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${complaints}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
