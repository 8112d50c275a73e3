// The map pictures and mod files the server hands out on request.
#pragma once

enum servedkind { SERVE_PICTURE, SERVE_MOD };

// Whether a requested name may be served: more than 4 characters, the
// kind's ending (".tga" or ".rgb"; ".sm"), and nothing that could lead out of
// the directory it is looked for in (no '/', '\', '~', ':', "..", control
// characters). A name too short or with another ending is logged as such.
int servablename(const char *name, servedkind kind);

// Appends the length and the bytes of the file to the packet being built;
// 1 when a file went (the packet is then sent compressed), 0 when the
// length 0 went instead (no such file, or an empty one).
int putservedfile(const char *name, servedkind kind);
