// Running-key strings: passwords and message texts in saved files.
#pragma once

#include <cstdio>

// The key every running-key string starts from.
constexpr unsigned char RSTRINGKEY = 0xA7;

void put_rstring(const char *text, FILE *f);
void get_rstring(char *buffer, FILE *f, int size);
void get_rstring10k(char *buffer, FILE *f);
