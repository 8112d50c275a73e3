# The starter map of the help text's example (--mapfile eye.map): made by
# the program's own random map generator at a fixed seed into the data
# directory's maps, and made again only when the generator changes.
file(GLOB_RECURSE randmap_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/world/randmap/*.cpp ${CMAKE_SOURCE_DIR}/world/randmap/*.h
  ${CMAKE_SOURCE_DIR}/gfx/image/*.cpp ${CMAKE_SOURCE_DIR}/gfx/sprites/trs.cpp)
list(FILTER randmap_sources EXCLUDE REGEX "/tests/")
set(eyemap_dir ${CMAKE_BINARY_DIR}/eyemap)
file(MAKE_DIRECTORY ${eyemap_dir})
add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/maps/eye.map ${SOV3_DATA_DIR}/maps/eye.rgb
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${eyemap_dir}/tmp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOV3_DATA_DIR}/maps
  COMMAND ${CMAKE_COMMAND} -E env SOV3_SEED=1 SOV3_DATA=${SOV3_DATA_DIR} SOV3_LOCALMAPS=${SOV3_DATA_DIR}/maps
    SOV3_CONF=${eyemap_dir} SOV3_SAVE=${eyemap_dir}/save SOV3_TEMP=${eyemap_dir}/tmp HOME=${eyemap_dir}
    SDL_AUDIODRIVER=dummy $<TARGET_FILE:sov3> -T --makemap eye
  DEPENDS ${randmap_sources} ${SOV3_DATA_DIR}/mapstuff.trs
  WORKING_DIRECTORY ${eyemap_dir}
  COMMENT "Making the starter map eye.map"
  VERBATIM)
add_custom_target(eyemap ALL DEPENDS ${SOV3_DATA_DIR}/maps/eye.map)
add_dependencies(eyemap sov3)
