// The weather and light of a province as enchantments make them: storm,
// mist and darkness. Provinces outside 0..1504 have none.
#pragma once

// A storm blows over the land province: its own Storm or the Perpetual Storm.
int stormench(int lnr);
// Mist lies over the land province.
int ismist(int lnr);
// Darkness or the Utterdark, unless Solar Brilliance lights the province.
int isdark(int lnr);
// Solar Brilliance shines on the province.
int issunlit(int lnr);
