// The unit boxes the designer shows of a physical form.
#pragma once

// The box of the form's type, priced for god design.
void showformbox(int type);
// The box of a commander of the type for the nation, made only to be shown:
// it goes whole afterwards, so that the tables, their counts, the design
// and the game's random numbers are as before.
void showformcommander(int nation, int type);
