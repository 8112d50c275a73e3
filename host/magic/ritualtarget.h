// Spells found for a purpose: the province a site search aims at next, and
// the spell whose name stands for a battlefield-wide effect.
#pragma once

// The province the nation's commander should search with the spell: the
// first of its own provinces, fortress held, where the spell may be cast
// and at most one site is found and nothing searched yet in the spell's
// path; else the first with fewer than four found and a search below 4;
// -1 when none, or for a spell that is no site search.
int ritualtarget(int nation, int cnr, int splnr);
// The spell named by the battlefield effect code: "Heat from Hell" for 6,
// "Darkness" for 77, else the first battle enchantment of that id; 0 if
// none.
int bfxspell(int code);
