// The list of active enchantments: global ones (province -1), province
// enchantments and the personal ones that spells leave behind.
#pragma once

#include <cstdint>

constexpr int MAXENCH = 100;

struct enchrec {
    int32_t unr;      // caster
    int16_t id;       // the creating spell's damage value; 0 or less marks a free slot
    int16_t xid;      // extra id
    int16_t nation;
    int16_t lnr;      // -1 global
    int16_t value;    // value or turns left; global enchantments use 1000
    int16_t might;
    int32_t data[5];
};

extern enchrec ench[MAXENCH];
extern int highestench;  // -1 when the list is empty
