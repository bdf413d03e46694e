// Lets the outer layers follow the games as they are played (a history file, a recording, a
// replay's check) without the game knowing about any of them.
#pragma once

#include <cstdint>
#include <functional>

// One finished game, told when its payout has been counted onto the money meter. The ticket,
// the draw and the cash are in the game state at that moment.
struct PlayedGame {
  int spots = 0;
  int coins = 0;
  int hits = 0;
  int64_t win = 0;
};

using GameObserver = std::function<void(const PlayedGame&)>;

void AddGameObserver(GameObserver observer);
void ClearGameObservers();
// For the game: tells every observer, in the order they were added.
void NotifyGamePlayed(const PlayedGame& game);
