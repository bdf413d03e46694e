// Text in the bitmap fonts of Windows raster font files (.FON).
#pragma once

#include <string>

void ResetFontTables(int maxRegistered, int maxLoaded);
int RegisterFontFile(const std::string& fileName);
int LoadFontsBySpec(const std::string& spec);
void PickLoadedFont(int n);
void SetTextInk(int colour);
// (x, y) is the top-left corner of the first character cell; x is advanced past the text.
int DrawTextAt(float& x, float& y, const std::string& text);
int MeasureText(const std::string& text);
// Back to the state at program start: nothing registered or loaded, ink 15, no files kept.
void ResetTextRenderer();

// The game's helpers.
void UseFontFile(int k);
float CentredTextX(const std::string& text);
// LoadFontsBySpec("nN") followed by PickLoadedFont with its result.
void SelectFont(int n);
// DrawTextAt with fresh coordinates, as every caller of the game uses it.
void DrawText(float x, float y, const std::string& text);
