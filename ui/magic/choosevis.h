// The gem dialog: how many magic gems go into a spell or a ritual.
#pragma once

// What the spell takes and what the caster may put in, before anything is
// asked: the cost (a ritual's where the caster stands), the gems at hand
// (with own 0 the nation's treasury of the spell's path, else the
// commander's own, his blood slaves for blood) and the most that may go in
// (the gems at hand, with own at most his path level). boost is whether
// more than the cost may go in; holy is a holy spell, which takes nothing.
struct visrule {
    int path, cost, have, limit;
    bool boost, holy;
};
visrule visruleof(int cnr, int splnr, int own);

// The gems put into the spell: 0 for a holy spell, -1 when the player
// cancels or has too few ("You do not have enough\n magic gems to\n cast
// this spell"). Rituals other than the dispel and the enchantments that
// gems make harder to dispel or longer-lasting take exactly their cost;
// those and the battle spells open the boost dialog. With own 0 the gems
// leave the treasury at once; otherwise the caller takes them. A commander
// outside 0..5999 is fatal "choosevis: bad cnr", one without a body the
// unit error "choosevis: bad unr".
int choosevis(int cnr, int splnr, int own);
