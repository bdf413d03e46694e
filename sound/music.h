// The music macro language.
#pragma once

#include <string>

void PlayMusic(const std::string& tune);
void ResetMusicState();
