// The ritual dispatcher: one ritual carried out for one commander, with its
// report, the spells it chains, and what each effect code does.
#pragma once

// Carries out the spell for the commander with gems put in (a negative
// number: no report, as item casts pass -1); each spell of the chain is
// cast with at least its own gem cost. A spell outside 0..1199, a
// commander outside 0..5999 or without a body is fatal.
void castlabspell(int cnr, int splnr, int gems);
// The commander and the living units of his squads that stood with him go
// to the province (the immobile only with force); his order is spent. The
// number of bodies moved, commander included; 0 without a body. A negative
// commander is fatal "telearmy: bad cnr".
int telearmy(int cnr, int lnr, int force);
// Extra creatures the caster's items call to a summoning of the type.
int sumbonus(int cnr, int mnr);

// One spell of a ritual being cast: what the effects read. body, nation
// and province are the caster's as the spell began; damage and count are
// read through the caster's level; report is -1 when none is written.
struct labcast {
    int cnr, body, nation, lnr;
    int spell, gems, damage, count, pen;
    int report;
    int target;  // the order's target argument
};
