#include "ai/aiphase.h"

static bool open = false;
static uint32_t stamp = 1;

aiphasescope::aiphasescope()
{
    open = true;
    stamp++;
}

aiphasescope::~aiphasescope()
{
    open = false;
    stamp++;
}

bool aiphaseopen() { return open; }
uint32_t aiphasestamp() { return stamp; }
