# The end-to-end road: the game played in its window under its own X server
# through real X input (tools/e2e/road), with the checker that reads the
# road's game with the game's own routines.
add_executable(e2echeck ${CMAKE_SOURCE_DIR}/tools/e2e/e2echeck.cpp $<TARGET_OBJECTS:sov3game>)
target_include_directories(e2echeck PRIVATE ${CMAKE_SOURCE_DIR} ${SDL_INCLUDE_DIR})
target_link_libraries(e2echeck PRIVATE ${GAME_LIBS})
add_test(NAME EndToEnd.TheRoadFromTheFirstStart
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/e2e/road ${CMAKE_BINARY_DIR})
# Its own display, so it runs beside the others; the time is generous for a
# loaded machine, the road itself takes far less.
set_tests_properties(EndToEnd.TheRoadFromTheFirstStart PROPERTIES TIMEOUT 900)
