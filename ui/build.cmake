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

# The tutorial game "Game Tools" copies into a saved game: made by the
# program's own new-game code on the starter map (tools/gendata/gentutorial).
add_executable(gentutorial ${CMAKE_SOURCE_DIR}/tools/gendata/gentutorial.cpp $<TARGET_OBJECTS:sov3game>)
target_include_directories(gentutorial PRIVATE ${CMAKE_SOURCE_DIR} ${SDL_INCLUDE_DIR})
target_link_libraries(gentutorial PRIVATE ${GAME_LIBS})
set(tutwork_dir ${CMAKE_BINARY_DIR}/tutorial)
file(MAKE_DIRECTORY ${tutwork_dir})
add_custom_command(
  OUTPUT ${SOV3_DATA_DIR}/tutdata/ftherlnd
  COMMAND ${CMAKE_COMMAND} -E env SOV3_SEED=1 HOME=${tutwork_dir} SOV3_CONF=${tutwork_dir}
    $<TARGET_FILE:gentutorial> ${SOV3_DATA_DIR}
  DEPENDS gentutorial ${SOV3_DATA_DIR}/maps/eye.map
  WORKING_DIRECTORY ${tutwork_dir}
  COMMENT "Making the tutorial game"
  VERBATIM)
add_custom_target(tutorialdata ALL DEPENDS ${SOV3_DATA_DIR}/tutdata/ftherlnd)
list(APPEND ui_TEST_DEPENDS tutorialdata)
