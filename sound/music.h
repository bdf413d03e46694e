// The music macro language.
#pragma once

#include <string>

void PlayMusic(const std::string& tune);
void ResetMusicState();
// Sets a working string that a macro plays with "X" NAME ";" (NAME ends in "$").
void SetMusicString(const std::string& name, const std::string& text);
