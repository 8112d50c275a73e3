// Reading a mod file, shared by the registry and the application.
#pragma once

struct modheadrec;

// Loads "<mod directory>/<name>" whole, with a terminator behind its len
// characters, and reads its header into *head (when given). A name that is
// not a bare ".sm" file name, a missing or empty file and a file without
// "#modname" give null after a message naming the file. The caller frees
// the text with myfree.
char *loadmod(const char *name, int *len, modheadrec *head);

// Logs the text and shows it to the user.
void modfault(const char *text);

// Whether a file a mod names (an image) stays inside the mod directory: no
// absolute path, no drive, no "..".
bool insidemoddir(const char *file);
