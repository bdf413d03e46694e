#!/usr/bin/env python3
"""Plays the same random headless runs with two builds of the program and compares everything
they leave behind: exit status, messages, the state report, the sound log, every screenshot
and every file in the game folder. A change meant to keep the behaviour (a restructuring, a
rename) passes when nothing differs.

usage: compare_runs.py BEFORE_BINARY AFTER_BINARY DATA_DIR [RUNS] [FIRST_SEED]
"""
import filecmp
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# Weighted keys: mostly the keys the game acts on, some it refuses, quitting rarely.
KEYS = (["SPACE"] * 8 + ["UP", "DOWN", "LEFT", "RIGHT"] * 5 + ["ENTER"] * 6 + ["F1"] * 3 +
        ["F2"] * 2 + ["F3"] * 2 + list("123456789") + ["d", "D", "x", "HOME", "END", "TAB"] +
        ["ESC"])
DATA_FILES = ["HITBOX.GRP", "MARKBOX.GRP", "BOTBOX.GRP", "NOISE.BMR", "BKBANDS2.BMR",
              "EFX-0004.BMR", "helva.fon"]


def make_run(seed):
    """A key script, the options and a folder change for one run."""
    rng = random.Random(seed)
    tokens = [rng.choice(["ENTER", "ENTER", "d", "x"])]
    for i in range(rng.randint(5, 120)):
        if rng.random() < 0.08:
            tokens.append("wait:%s" % rng.choice(["0.1", "0.5", "1", "3", "20", "70"]))
        tokens.append(rng.choice(KEYS))
        if i % 9 == 0:
            tokens.append("shot:s%d" % i)
    if rng.random() < 0.5:
        tokens += ["ESC", "x", "x"]
    options = ["--time", "%02d:%02d:%02d" % (rng.choice([0, 9, 12, 23]), rng.randint(0, 59),
                                            rng.randint(0, 59)),
               "--date", "20%02d-%02d-%02d" % (rng.randint(0, 40), rng.randint(1, 12),
                                               rng.randint(1, 28))]
    if rng.random() < 0.1:
        options += ["--processor", rng.choice(["286", "386", "486"])]
    if rng.random() < 0.05:
        options += ["--adapter", "0"]
    if rng.random() < 0.05:
        options += ["--video-memory", "256"]
    change = None
    roll = rng.random()
    if roll < 0.08:
        change = ("remove", rng.choice(DATA_FILES))
    elif roll < 0.16:
        change = ("scorecard", rng.choice(["", "garbage\r\n", "1\xfe2\r\n" * 30]))
    return " ".join(tokens) + "\n", options, change


def play(binary, data_dir, folder, script, options, change):
    shutil.copytree(data_dir, folder)
    (folder / "README.md").unlink(missing_ok=True)
    if change and change[0] == "remove":
        (folder / change[1]).unlink(missing_ok=True)
    elif change:
        (folder / "SCORECRD.BMR").write_bytes(change[1].encode("latin-1"))
    out = folder.parent / (folder.name + "-out")
    out.mkdir()
    (out / "script.keys").write_text(script)
    result = subprocess.run(
        [str(binary), "--headless", "--script", str(out / "script.keys"), "--out", str(out),
         "--state", str(out / "state.json"), "--sound-log", str(out / "sound.log")] + options,
        cwd=folder, capture_output=True, timeout=600)
    # Messages may name places beside the binary, which differ between the two builds.
    messages = (result.stdout + result.stderr).decode(errors="replace")
    messages = messages.replace(str(binary.parent.parent), "<build>")
    (out / "status").write_text("%d\n%s" % (result.returncode, messages))
    return out


def differences(a, b):
    """Names of the files that differ or exist on one side only, in two folders."""
    names = {p.name for p in a.iterdir()} | {p.name for p in b.iterdir()}
    return sorted(n for n in names
                  if not ((a / n).exists() and (b / n).exists() and
                          filecmp.cmp(a / n, b / n, shallow=False)))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    before, after, data_dir = (Path(a).resolve() for a in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 100
    first = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    failed = 0
    files = 0
    with tempfile.TemporaryDirectory(prefix="keno-compare-") as tmp:
        for seed in range(first, first + runs):
            script, options, change = make_run(seed)
            sides = []
            for name, binary in (("before", before), ("after", after)):
                # Both builds run in the same place, since messages may name their folders.
                folder = Path(tmp) / "run"
                out = play(binary, data_dir, folder, script, options, change)
                kept = (folder.rename(Path(tmp) / (name + "-game")),
                        out.rename(Path(tmp) / (name + "-out")))
                sides.append(kept)
            diff = differences(sides[0][0], sides[1][0]) + differences(sides[0][1], sides[1][1])
            files += sum(1 for side in sides[0] for _ in side.iterdir())
            if diff:
                failed += 1
                print("run %d differs: %s" % (seed, ", ".join(diff)))
            for side in sides:
                for path in side:
                    shutil.rmtree(path)
    print("%d runs, %d files compared per side, %d runs differ" % (runs, files, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
