// The units of each province and of each squad, listed once for passes that
// would otherwise walk the whole unit table for every province or every
// commander they look at.
//
// The lists exist while an index scope is open. They are taken at one
// moment: an entry may since have died, moved or left its squad, so the
// walks below test every unit again when they reach it; but a unit that
// arrived later is missing. Whoever moves units into a province or a squad
// while a scope is open calls reindexunits() (or staleunitindex(), which
// sends the walks back to the whole table) before the next walk; a unit
// that only joined a squad is announced with notesquad(), which keeps the
// lists. Without a scope every walk goes over the whole table.
#pragma once

#include "core/state/btlunits.h"
#include "core/state/units.h"

// Opens a scope for its lifetime; the outermost one builds the lists, an
// inner one builds again those that are stale.
struct unitindexscope {
    unitindexscope();
    ~unitindexscope();
    unitindexscope(const unitindexscope &) = delete;
    unitindexscope &operator=(const unitindexscope &) = delete;
};

// Lists the units again when a scope is open.
void reindexunits();
// Until the next reindexunits the walks go over the whole table.
void staleunitindex();
// Units moved, none joined a squad: only the province walks go over the
// whole table.
void stalelandlists();
// The living unit now carries a squad number it did not carry when the
// lists were made: the squad walks find it there from now on, in number
// order, and the lists stay in use. Leaving a squad needs no notice.
void notesquad(int unr);
// The lists' state, for a caller that makes a unit and unmakes it again,
// leaving every slot as it was, before anything walks (a specimen made to be
// measured): what unitindexnow() read is put back by unitindexback().
struct unitindexmark {
    bool lands, squads;
    unsigned changes;
};
unitindexmark unitindexnow();
void unitindexback(const unitindexmark &m);
// Counts the calls of staleunitindex (units made or moved), scope or none:
// a pass with a list of its own made beforehand sees whether it still holds.
unsigned unitchanges();
// Whether the province walks and the squad walks use the lists now.
bool unitindexed();
bool squadsindexed();
// A scope is open, its lists stale.
bool staleindexopen();

// The units listed for the province (every slot placed there, the dead
// too) or the squad (the living), in number order: n of them from the
// returned pointer. While a scope is open.
const int *indexedinland(int lnr, int *n);
const int *indexedinsquad(int snr, int *n);
// The units that joined a squad since the lists were made, by a hash of the
// squad number: a chain of nodes in number order of their units from
// joinedfirst(snr) (-1 ends it). It may hold units of other squads and units
// that left again, and a unit found there may also be in the squad's list:
// listedsquad() gives the squad it was listed in (-1 none).
int joinedfirst(int snr);
int joinedunit(int node);
int joinedafter(int node);
int listedsquad(int unr);

// Making a unit makes the lists stale (core/rules/createunit.cpp).

// Every unit slot placed in the province (0..1504) as it was when the lists
// were last made, the dead too, even when they are stale: for a caller that
// tests each unit and keeps track of the units made since. Without a scope,
// every slot placed there now.
template <class F> void forlisted(int lnr, F f)
{
    if (lnr < 0 || lnr >= 1505) return;
    if (unitindexed() || staleindexopen()) {
        int n = 0;
        const int *l = indexedinland(lnr, &n);
        for (int i = 0; i < n; i++) f(l[i]);
        return;
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].lnr == lnr) f(u);
}

// Every living unit of the table in number order, for the walks below when
// they have no lists: while the host has parked the rest of the world for a
// battle every living unit is in the battle's list, which holds a few
// hundred where the table holds tens of thousands of slots.
template <class F> void forliving(F f)
{
    if (btlunitsholdingall()) {
        for (int u : battleunits())
            if (u <= highestunit && unit[u].hp > 0) f(u);
        return;
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0) f(u);
}

// Every living unit in the province (0..1504), in number order.
template <class F> void forunitsin(int lnr, F f)
{
    if (lnr < 0 || lnr >= 1505) return;
    if (unitindexed()) {
        int n = 0;
        const int *l = indexedinland(lnr, &n);
        for (int i = 0; i < n; i++)
            if (unit[l[i]].hp > 0 && unit[l[i]].lnr == lnr) f(l[i]);
        return;
    }
    forliving([&](int u) {
        if (unit[u].lnr == lnr) f(u);
    });
}

// Every living unit carrying the squad number (not -1), in number order.
// f may take units out of squads, not put them into one.
template <class F> void forsquad(int snr, F f)
{
    if (snr == -1) return;
    if (squadsindexed()) {
        int n = 0;
        const int *l = indexedinsquad(snr, &n);
        // The units listed then and those that joined since, both in
        // number order, merged.
        int i = 0;
        for (int node = joinedfirst(snr); i < n || node >= 0;) {
            int j = node >= 0 ? joinedunit(node) : MAXUNITS;
            if (i < n && l[i] < j) {
                int u = l[i++];
                if (unit[u].hp > 0 && unit[u].snr == snr) f(u);
                continue;
            }
            node = joinedafter(node);
            if (unit[j].hp > 0 && unit[j].snr == snr && listedsquad(j) != snr) f(j);
        }
        return;
    }
    forliving([&](int u) {
        if (unit[u].snr == snr) f(u);
    });
}
