# The server's tests serve the small game the hosting tests write.
set(net_TEST_HELPERS ${CMAKE_SOURCE_DIR}/host/tests/hostgame.cpp)

# The test client: the game's client with screens that answer from its
# command line, run in processes of its own by the loopback game.
add_executable(net_testclient ${CMAKE_SOURCE_DIR}/net/tests/programs/testclient.cpp $<TARGET_OBJECTS:sov3game>)
target_include_directories(net_testclient PRIVATE ${CMAKE_SOURCE_DIR} ${SDL_INCLUDE_DIR})
target_link_libraries(net_testclient PRIVATE ${GAME_LIBS})
# The loopback game is played on the starter map.
set(net_TEST_DEPENDS net_testclient eyemap)
set(net_TEST_DEFINITIONS SOV3_TESTCLIENT="$<TARGET_FILE:net_testclient>")
