# The measurement wizard's ring animations: one atlas per channel, drawn at
# build time by our own generator and bundled under the names the wizard loads.
add_executable(magic_rings_atlas ${CMAKE_CURRENT_LIST_DIR}/magic_rings_atlas.cpp)
target_link_libraries(magic_rings_atlas PRIVATE Qt6::Gui)

set(MAGIC_RINGS_ATLASES)
foreach(channel left right combined)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/magic_rings/magic-rings-${channel}-active-atlas-v2.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/magic_rings
    COMMAND magic_rings_atlas ${channel} ${png}
    DEPENDS magic_rings_atlas
    COMMENT "Drawing the ${channel} rings atlas" VERBATIM)
  set_source_files_properties(${png} PROPERTIES GENERATED ON
    QT_RESOURCE_ALIAS assets/images/calibration/magic-rings-${channel}-active-atlas-v2.png)
  list(APPEND MAGIC_RINGS_ATLASES ${png})
endforeach()
qt_add_resources(App magic_rings_atlases PREFIX /Vessany FILES ${MAGIC_RINGS_ATLASES})
