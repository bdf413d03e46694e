#!/usr/bin/env python3
"""Writes a key script of GAMES games of one coin on a ticket of SPOTS numbers: the first game
marks the ticket, every later one replays it with F1. Sound off, so the run is about the draws.
usage: odds_keys.py SPOTS GAMES > FILE"""
import sys

spots, games = int(sys.argv[1]), int(sys.argv[2])
assert 1 <= spots <= 10 and games >= 1
# The ticket: 1, 2, 3, ... along the top row, then on along the second row.
marks = ["SPACE"] + ["RIGHT SPACE"] * min(spots - 1, 7)
if spots > 8:
    marks += ["DOWN SPACE"] + ["LEFT SPACE"] * (spots - 9)
print("d 1 " + " ".join(marks) + " ENTER")
for _ in range(games - 1):
    print("F1 1")
print("ESC x")
