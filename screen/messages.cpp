#include "screen/messages.h"

#include <string>

#include "game/game_state.h"
#include "platform/number_text.h"
#include "screen/board.h"
#include "screen/shapes.h"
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

void ShowKeyHelp() {
  // The inner panel's fill reaches one column past its outlines, so its right side shows no
  // edge.
  DrawShapes({
      {ShapeKind::Outline, 9, 434, 632, 475, 15},
      {ShapeKind::Outline, 9, 435, 631, 475, 8},
      {ShapeKind::Filled, 10, 435, 631, 474, 7},
      {ShapeKind::Outline, 37, 444, 601, 465, 11},
      {ShapeKind::Outline, 38, 444, 601, 464, 8},
      {ShapeKind::Filled, 38, 445, 602, 464, 9},
  });
  UseFontFile(5);
  SelectFont(3);
  DrawCaptions({
      {14, "F1 Play Same Numbers", 45, 445},
      {14, "F2 Choose New Numbers", 240, 445},
      {14, "F3 View Game Stats", 450, 445},
  });
  UseFontFile(1);
}
