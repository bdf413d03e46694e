// For the Windows parts of this folder: the game's UTF-8 text and Windows' UTF-16 names.
#pragma once

#include <string>

std::wstring WideOf(const std::string& text);
std::string Utf8Of(const std::wstring& text);
// The last error of a Windows call as the C library's error number, for the file layer's
// errors and messages.
int ErrnoOfWindowsError(unsigned long error);
