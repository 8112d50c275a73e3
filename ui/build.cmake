# vcrcheck: the battle records of a game's turn files fought again, as the
# end-to-end check of hosted battles.
add_executable(vcrcheck ${CMAKE_SOURCE_DIR}/tools/vcrcheck/vcrcheck.cpp $<TARGET_OBJECTS:sov3game>)
target_include_directories(vcrcheck PRIVATE ${CMAKE_SOURCE_DIR} ${SDL_INCLUDE_DIR})
target_link_libraries(vcrcheck PRIVATE ${GAME_LIBS})

# The screen tests play a game on the starter map.
list(APPEND ui_TEST_DEPENDS eyemap armydata blastdata)
# The windowed hosting is checked against the hosting tests' small game,
# and the fixture game's turn is read back as hosting reads it (loadworld).
list(APPEND ui_TEST_HELPERS ${CMAKE_SOURCE_DIR}/host/tests/hostgame.cpp)
# The map screen is laid out on the hosting benchmarks' at-capacity world.
list(APPEND ui_TEST_HELPERS ${CMAKE_SOURCE_DIR}/bench/fullworld.cpp)
# The network screens are tried against the game's server and its test
# client on loopback, with the network tests' peers and clocks.
list(APPEND ui_TEST_HELPERS ${CMAKE_SOURCE_DIR}/net/tests/netpeer.cpp ${CMAKE_SOURCE_DIR}/net/tests/gameserver.cpp
     ${CMAKE_SOURCE_DIR}/net/tests/serverproc.cpp)
list(APPEND ui_TEST_DEPENDS net_testclient)
list(APPEND ui_TEST_DEFINITIONS SOV3_TESTCLIENT="$<TARGET_FILE:net_testclient>")
