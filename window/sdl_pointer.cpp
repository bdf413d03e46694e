#include "window/sdl_pointer.h"

#include <cstdint>
#include <limits>

#include "game/pointer.h"

namespace {

// Long enough not to hide the cursor under a player reading the screen with it in hand.
constexpr double CURSOR_IDLE_SECONDS = 3;

bool PadButtonOf(Uint8 button, PadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::Down;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::Right;
      return true;
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    default:
      return false;
  }
}

}  // namespace

SdlPointer::~SdlPointer() {
  // After SDL_Quit the pads are closed already.
  if (!started_ || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPointer::Start() {
  // A pad's buttons count while the window is in the background too: the pad is in the player's
  // hands only for this game.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Plugged-in pads arrive as device-added events.
}

bool SdlPointer::Handle(const SDL_Event& event, SDL_Window* window, SDL_Renderer* renderer,
                        ScaleMode mode, double now) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      Moved(now);
      return true;
    case SDL_MOUSEBUTTONDOWN: {
      Moved(now);
      // A touch screen's taps come as the left button too (SDL's mouse from touch).
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      // Window points to the renderer's pixels (more of them on a high-density display).
      int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
      SDL_GetWindowSize(window, &windowW, &windowH);
      SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
      if (windowW <= 0 || windowH <= 0) return true;
      const int x = static_cast<int>(static_cast<int64_t>(event.button.x) * outputW / windowW);
      const int y = static_cast<int>(static_cast<int64_t>(event.button.y) * outputH / windowH);
      int gameX = 0, gameY = 0;
      if (GamePointOf(PlanScreen(outputW, outputH, mode), x, y, gameX, gameY)) {
        PressKeys(KeysOfClick(gameX, gameY));
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        pads_.push_back(pad);
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          break;
        }
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN: {
      PadButton button;
      if (PadButtonOf(event.cbutton.button, button)) TypeKey(KeyOfPadButton(button));
      return true;
    }
    default:
      return false;
  }
}

double SdlPointer::HideCursorAt(bool fullscreen, double now) {
  if (!fullscreen || !cursorShown_) return std::numeric_limits<double>::infinity();
  const double at = lastMotion_ + CURSOR_IDLE_SECONDS;
  if (now < at) return at;
  SDL_ShowCursor(SDL_DISABLE);
  cursorShown_ = false;
  return std::numeric_limits<double>::infinity();
}

void SdlPointer::Moved(double now) {
  lastMotion_ = now;
  if (!cursorShown_) {
    SDL_ShowCursor(SDL_ENABLE);
    cursorShown_ = true;
  }
}
