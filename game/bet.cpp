#include "game/bet.h"

#include "game/game_state.h"
#include "game/quit.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/run_time_error.h"
#include "screen/banner.h"
#include "sound/effects.h"

namespace {

constexpr int ENTER = 13, ESC = 27;
constexpr float COIN_PAUSE = 0.15f;

// One character at a time: an extended key is a NUL and its scan code, each refused alone.
int ReadCoins() {
  for (;;) {
    const int c = ReadChar();
    if (c >= '1' && c <= '5') return c - '0';
    if (c == ENTER) return 5;
    if (c == ESC) QuitProgram(QuitFrom::BetPrompt);
    PlaySoundEffect(4);
  }
}

}  // namespace

void PlaceBet() {
  FlushKeys();
  gs.coinsBet = ReadCoins();
  gs.scorecardDue = true;
  for (int i = 0; i < gs.coinsBet; ++i) {
    PlaySoundEffect(9);
    gs.cash -= 1;
    PrintCash(gs.cash);
    WaitSeconds(COIN_PAUSE);
  }
  long amount = gs.coinsBet, count = 0;
  TallyBets(amount, count);
  gs.totalBet += gs.coinsBet;
  gs.gamesPlayed += 1;
}
