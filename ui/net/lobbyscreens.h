// The lobby of a network game not yet created, on both sides: the
// server's "Waiting for participants" with the operator's choices, and the
// client's "Select which nation to play" with its "Select Pretender God".
#pragma once

// One frame of the server's lobby: a nation to cycle, LOBBY_START,
// LOBBY_CANCEL or LOBBY_NOTHING (net/serve/serverscreens.h).
int serverlobby();
// One frame of the client's lobby: a nation's button, SCREEN_START,
// SCREEN_DISCONNECT or SCREEN_NOTHING (net/client/screens.h).
int clientlobby();
// "Select Pretender God" among the lines: the index chosen, -1 Cancel.
int pickgod(const char (*lines)[100], int count);
