// What the game says at each step, composed from its own state (see platform/narration.h).
// Every one of these does nothing unless someone listens.
#pragma once

#include <cstdint>

void SayTitle();
void SaySoundQuestion();
void SaySoundAnswer(bool on);
void SaySoundRefusal();
void SayBetPrompt();
void SayBetRefusal();
void SayBet();
void SayMarking();
void SayCursor();
void SayBoardEdge();
void SayMarked();
void SayAlreadyMarked();
void SayTicketFull();
void SayNothingMarked();
void SayTicketPlayed();
void SayKeysRefused();
void SayDrawStarts(int spots, int coins);
void SayDrawn(int n, bool hit);
void SayResult(int spots, int hits, int64_t win);
void SayAfterGame();
void SaySameNumbers();
void SayNewNumbers();
void SayBackToGame();
void SayQuit();
void SayGoodbye();
