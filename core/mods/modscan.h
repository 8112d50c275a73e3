// The syntax every mod file shares: a command is the word behind any '#'
// in the text, matched against a keyword over the keyword's length only, so
// a longer word that begins with a keyword is taken as that keyword; its
// arguments follow on the same line.
#pragma once

#include <cstring>

// Calls f(word) for every '#' of the text, word pointing just behind it.
template <class F>
void eachmodcommand(const char *text, int len, F f)
{
    for (int i = 0; i < len; i++)
        if (text[i] == '#') f(text + i + 1);
}

inline bool modkeyword(const char *word, const char *keyword)
{
    return strncmp(word, keyword, strlen(keyword)) == 0;
}

// Where the arguments of a matched keyword begin.
inline const char *modargs(const char *word, const char *keyword) { return word + strlen(keyword); }

// Reads up to n decimal numbers from the rest of the line. Returns how many
// were read before the first thing that is not a number, or -1 when the
// line holds nothing. Numbers beyond the int range become its bounds.
int modints(const char *args, int *v, int n);
inline int modint(const char *args, int *v) { return modints(args, v, 1); }
