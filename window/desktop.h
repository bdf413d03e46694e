// What differs between the desktops the window opens on: which video driver SDL takes, the
// renderer, the sound library's own messages, and the signals that end the program.
#pragma once

#include <string>

// Names the video driver SDL is to use, unless the player chose one (SDL_VIDEODRIVER).
struct VideoChoice {
  bool chosen = false;  // the player's own choice
  std::string failure;  // what to say when the video does not start without a choice of theirs
};
VideoChoice ChooseVideoDriver();
// Without a graphics card SDL's own software renderer draws, unless SDL_RENDER_DRIVER says.
void ChooseRenderer();
// The sound library SDL tries on its way would write messages of its own without a sound card.
void QuietenSoundLibrary();
// A hang-up (the terminal closed, the player logged out) ends the program as SIGTERM does,
// which SDL's own handler turns into its quit event: a quit that keeps the run.
void TakeHangUps();
// Once the window is closed the termination requests end the program at once again.
void GiveBackTerminationSignals();
