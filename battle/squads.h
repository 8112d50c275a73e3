// Squads: a commander lists up to five squad numbers and every unit carries
// the number of the squad it belongs to; these resolve the links.
#pragma once

// The commander in use that lists the squad, or -1 (also for squad -1). When
// link is given it receives the index 0..4 of the squad among that
// commander's links (-1 when there is no commander), which selects the
// squad's order and target bytes. The last answer is kept and reused while
// that commander is still in use and still lists the squad.
int squadcom(int sqd, int *link = nullptr);

// Living units carrying the squad number; -1 for squad -1.
int squadcount(int sqd);
