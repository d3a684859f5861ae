# Recent plays' source badges: each service's own app picture, rendered at
# build time to the 16 px PNG the lists look for, bundled as
# "assets/images/recent_badge_<name>.png". Needs svg_to_png (vu_styles.cmake).
list(FILTER APP_ASSETS EXCLUDE REGEX "^assets/recent_badges/")

set(RECENT_BADGE_PNGS)
foreach(pair
    "local=images/icon_player_source_local.svg"
    "netease=images/third_party/app_icon_wangyicloud.svg"
    "apple_music=images/third_party/app_icon_applemusic.svg"
    "kugou=images/apps/app_icon_kugou_music.svg")
  string(REPLACE "=" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 svg)
  set(svg ${CMAKE_CURRENT_LIST_DIR}/../${svg})
  set(png ${CMAKE_CURRENT_BINARY_DIR}/recent_badges/recent_badge_${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/recent_badges
    COMMAND svg_to_png ${svg} ${png} 16
    DEPENDS svg_to_png ${svg}
    COMMENT "Rendering recent_badge_${name}.png" VERBATIM)
  set_source_files_properties(${png} PROPERTIES GENERATED ON QT_RESOURCE_ALIAS assets/images/recent_badge_${name}.png)
  list(APPEND RECENT_BADGE_PNGS ${png})
endforeach()
qt_add_resources(App recent_badges PREFIX /Vessany FILES ${RECENT_BADGE_PNGS})
