// Independent garrisons of a new world: the chooser of a province's era and
// terrain picks a template, which places the defenders and sets the
// province's independents kind.
#pragma once

// Garrisons the province at strength S (0 places no units but still sets
// the kind); an era outside 1..4 is fatal.
void popl(int lnr, int strength);
// Runs template t in the province at strength S.
void runtemplate(int t, int lnr, int strength);
// Looks up the unit types the templates name (after the mods): a name that
// names no row any more is reported in the log and its step skipped.
void resolvegarrisons();
// The terrain class the choosers see (GT_ in core/content/garrisons.h); the
// coastal chance is drawn only for land with a sea neighbour.
int garrisonterrain(int lnr, int era);
