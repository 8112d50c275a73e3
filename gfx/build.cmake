# The window icon and every sample file of the mixer's table are made by our
# own generators into the data directory at build time.
add_executable(genicon ${CMAKE_SOURCE_DIR}/tools/gendata/genicon.cpp)
add_executable(gensound ${CMAKE_SOURCE_DIR}/tools/gendata/gensound.cpp)
foreach(tool genicon gensound)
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

add_custom_target(gfxdata ALL DEPENDS ${SOV3_DATA_DIR}/horror_32x32.bmp ${CMAKE_BINARY_DIR}/gensound.stamp)
add_dependencies(sov3game gfxdata)
