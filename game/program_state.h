// Every piece of the program's mutable state, and the one way back to how start-up finds it.
#pragma once

// The machine, the speaker, the fonts, the tunes, the sound setting, the block images, the
// board, the generator, the tallies and the game state, all as at start-up. The start of the
// game and every host call it; whoever adds mutable state adds its reset here.
void ResetProgram();
