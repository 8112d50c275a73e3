// Income, pillage and the spread of the gods' Sovrant with its effects on the provinces.
#pragma once

void h_inc();
void h_sd();
void host_scales();
void host_sovrantfx();
void host_hybrids();
void host_featfx();
