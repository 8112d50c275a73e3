// The wording of turn messages and information boxes: plurals of unit type
// names, pronouns that follow a unit's sex, "a"/"an" and "was"/"were".
#pragma once

constexpr int PLURALLEN = 80;  // the destination of pluralname

// The name as it reads for count beings, written into dst (PLURALLEN
// characters); returns dst. dst may be the name's own buffer.
char *pluralname(int count, const char *name, char *dst);

// Pronouns of unit unr: female when its type has the female flag; a negative
// unr (no unit) is male.
const char *heshe_cap(int unr);   // "He" / "She"
const char *heshe(int unr);       // "he" / "she"
const char *hisher(int unr);      // "his" / "her"
const char *hisher_cap(int unr);  // "His" / "Her"
const char *himher(int unr);      // "him" / "her"
const char *himherself(int unr);  // "himself" / "herself"

// The article before word: "An"/"an" when it starts with a vowel letter,
// "A"/"a" otherwise and for no word.
const char *aan_cap(const char *word);
const char *aan(const char *word);

const char *waswere(int count);  // "was" for 1, else "were"
