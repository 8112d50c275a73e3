// Walks the on-file forms of the game records over bytes in memory without
// storing anything: it knows how long each record is and which counts the
// readers would refuse. Two things rest on it: an orders file, which comes
// from outside, is checked whole before a single record reaches the tables,
// and the battle records appended to a turn file are looked for only after
// the end of its body.
#pragma once

#include <cstdint>

struct formwalk {
    const uint8_t *p;
    long n;
    long at = 0;
    int version;                  // the file version the forms are read with
    const char *err = nullptr;    // why the walk stopped; null while all is well
    // A turn body's units and scout reports are also judged by the types
    // they name, for a body that is to be read; a walk that only looks for
    // the body's end takes the bytes as they come.
    bool judgetypes = false;

    formwalk(const uint8_t *data, long len, int v) : p(data), n(len), version(v) {}
    bool ok() const { return err == nullptr; }
    // Stops the walk; the first reason is kept.
    bool fail(const char *why);

    // The primitives, read as the file readers read them; past the end of
    // the bytes they fail and give 0.
    bool skip(long k);
    int i32();
    int i16();
    int u8();
    int s8() { return int(int8_t(u8())); }
    // A masked string read back into cap characters.
    void mstr(int cap);
    // A running-key string read back into size characters.
    void rstr(int size);

    // The records. The walkers of the records that belong to a nation give
    // what tells whose they are: a province's and a unit's owner, a
    // commander's own unit.
    int land();
    void kingdom();
    void splstf();
    // And the unit's type.
    int unit(int *type = nullptr);
    int com();
    void sovrant();
    void merc();
    void ench();
    // A report's kind, and its last value (a scout report's main type).
    int mess(int *last = nullptr);
    void pmess();
    void gameinfo();
    void history();

    // The file header from its magic through its closing check.
    void header();
    // A turn-file body through its closing 12345.
    void turnbody();
};
