// The army test world with weapons and armour of its own: weapon and armour
// rows in the ranges the built-in content leaves empty, unit types that
// carry them, and the weapon and armour tables put back afterwards.
#pragma once

#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/content/armor.h"
#include "core/rules/getters.h"
#include "core/tests/armyworld.h"
#include "core/content/weapon.h"

class GearWorld : public ArmyWorld {
public:
    static constexpr int FIRSTWPN = 900;
    static constexpr int FIRSTARM = 350;
    static inline weaponrow keptwpn[MAXWEAPON];
    static inline armorrow keptarm[MAXARMOR];
    int nwpns = 0, narms = 0;

    void SetUp() override
    {
        memcpy(keptwpn, weapon, sizeof weapon);
        memcpy(keptarm, armor, sizeof armor);
        ArmyWorld::SetUp();
        curturn = 0;
        // The two default weapons, whatever the content says of them.
        weapon[92] = weaponrow{};
        weapon[92].len = 0;
        weapon[346] = weaponrow{};
        weapon[346].att = -2;
    }
    void TearDown() override
    {
        ArmyWorld::TearDown();
        curturn = 0;
        memcpy(weapon, keptwpn, sizeof weapon);
        memcpy(armor, keptarm, sizeof armor);
    }
    // A fresh world, keeping the tables' snapshots.
    void refresh()
    {
        memcpy(weapon, keptwpn, sizeof weapon);
        memcpy(armor, keptarm, sizeof armor);
        weapon[92] = weaponrow{};
        weapon[346] = weaponrow{};
        weapon[346].att = -2;
        reset();
        nbrlands = 10;
        ntypes = nitems = nwpns = narms = 0;
        curturn = 0;
    }

    // A weapon: melee when range is 0.
    int wpn(int len, int att = 0, int def = 0, int range = 0, uint32_t flags = WF_DEFAULT, int ammo = 0)
    {
        return setwpn(FIRSTWPN + nwpns++, len, att, def, range, flags, ammo);
    }
    static int setwpn(int w, int len, int att = 0, int def = 0, int range = 0, uint32_t flags = WF_DEFAULT,
                      int ammo = 0)
    {
        weaponrow &r = weapon[w];
        r = weaponrow{};
        snprintf(r.name, sizeof r.name, "Weapon%d", w);
        r.dmg = 5;
        r.len = (int16_t)len;
        r.att = (int16_t)att;
        r.def = (int16_t)def;
        r.range = (int16_t)range;
        r.wflags = flags;
        r.ammo = (int16_t)ammo;
        return w;
    }
    int missile(int ammo, uint32_t flags = WF_DEFAULT) { return wpn(0, 0, 0, 20, flags, ammo); }

    // An armour piece with its (location, protection) pairs.
    int arm(int type, int def, int enc, std::initializer_list<std::pair<int, int>> prot)
    {
        int a = FIRSTARM + narms++;
        armorrow &r = armor[a];
        r = armorrow{};
        snprintf(r.name, sizeof r.name, "Armour%d", a);
        r.type = (int16_t)type;
        r.def = (int16_t)def;
        r.enc = (int16_t)enc;
        int i = 0;
        for (auto [loc, val] : prot) r.prot[i++] = armorprot{(int16_t)loc, (int16_t)val};
        return a;
    }

    static void naturalwpns(int t, std::initializer_list<int> ws)
    {
        int i = 0;
        for (int w : ws) monster[t].weapons[i++] = (int16_t)w;
    }
    static void naturalarms(int t, std::initializer_list<int> as)
    {
        int i = 0;
        for (int a : as) monster[t].armors[i++] = (int16_t)a;
    }
    // An item of the class that is the weapon and the armour, put into the
    // commander's slot.
    int equip(int cnr, int slot, int cls, int w, int a = 0)
    {
        int it = newitem(cls);
        item[it].wpn = (int16_t)w;
        item[it].arm = (int16_t)a;
        com[cnr].items[slot] = (int16_t)it;
        return it;
    }
};
