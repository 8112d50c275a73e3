// The one rule for the name of a map's province picture, whether it comes
// from a ".map" file, a game's saved settings or a server: a bare file name
// of more than 4 characters ending ".tga" or ".rgb", with no '/', '\\', '~'
// or "..", so that it can only ever name a file inside the directory it is
// looked up in.
#pragma once

int validpicname(const char *name);
