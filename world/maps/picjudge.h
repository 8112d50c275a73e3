// Whether a picture file that came from elsewhere (a server) may become a
// map's province picture, judged before it takes the place of anything.
#pragma once

// Null when the file is a TGA or SGI picture of at most MAXBIGMAP pixels
// across and up that the image reader reads whole; else why it is not.
const char *judgemappic(const char *path);
