// The read-only boxes that explain a content record: a magic site, a fort
// type (the magic item box is in ui/info/unitlinks.h). Each shows until its
// Exit; without a window nothing is shown.
#pragma once

struct exbox;

// The site's box: site 0..999, else fatal "featbox: bad fnr".
void featbox(int site);
// The fort type's box as the nation sees it in the province (0: none, no
// siege lines). A type outside the table is fatal "castlebox: bad type".
void castlebox(int nation, int lnr, int type);

// Lays the box out with its Exit bound to the keys (KEYS_ bits of
// ui/info/explainbox.cpp: 1 Escape, 2 Enter, 4 space) and, with keyid, key
// giving keyid. For the tests, which read the layout without running it.
void layoutexbox(const exbox &b, int keys, int keyid, int key);
