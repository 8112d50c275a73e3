// What the order menu and the order rules ask of one commander: his body,
// nation and province, and the questions both ask alike. Within
// ui/orders only.
#pragma once

struct orderctx {
    int cnr, u, nation, lnr;
    bool owns;      // the nation owns the province
    bool holds;     // the nation holds its castle
    bool mobile;    // the commander's type is not immobile
    bool undead, aquatic;
    int holy;       // the holy level he preaches with
};

// The commander's context; the caller has checked body and province.
orderctx orderctxof(int cnr);

// The nation's god lies dead while the nation is awake, and the commander
// is a priest who may call him back.
bool maycallgod(const orderctx &o);
// The commander may preach: a holy level, not undead, a nation whose
// priests preach.
bool maypreach(const orderctx &o);
// Another living commander of the nation in the province holds the order.
bool othersordered(const orderctx &o, int order);
// An effect attribute of the commander (through his body).
bool hasfx(const orderctx &o, int id);
// Any of the summon-allies attributes.
bool callsallies(const orderctx &o);
