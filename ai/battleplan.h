// A computer player's standing battle orders and deployment for each
// commander: his battle script, his own order and target, those of his
// flyers and fast troops, and where every squad and he himself stand.
#pragma once

// The commander's battle script and orders by his type, his magic and his
// weapons. A commander whose unit lies outside the table is fatal
// "scpo: bad unr".
void scpo(int cnr);
// Where each of the five squads stands (drawn for every squad, led or not)
// and the commander one column behind his foot, his archers when he is a
// mage; every place kept on the field.
void ai_formation(int cnr);
