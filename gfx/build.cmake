# The window icon and every sample file of the mixer's table are made by our
# own generators into the data directory at build time.
add_executable(genicon ${CMAKE_SOURCE_DIR}/tools/gendata/genicon.cpp)
add_executable(gensound ${CMAKE_SOURCE_DIR}/tools/gendata/gensound.cpp)
# The archive writer is shared by every generator of a sprite archive.
add_library(trswriter STATIC ${CMAKE_SOURCE_DIR}/tools/gendata/trswriter.cpp)
target_include_directories(trswriter PUBLIC ${CMAKE_SOURCE_DIR})
add_executable(genmapstuff ${CMAKE_SOURCE_DIR}/tools/gendata/genmapstuff.cpp)
target_link_libraries(genmapstuff PRIVATE trswriter)
foreach(tool genicon gensound genmapstuff)
  target_compile_options(${tool} PRIVATE -O2)
  target_link_libraries(${tool} PRIVATE m)
endforeach()

add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/horror_32x32.bmp
  COMMAND genicon ${SOV3_DATA_DIR}/horror_32x32.bmp
  DEPENDS genicon
  COMMENT "Drawing the window icon")

# One stamp stands for the whole sample directory.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/gensound.stamp
  COMMAND gensound ${SOV3_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/gensound.stamp
  DEPENDS gensound
  COMMENT "Synthesising sounds and music")

add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/mapstuff.trs
  COMMAND genmapstuff ${SOV3_DATA_DIR}/mapstuff.trs
  DEPENDS genmapstuff
  COMMENT "Drawing the random maps' decoration sprites")

add_custom_target(gfxdata ALL DEPENDS ${SOV3_DATA_DIR}/horror_32x32.bmp ${CMAKE_BINARY_DIR}/gensound.stamp
  ${SOV3_DATA_DIR}/mapstuff.trs)
add_dependencies(sov3game gfxdata)
