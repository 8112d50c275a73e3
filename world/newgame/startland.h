// Where a nation of a new game starts: the search for its capital.
#pragma once

// The start province of nation k: its special start on the first try,
// else a province of the map's start list (the first 5,000 tries), else any
// province; refused while another nation owns it or stands near, the kind
// (land or sea) is not the nation's, it may not be a home, or a nation that
// wants a coast would have none. No province after 15,000 tries ends the
// program.
int findstart(int k);
// The capital's population (2,950 and a die of 100, in tens) and its base
// resources.
void capitalpop(int lnr);
