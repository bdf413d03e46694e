// The key help bar.
#pragma once

void ShowKeyHelp();
