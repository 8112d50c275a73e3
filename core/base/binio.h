// Little-endian binary file primitives and masked strings, from which every
// binary file format of the program is built.
#pragma once

#include <cstdint>
#include <cstdio>

// Each character of a stored string is combined with this byte; it only keeps
// names from being read in the raw file.
constexpr unsigned char STRMASK = 0x5A;
constexpr int MAXSTRWRITE = 10000;  // characters put_string accepts
constexpr int MAXSTRREAD = 9999;    // characters get_string gives back

int writeint(int value, FILE *f);
int writeint_be(int value, FILE *f);
int writeshort(int value, FILE *f);
int writeshort_be(int value, FILE *f);
int writebyte(int value, FILE *f);
int writefixed(float value, FILE *f);
int putmany(const void *array, int size, int n, FILE *f);
int put_string(const char *text, FILE *f);

int readint(FILE *f);
int readushort(FILE *f);
int readsbyte(FILE *f);
float readfixed(FILE *f);
int getmany(void *array, int size, int n, FILE *f);
// Reads a masked string into buffer, which holds cap bytes, and never writes
// past it: a string that does not fit (or more than MAXSTRREAD characters, or
// one cut off by the end of the file) is fatal.
void get_string(char *buffer, int cap, FILE *f);

uint16_t peek_u16_le(const void *p);
uint16_t peek_u16_be(const void *p);
uint32_t peek_u32_le(const void *p);
uint32_t peek_u32_be(const void *p);
void poke_u16_le(void *p, uint16_t v);
void poke_u16_be(void *p, uint16_t v);
void poke_u32_le(void *p, uint32_t v);
void poke_u32_be(void *p, uint32_t v);
uint16_t swap16(uint16_t v);
uint32_t swap32(uint32_t v);
