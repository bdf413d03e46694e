// Drawing macro strings: one-letter pen commands.
#pragma once

#include <string>

void PlacePen(int x, int y);
// Runs the commands against the pen; a bad string raises run-time error 5.
void RunDrawMacro(const std::string& macro);
