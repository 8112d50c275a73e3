#pragma once

// Every built-in table a game needs, in the order their rows name each
// other: the content, the monsters' magic, the casters' spells, then the
// extra tables. A fault in any ends the program with its file and line.
void loadgamecontent();
