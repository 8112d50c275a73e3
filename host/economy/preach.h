// Preaching and heresy.
#pragma once

void host_preach();
void host_fhtagn();
