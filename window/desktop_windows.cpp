#include <SDL.h>

#include <csignal>

#include "window/desktop.h"
#include "window/sdl_x_errors.h"

// Windows has one display, the desktop's, and SDL's own order of drivers finds it.
VideoChoice ChooseVideoDriver() {
  VideoChoice choice;
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  choice.chosen = chosen != nullptr && *chosen != '\0';
  choice.failure = "cannot open a window on the desktop";
  return choice;
}

// Every Windows desktop draws through Direct3D or, without a card, Windows' own software
// device, so SDL's first choice stands.
void ChooseRenderer() {}

// Windows' sound goes through its own audio services, which say nothing on their own.
void QuietenSoundLibrary() {}

// No terminal hangs up on a Windows program: closing its console is a close of the window.
void TakeHangUps() {}

void GiveBackTerminationSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

// No X server, so no answer of one to ignore.
void IgnoreLateWakeupErrors() {}
