#pragma once

#include <string>

// "MM-DD-YYYY" becomes "Mmm DD, YYYY".
void FormatDateText(std::string& text);
// "HH:MM:SS" becomes the 12-hour clock text; draws the playing-time line centred at y 171.
void ShowPlayingTime(std::string& text, float startTime);
// The playing-time line for a clock reading and the reading taken at start-up.
std::string PlayingTimeLine(float now, float startTime);
