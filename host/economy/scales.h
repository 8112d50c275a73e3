// What a province's Sovrant does there each turn: the drift of its scales
// with the seasons and towards the god's, the bookkeeping of people, unrest
// and corpses, the effects the Sovrant nation carries, and the Hybrids that
// come to coastal fortresses.
#pragma once

// The seasons, the Sovrant, three global enchantments and the pull of
// neighbouring sites on every province's scales.
void host_scales();
// Unrest, corpses and growth or death in every province, then the effects of
// each province's Sovrant nation.
void host_sovrantfx();
// New Hybrids in the coastal fortresses of nations that breed them.
void host_hybrids();
// One of the three Hybrid types at random.
int randhybrid();
