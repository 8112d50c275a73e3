// Bounded string copies that always terminate, and case-folding comparison.
#pragma once

#include <cstddef>

void strcpyn(char *dst, const char *src, int size);
void strcatn(char *dst, const char *src, int size);
void memcpychk(void *dst, const void *src, int n);
char *capfirst(const char *s);
int nocasecmp(const char *a, const char *b);
// The letter as the comparisons fold it: A to Z become lower case.
constexpr char foldcase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
int nocasencmp(const char *a, const char *b, int n);
void strippath(const char *path, char *dst, int size);
// 1 when the text holds only blanks, tabs and line ends (or nothing) in its
// first 1000 characters, else 0.
int isblank(const char *text);

// Paths are built in buffers of this size.
constexpr int PATHLEN = 2500;
