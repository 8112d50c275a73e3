// The hiring of mercenary bands.
#pragma once

void hostm();
