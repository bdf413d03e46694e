// The one way out of the game: every quit key and the outside request to stop end here.
#pragma once

// Where the quit was asked for; each place keeps the steps the game has always taken there.
enum class QuitFrom {
  MainLoop,       // ESC in the main loop
  BetPrompt,      // ESC at the bet prompt: the screen-save file and the picture mode stay
  SoundQuestion,  // ESC at the sound question (no bet yet, so nothing to record)
  Outside,        // the window closed or the program was told to stop: no screens, no waits
};

// Adds the run to the scorecard if a bet was made (showing the scorecard until a key, except
// from Outside), shows the exit picture for up to 15 seconds (not from Outside), removes the
// screen-save file and ends the program as a quit.
[[noreturn]] void QuitProgram(QuitFrom where);

// Quits as the window closing does. The player has gone and cannot answer an error prompt, so
// a step that fails on the way out ends the quit there, with every file whole; false then, so
// the caller can say that the run may be missing from the scorecard.
bool QuitAfterClose();
