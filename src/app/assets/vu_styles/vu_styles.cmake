# VU style previews: drawn as SVG here and rendered to PNG at build time, then
# bundled as "assets/images/vu_style_<order>_<id>.png", the names the style
# list looks for. The SVG sources themselves stay out of the bundle.
list(FILTER APP_ASSETS EXCLUDE REGEX "^assets/vu_styles/")

add_executable(svg_to_png ${PROJECT_SOURCE_DIR}/tools/svg_to_png/svg_to_png.cpp)
target_link_libraries(svg_to_png PRIVATE Qt6::Gui Qt6::Svg)

# Preview tiles decode at most 528 px wide.
set(VU_STYLE_PNG_WIDTH 528)
file(GLOB VU_STYLE_SVGS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/vu_style_*.svg)
set(VU_STYLE_PNGS)
foreach(svg ${VU_STYLE_SVGS})
  get_filename_component(name ${svg} NAME_WE)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/vu_styles/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/vu_styles
    COMMAND svg_to_png ${svg} ${png} ${VU_STYLE_PNG_WIDTH}
    DEPENDS svg_to_png ${svg}
    COMMENT "Rendering ${name}.png" VERBATIM)
  set_source_files_properties(${png} PROPERTIES GENERATED ON QT_RESOURCE_ALIAS assets/images/${name}.png)
  list(APPEND VU_STYLE_PNGS ${png})
endforeach()
qt_add_resources(App vu_style_previews PREFIX / FILES ${VU_STYLE_PNGS})
