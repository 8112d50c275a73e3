// Construction in hosting: laboratories, temples and fortresses built and demolished.
#pragma once

void build();
