// The scanners that read one argument out of a map or mod file's text.
#pragma once

constexpr int RESTOFLINELEN = 2500;

int restofline(const char *text, char *out);
int getquote(const char *text, char *out, int size);
int getquotetrim(const char *text, char *out, int size);
int getlongquote(const char *text, char *out);
