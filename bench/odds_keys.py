#!/usr/bin/env python3
"""Writes a key script of GAMES games of one coin on a ticket of SPOTS numbers: the first game
marks the ticket, every later one replays it with F1. Sound off, so the run is about the draws.

The game seeds each draw from the time of day in ticks, so the draws are only as varied as the
moments the coin key is pressed. A script that presses its keys the instant the game is ready
plays every game in a number of ticks fixed by its win, so the next seed is a function of the
last: after about a virtual day the walk lands on a tick it has passed before and from then on
repeats the same games (a run of 100,000 four-spot games held about 15,500 different draws).
So the script plays like people do: SESSIONS sittings, each starting at a random time of day
(the first through the time written on the first line, `// start HH:MM:SS.ffffff`, for
--time; the others after an idle pause of up to a day), and within a sitting F1 as soon as
the game is ready and the coin key after a random pause. SEED makes the script repeatable.
usage: odds_keys.py SPOTS GAMES [SESSIONS [SEED]] > FILE   (SESSIONS 0: no pauses at all)"""
import random
import sys

spots, games = int(sys.argv[1]), int(sys.argv[2])
sessions = int(sys.argv[3]) if len(sys.argv) > 3 else 100
rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else spots)
assert 1 <= spots <= 10 and games >= 1 and 0 <= sessions <= games

DAY = 86400.0
# The bet prompt empties the keyboard buffer, so the coin key must not come before it: F1
# waits for the game to be ready, the coin key follows it after a person's pause.
COIN_KEY = (0.3, 2.5)


def wait(bounds):
    return "wait:%.6f" % rng.uniform(*bounds)


start = rng.uniform(0, DAY) if sessions else 0.0
print("// start %02d:%02d:%09.6f" % (start // 3600, start // 60 % 60, start % 60))
# The ticket: 1, 2, 3, ... along the top row, then on along the second row.
marks = ["SPACE"] + ["RIGHT SPACE"] * min(spots - 1, 7)
if spots > 8:
    marks += ["DOWN SPACE"] + ["LEFT SPACE"] * (spots - 9)
print("d 1 " + " ".join(marks) + " ENTER")
# Sitting k begins with game k * GAMES / SESSIONS (counting from 0), the way the figures split
# the history.
starts = {k * games // sessions for k in range(1, sessions)} if sessions else set()
for game in range(1, games):
    if not sessions:
        print("F1 1")
    elif game in starts:
        # A new sitting: the game left waiting for up to a day (the script's longest wait),
        # long after the slowest game (a win of 1000 counts up for 15 s) has ended.
        print("wait:%.6f F1 %s 1" % (rng.uniform(60, DAY), wait(COIN_KEY)))
    else:
        print("F1 %s 1" % wait(COIN_KEY))
print("ESC x")
