// The ritual casting phase.
#pragma once

void host_c();
