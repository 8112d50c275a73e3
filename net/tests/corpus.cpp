/*
 * Makes the compression's inputs: fixed ones, generated ones and a real turn file. corpus() builds
 * its list once and calls turnfilebytes(), which fills the global game tables with armies and
 * writes turn files until one is big enough. That rebuilds the world, so a test must set up its
 * own world after the first corpus() call.
 */
#include "net/tests/corpus.h"

#include <cstdio>
#include <random>

#include "core/content/content.h"
#include "core/content/monmagic.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/rules/population.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"

bytes randombytes(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    bytes b(static_cast<size_t>(n));
    // The top eight bits of each 32-bit number are kept; the standard fixes mt19937's sequence, so
    // a seed gives the same bytes on every platform.
    for (auto &c : b) c = (unsigned char)(gen() >> 24);
    return b;
}

static void army(int n, int lnr)
{
    // The nation's first record is its unit type, and the record after the REC_COMS marker its
    // commander; the list must hold that marker to end the scan.
    int i = 0;
    while (nation[n].rec[i] != REC_COMS) i++;
    popgang(nation[n].rec[0], nation[n].rec[i + 1], 40, n, lnr);
}

bytes turnfilebytes(int minbytes)
{
    static bool loaded = false;
    if (!loaded) {
        loadcontent();
        loadmonmagic();
        loaded = true;
    }
    cleargame(1);
    int first = -1, lnr = 1;
    for (int n = 0; n < NATIONS; n++) {
        if (specialnation(n) || nation[n].inuse == NATIONUNUSED) continue;
        if (first < 0) first = n;
        kingdom[n].controller = 1;
        // lnr walks provinces 1 to 600 and wraps: 599 gives 600, 600 gives 1.
        for (int k = 0; k < 4; k++, lnr = lnr % 600 + 1) army(n, lnr);
    }
    for (;;) {
        FILE *f = tmpfile();
        puttrndta(first, f);
        long n = ftell(f);
        // A nearly full unit table also ends the growth, so the result can then be shorter than
        // minbytes.
        if (n >= minbytes || highestunit > MAXUNITS - 1000) {
            bytes b(static_cast<size_t>(n));
            rewind(f);
            size_t got = fread(b.data(), 1, b.size(), f);
            fclose(f);
            b.resize(got);
            return b;
        }
        fclose(f);
        for (int k = 0; k < 50; k++, lnr = lnr % 600 + 1) army(first, lnr);
    }
}

const std::vector<corpuscase> &corpus()
{
    static std::vector<corpuscase> cases;
    if (!cases.empty()) return cases;
    std::string text =
        "All players give their orders for a turn at the same time; hosting then resolves every order of "
        "every nation in one fixed sequence of phases and produces the next turn.\n";
    std::string para;
    for (int i = 0; i < 20; i++) para += std::to_string(i) + ": " + text;
    cases = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"text", bytes(para.begin(), para.end())},
        {"5001 spaces", bytes(5001, ' ')},
        {"70000 random bytes", randombytes(70000, 7)},
        {"turn file", turnfilebytes(1 << 20)},
    };
    return cases;
}
