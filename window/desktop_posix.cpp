#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "window/desktop.h"

// Only the kinds of display that can be there are tried: an X server when DISPLAY names one,
// the console's own display outside a desktop. SDL would otherwise fall back to drivers that
// show nothing, and the game would run in a window nobody sees.
VideoChoice ChooseVideoDriver() {
  VideoChoice choice;
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  choice.chosen = chosen != nullptr && *chosen != '\0';
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const std::string where = wayland != nullptr ? wayland : x11 != nullptr ? x11 : "";
  if (!choice.chosen && wayland == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 != nullptr ? "x11" : "kmsdrm");
  }
  choice.failure =
      where.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : "cannot open display " + where;
  return choice;
}

// A graphics card draws the smooth step of sharp scaling for nothing. Without one (no render
// node) SDL's own software renderer is used: a GL stack would only emulate a card on the
// processor, at the cost of some 80 MB of driver.
void ChooseRenderer() {
  const char* chosen = SDL_getenv("SDL_RENDER_DRIVER");
  if (chosen != nullptr && *chosen != '\0') return;
  bool renderNode = false;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().starts_with("renderD")) renderNode = true;
  }
  if (!renderNode) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

namespace {
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void HangUpAsTerminate(int) {
  ::kill(::getpid(), SIGTERM);
}
}  // namespace

// Without a sound card the ALSA library, which SDL tries on its way, writes a screenful of
// messages of its own; the game says the one line that matters itself.
void QuietenSoundLibrary() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(IgnoreAlsaMessage);
  }
  // The library stays loaded, so SDL meets the same one with the handler in place.
}

void TakeHangUps() {
  struct sigaction now {};
  // Under nohup a hang-up is meant to pass unnoticed.
  if (sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
  struct sigaction take {};
  take.sa_handler = HangUpAsTerminate;
  sigemptyset(&take.sa_mask);
  take.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &take, nullptr);
}

void GiveBackTerminationSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  if (std::signal(SIGHUP, SIG_DFL) == SIG_IGN) std::signal(SIGHUP, SIG_IGN);
}
