// Whether a province is a target the commander's ritual may be aimed at.
#pragma once

// lnr when the ritual may be cast into the province, -1 otherwise; with
// interactive each refusal (but that of no province) is shown in a
// message box. A negative commander is fatal "stc: bad cnr", one without a
// body "stc: bad u".
int stc(int cnr, int splnr, int lnr, int interactive);
