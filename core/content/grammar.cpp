/*
 * Builds the changing words of game text. pluralname tries whole titles first and then a chain of
 * endings, where the first match decides. The pronoun, article and was/were functions each make
 * one yes/no test and use it to pick from a shared word table. They return pointers to constant
 * text, which callers must neither write to nor free.
 */
#include "core/content/grammar.h"

#include <cstdio>
#include <cstring>

#include "core/base/fatal.h"
#include "core/content/monster.h"
#include "core/base/str.h"
#include "core/state/units.h"

namespace {

enum {
    W_HE_CAP, W_SHE_CAP, W_HE, W_SHE, W_HIS, W_HER, W_HIS_CAP, W_HER_CAP, W_HIM, W_HIMSELF, W_HERSELF,
    W_A_CAP, W_AN_CAP, W_A, W_AN, W_WAS, W_WERE,
};
// The entries stand in the order of the W_ codes above. The assertion below catches a missing word
// but not two swapped ones. "her" stands once and serves both hisher and himher.
constexpr const char *words[] = {"He", "She", "he", "she", "his", "her", "His", "Her", "him",
                                 "himself", "herself", "A", "An", "a", "an", "was", "were"};
static_assert(sizeof words / sizeof words[0] == W_WERE + 1);

struct titleprefix {
    const char *one, *many;
};
// Titles whose first word is the one that takes the plural. Tested in this
// order, case-sensitively, and only when the name goes on after the title.
constexpr titleprefix titles[] = {
    {"Knight of", "Knights of"},   {"Arch Bishop of", "Arch Bishops of"},
    {"Commander of", "Commanders of"}, {"Daughter of", "Daughters of"},
    {"Soulless of", "Soulless of"}, {"Initiate of", "Initiates of"},
    {"Acolyte of", "Acolytes of"}, {"Warden of", "Wardens of"},
    {"Bishop of", "Bishops of"},   {"Mother of", "Mothers of"},
    {"Master of", "Masters of"},   {"Wizard of", "Wizards of"},
    {"Fiend of", "Fiends of"},     {"Crone of", "Crones of"},
    {"Slave of", "Slaves of"},     {"Queen of", "Queens of"},
    {"Angel of", "Angels of"},     {"King of", "Kings of"},
    {"Lord of", "Lords of"},       {"Adept of", "Adepts of"},
};

// len must be the full length of s, because the comparison runs up to the terminator.
bool endswith(const char *s, int len, const char *tail)
{
    int n = int(strlen(tail));
    return len >= n && strcmp(s + len - n, tail) == 0;
}

// A unit whose type lies outside the monster table counts as male. A number of MAXUNITS or more is
// fatal, and who puts the calling function's name into that message.
bool isfemale(int unr, const char *who)
{
    if (unr < 0) return false;
    if (unr >= MAXUNITS) {
        char msg[64];
        snprintf(msg, sizeof msg, "%s: bad unr", who);
        fatal(msg);
        return false;
    }
    int t = unit[unr].type;
    if (t < 0 || t >= MAXMONSTER) return false;
    return (monster[t].mflags & MF_FEMALE) != 0;
}

bool startsvowel(const char *word)
{
    // Without the test for an empty word, strchr would find its own terminator and report a vowel.
    // The letter counts, not the sound, so "hour" gets "a".
    return word && word[0] && strchr("AEIOUaeiou", word[0]) != nullptr;
}

}  // namespace

char *pluralname(int count, const char *name, char *dst)
{
    // Work on a copy: callers may pass the name's own buffer as dst.
    char src[PLURALLEN];
    strcpyn(src, name ? name : "", PLURALLEN);
    const int len = int(strlen(src));

    // Only exactly 1 keeps the singular; 0 and negative counts go on to the plural.
    if (count == 1) {
        strcpyn(dst, src, PLURALLEN);
        return dst;
    }
    for (const titleprefix &t : titles) {
        const int n = int(strlen(t.one));
        // "Knight of the Rose" matches the 9 characters of "Knight of", so the result is "Knights
        // of" followed by " the Rose".
        if (len > n && strncmp(src, t.one, size_t(n)) == 0) {
            strcpyn(dst, t.many, PLURALLEN);
            strcatn(dst, src + n, PLURALLEN);
            return dst;
        }
    }
    // Longer endings are tested before the shorter ones they contain: "less", then "ess", then
    // "s". So "Soulless" stays as it is and "Priestess" becomes "Priestesses".
    strcpyn(dst, src, PLURALLEN);
    if (strcmp(src, "Man at Arms") == 0) {
        strcpyn(dst, "Men at Arms", PLURALLEN);
    } else if (len > 4 && endswith(src, len, "less")) {
        // unchanged
    } else if (len >= 4 && endswith(src, len, "ess")) {
        strcatn(dst, "es", PLURALLEN);
    } else if (len >= 4 && endswith(src, len, "man")) {
        dst[len - 2] = 'e';
    } else if (len >= 4 && endswith(src, len, "Man")) {
        dst[len - 2] = 'e';
    } else if (len >= 3 && endswith(src, len, "lf")) {
        // "Wolf" is cut to "Wol" and then gains "ves".
        dst[len - 1] = 0;
        strcatn(dst, "ves", PLURALLEN);
    } else if (len >= 2 && endswith(src, len, "y")) {
        dst[len - 1] = 0;
        strcatn(dst, "ies", PLURALLEN);
    } else if (len >= 2 && endswith(src, len, "s")) {
        // unchanged
    } else {
        strcatn(dst, "s", PLURALLEN);
    }
    return dst;
}

const char *heshe_cap(int unr) { return words[isfemale(unr, "heshe_cap") ? W_SHE_CAP : W_HE_CAP]; }
const char *heshe(int unr) { return words[isfemale(unr, "heshe") ? W_SHE : W_HE]; }
const char *hisher(int unr) { return words[isfemale(unr, "hisher") ? W_HER : W_HIS]; }
const char *hisher_cap(int unr) { return words[isfemale(unr, "hisher_cap") ? W_HER_CAP : W_HIS_CAP]; }
const char *himher(int unr) { return words[isfemale(unr, "himher") ? W_HER : W_HIM]; }
const char *himherself(int unr) { return words[isfemale(unr, "himherself") ? W_HERSELF : W_HIMSELF]; }

const char *aan_cap(const char *word) { return words[startsvowel(word) ? W_AN_CAP : W_A_CAP]; }
const char *aan(const char *word) { return words[startsvowel(word) ? W_AN : W_A]; }

const char *waswere(int count) { return words[count == 1 ? W_WAS : W_WERE]; }
