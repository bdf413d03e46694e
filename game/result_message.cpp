#include "game/result_message.h"

#include <string>

#include "game/game_state.h"
#include "platform/number_text.h"
#include "screen/board.h"
#include "screen/text_renderer.h"
#include "sound/effects.h"

void ShowResultMessage(long payout, int hits) {
  DrawMessageBand();
  const std::string payoutText = NumberText(payout);
  UseFontFile(2);
  SelectFont(5);
  std::string text;
  int stripColour = 0, effect = 0;
  if (hits == 0) {
    text = "BUMMER  -  NO HITS";
    stripColour = 2;
    SetTextInk(14);
    effect = 10;
  }
  if (hits != 0 && payout == 0) {
    text = "NOT ENOUGH HITS";
    stripColour = 12;
    SetTextInk(11);
    effect = 7;
  }
  if (hits != 0 && payout != 0) {
    text = "WINNER, PAYS " + payoutText;
    stripColour = 14;
    SetTextInk(0);
    effect = 8;
    gs.totalHits += hits;
  }
  FillMessageStrip(stripColour);
  DrawText(CentredTextX(text), 263, text);
  PlaySoundEffect(effect);
  UseFontFile(1);
}
