// Commander groups kept sound: a group is the commanders of one nation in
// one province sharing a group number, so members that went elsewhere, and
// the dead, leave it.
#pragma once

// Every commander of the group (above 0) whose unit belongs to the nation
// and stands in another province than lnr leaves it (group 0).
void dropgroup(int nation, int group, int lnr);
// For every commander with a unit, in commander order: one off the map
// leaves his group; otherwise his group is dropped by everyone of it
// elsewhere. The first commander of a group thus fixes its province.
void fixgroups();
