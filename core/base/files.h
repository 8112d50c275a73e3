// File and directory helpers on top of the standard runtime library.
#pragma once

#include <cstddef>
#include <cstdio>

int fileexists(const char *format, ...) __attribute__((format(printf, 1, 2)));
int direxists(const char *format, ...) __attribute__((format(printf, 1, 2)));
int filesize(const char *format, ...) __attribute__((format(printf, 1, 2)));
int readfile(const char *path, void *buffer, int n);
void savefile(const char *path, const void *data, int n);
void writestrfile(const char *path, const char *text);
int copyfile(const char *from, const char *to);
int mkdirs(const char *path);
// Reads a short text file (at most 999 characters, trailing CR/LF removed)
// into dst; returns 0 when the file does not open.
int readshorttext(const char *path, char *dst, int size);
// A new file at path that this process makes itself, open for writing (and
// reading back with readback): whatever lies at the name is removed first,
// a link itself and never what it points to, and the file is created
// exclusively without following a link, so that nothing planted there can
// send the writing elsewhere. Null when it cannot be made (errno says why).
FILE *freshfile(const char *path, bool readback, int perm = 0666);
// The same without removing anything: null when the name is taken.
FILE *newfile(const char *path, bool readback, int perm = 0666);
