// Seeding a new world: victory-point provinces, then every province's name,
// population, resources, independent garrison, kind and magic sites.
#pragma once

// Seeds provinces 1..nbrlands of the map just read.
void seedlands();
// The population a province of its terrain starts with before the random
// factor, and the factor applied with the visual random fraction r.
int basepopulation(int lnr);
int scalepopulation(int lnr, int pop, float r);
// The garrison strength of a province: the map's, or the game's with the
// province's population and victory points.
int garrisonstrength(int lnr);
// The chance in per cent of each random site of the province.
int sitechance(int lnr);
