#pragma once

#include <string>

void FormatDateText(std::string& text);
void ShowPlayingTime(std::string& text);
