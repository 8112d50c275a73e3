// Counts over the map's provinces 1..nbrlands for one nation. A province
// belongs to the nation that holds its fortress (the castle holder).
#pragma once

// The nation's Sovrant: strength + 10 for every province where it stands.
int totsov(int nation);
// Provinces the nation holds.
int nbroflands(int nation);
// Victory points of the provinces the nation holds (-1: of all provinces).
int victpoints(int nation);
// Provinces the nation holds that have a temple.
int nbroftemples(int nation);
