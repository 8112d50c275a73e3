# The server's tests serve the small game the hosting tests write.
set(net_TEST_HELPERS ${CMAKE_SOURCE_DIR}/host/tests/hostgame.cpp)
