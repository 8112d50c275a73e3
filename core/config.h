// The preferences file "sov3config".
#pragma once

void readconfig();
void writeconfig();
