#!/usr/bin/env python3
"""Plays headless runs with the Linux and the Windows program and compares all they leave
behind (tools/compare_runs.py's runs and comparison): first each golden screen script, set up
as its first line says, then RUNS random runs.

Three differences are the systems' own and are taken out before comparing: the Windows program
names folders as Windows does (Z:\\tmp\\... for /tmp/...), its installed data folder is its own
folder (PROGRAM_FOLDER, holding no data files here) where Linux has ../share/glimra-keno, and it
leaves the empty file its locks are taken on (keno.lock) in the folder of the scorecard.

usage: same_as_linux.py LINUX_BINARY WINDOWS_COMMAND PROGRAM_FOLDER DATA_DIR GOLDEN_DIR RUNS
"""
import re
import shlex
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import compare_runs  # noqa: E402

# The golden scripts' set-up words that are options of the program.
OPTIONS = {"--time", "--date", "--processor", "--adapter", "--video-memory"}


def golden_runs(golden_dir):
    """(name, script, options, changes) of each golden script the program alone can set up."""
    for path in sorted(golden_dir.glob("*.keys")):
        text = path.read_text()
        first = text.splitlines()[0] if text else ""
        options, changes = [], []
        if first.startswith("// setup:"):
            words = shlex.split(first[len("// setup:"):])
            pairs = list(zip(words[::2], words[1::2]))
            if any(word not in OPTIONS | {"--remove", "--copy"} for word, _ in pairs):
                continue  # a test-only fault, such as a full disk
            for word, value in pairs:
                if word in OPTIONS:
                    options += [word, value]
                else:
                    changes.append((word, value))
        yield path.stem, text, options, changes


def as_linux(out, game, program_folder):
    """The Windows side's messages with Linux folder names, its lock file gone."""
    status = out / "status"
    text = status.read_text()
    text = re.sub(r"Z:(\\[^,\s)]*)", lambda m: m.group(1).replace("\\", "/"), text)
    text = text.replace(str(program_folder), "<build>/share/glimra-keno")
    status.write_text(text)
    (game / "keno.lock").unlink(missing_ok=True)


def run_golden(tmp, binaries, data_dir, golden_dir, script, options, changes):
    sides = []
    for side, binary in zip(("linux", "windows"), binaries):
        game = Path(tmp) / "game"
        shutil.copytree(data_dir, game)
        (game / "README.md").unlink(missing_ok=True)
        for word, value in changes:
            if word == "--remove":
                (game / value).unlink(missing_ok=True)
            else:
                fixture, target = value.split("=", 1)
                shutil.copy(golden_dir / fixture, game / target)
        staged = Path(tmp) / "data"
        game.rename(staged)
        out = compare_runs.play(binary, staged, Path(tmp) / "run", script, options, None)
        shutil.rmtree(staged)
        sides.append(((Path(tmp) / "run").rename(Path(tmp) / (side + "-game")),
                      out.rename(Path(tmp) / (side + "-out"))))
    return sides


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    linux, windows, program_folder, data_dir, golden_dir = (Path(a).resolve()
                                                            for a in sys.argv[1:6])
    runs = int(sys.argv[6])
    compared = differ = 0
    with tempfile.TemporaryDirectory(prefix="keno-windows-") as tmp:
        cases = [("golden " + name, lambda s=script, o=options, c=changes:
                  run_golden(tmp, (linux, windows), data_dir, golden_dir, s, o, c))
                 for name, script, options, changes in golden_runs(golden_dir)]
        for seed in range(1, runs + 1):
            def random_run(seed=seed):
                script, options, change = compare_runs.make_run(seed)
                sides = []
                for side, binary in (("linux", linux), ("windows", windows)):
                    out = compare_runs.play(binary, data_dir, Path(tmp) / "run", script, options,
                                            change)
                    sides.append(((Path(tmp) / "run").rename(Path(tmp) / (side + "-game")),
                                  out.rename(Path(tmp) / (side + "-out"))))
                return sides
            cases.append(("random run %d" % seed, random_run))
        for name, case in cases:
            sides = case()
            as_linux(sides[1][1], sides[1][0], program_folder)
            diff = (compare_runs.differences(sides[0][0], sides[1][0]) +
                    compare_runs.differences(sides[0][1], sides[1][1]))
            compared += 1
            if diff:
                differ += 1
                print("%s differs: %s" % (name, ", ".join(diff)))
                if "status" in diff:
                    for side in sides:
                        print("  %s: %s" % (side[1].name, (side[1] / "status").read_text()))
            for side in sides:
                for path in side:
                    shutil.rmtree(path)
    print("%d runs played by both programs, %d differ" % (compared, differ))
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
