// The order choosers that the driver runs for a computer nation, in the
// groups of its sequence. Each looks at the world and writes orders,
// settings and treasury moves of the nation; none carries anything out.
#pragma once

// Items and gems, temples of prophets and the arena.
void ai_gems(int nation);
void ai_depos(int nation);
void ai_arena(int nation);
void ai_prophet(int nation);
// Armies regrouped; sieges; buildings; site search, calling the god and
// forging.
void fillcoms(int nation);
void ai_besieged(int nation);
void ai_besieging(int nation);
void ai_fort(int nation);
void ai_lab(int nation);
void ai_temple(int nation);
void ai_search(int nation);
void ai_callgod(int nation);
void ai_forge(int nation);
// Rituals, monsters, slaves, schools, research, blood hunts, training.
void ai_castrit(int nation);
void ai_makemonster(int nation);
void ai_slaves(int nation);
void ai_schools(int nation);
void ai_research(int nation);
void ai_bloodhunt(int nation);
void ai_train(int nation);
// Armies drawn towards a province, scores divided by divisor.
void ai_magnet(int nation, int lnr, int divisor);
void ai_reanimate(int nation);
void ai_sneak(int nation);
// Attacks, recruitment (fortress wanted 1/0 with a gold margin and a queue
// limit; for commanders fortress wanted 1/0 and the fewest free units),
// mercenaries, province defence and assassins.
void ai_attack(int nation);
void ai_recruitcom(int nation, int fortress, int minfree);
void ai_recruit(int nation, int fortress, int margin, int limit);
void ai_mercs(int nation);
void ai_defence(int nation);
void ai_assassin(int nation);
void ai_movetoarmies(int nation);
void ai_front(int nation);
void ai_randmove(int nation);
// Preaching, patrols, entering sites, taxes and trade.
void ai_preach(int nation);
void ai_patrol(int nation);
void ai_entersite(int nation);
void ai_tax(int nation);
void ai_trade(int nation);
