# The battle maps are made by our own generator into the data directory at
# build time.
add_executable(genbattlemaps ${CMAKE_SOURCE_DIR}/tools/gendata/genbattlemaps.cpp)
target_compile_options(genbattlemaps PRIVATE -O2)
target_include_directories(genbattlemaps PRIVATE ${CMAKE_SOURCE_DIR})

# One stamp stands for the whole map directory.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/genbattlemaps.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOV3_DATA_DIR}/battlemaps
  COMMAND genbattlemaps ${SOV3_DATA_DIR}/battlemaps
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/genbattlemaps.stamp
  DEPENDS genbattlemaps
  COMMENT "Making the battle maps")

add_custom_target(battledata ALL DEPENDS ${CMAKE_BINARY_DIR}/genbattlemaps.stamp)
add_dependencies(sov3game battledata)
