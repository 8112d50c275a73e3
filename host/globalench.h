// The global enchantment phase.
#pragma once

void host_ench();
