// Where the program starts. On Windows SDL's own WinMain starts it, with the command line in
// UTF-8 (the C library's would be in the system's narrow code page), and calls the program's
// main, which this header renames for it; elsewhere it changes nothing. Included by the file
// that defines main, and by no other.
#pragma once

#include <SDL_main.h>
