// The ritual casting phase: the standing orders to cast rituals carried
// out once a turn, what a ritual costs and whether it may be cast, the
// domes that ward provinces against them, and the rule of where a routed
// unit may flee.
#pragma once

void host_c();
// Whether the commander may cast the ritual where he stands: 1 yes; -1 not
// a ritual, -2 a path level too low, -3 too few gems of its path in the
// treasury, -4 only under water, -5 not under water, -6 a travel his kind
// cannot make, -7 the wrong terrain. *cost (may be null) is the gem cost
// there in every case: the magic sites and the Sovrant of the province may
// lower it. A negative commander or spell is fatal "ccls: fel!", a
// commander without a body "ccls: bad unr".
int ccls(int cnr, int splnr, int *cost);
// 1 when the commander's ritual gets into the province past its domes, 0
// when one stopped it. The domes' owners are told; the caster's report
// (-1 none) gets his side, and the blasts some domes send may hurt or kill
// him. His own province has no dome against him. A commander outside
// 0..5999 is fatal "passdome: bad cnr", one without a body "passdome: bad
// unr".
int passdome(int cnr, int lnr, int report, int splnr);
// 1 when the routed unit may flee into the province: one its nation owns,
// under water only when it can swim, on land unless it cannot leave the sea.
int mayretreat(int unr, int lnr);
