#!/usr/bin/env python3
"""Figures of the speaker's sound from a headless run: the sound log (start, Hz, seconds per
line) and the WAV rendered from it. Prints the pitch error of every tone measured in the WAV,
how far the rendered edges lie from their logged times, how far the tunes' notes start from
the times their note lengths give, the sweep's tones, and the pacing of the revealed numbers.

usage: sound_analyse.py SOUND_LOG SOUND_WAV
"""
import struct
import sys
import wave

TICK = 65536 / 1193180
UNIT = 1 / 400


def read_log(path):
    events = []
    with open(path) as f:
        for line in f:
            start, hz, dur = line.split()
            events.append((float(start), int(hz), float(dur)))
    return events


def read_wav(path):
    with wave.open(path) as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    return rate, struct.unpack("<%dh" % (len(raw) // 2), raw)


def crossings(samples, rate, t0, t1):
    found, last = [], None
    for i in range(max(int(t0 * rate) + 1, 0), min(int(t1 * rate), len(samples))):
        b = samples[i]
        if b == 0:
            continue
        if last is not None:
            a = samples[last]
            if (a < 0) != (b < 0):
                found.append(last + a / (a - b) * (i - last))
        last = i
    return found


# The tunes as their note lengths give them: (Hz, units of 1/400 s), silences as 0 Hz.
def legato(hz, units):
    return [(f, units) for f in hz]


E4, G4, C4, F4 = 1319, 1568, 1047, 1397
TUNES = {
    "4 (bad key at the bet)": legato([988, 740], 50),
    "5 (back from statistics)": legato(
        [E4, G4, E4, G4, E4, G4, C4, F4, C4, F4, C4, F4, G4, E4, G4, E4, G4, E4], 6),
    "8 (winner)": [x for f in (330, 440, 587, 784, 1047, 1397, 1976) for x in ((f, 13), (0, 4))],
    "10 (no hits)": legato(
        [1976, 1760, 1568, 1397, 1319, 1175, 1047, 988, 880, 784, 699, 659, 587, 659, 523,
         494, 440, 392, 349, 330, 294, 262, 247, 220, 196, 175, 165, 147, 131,
         123, 110, 98, 87, 82, 73, 65], 5),
}


def main():
    events = read_log(sys.argv[1])
    rate, samples = read_wav(sys.argv[2])
    tones = [e for e in events if e[1] > 0]
    print(f"{len(events)} entries, {len(tones)} tones, WAV {len(samples) / rate:.3f} s at {rate} Hz")

    # Pitch, from the sign changes inside each tone.
    worst, measured = (0.0, None), 0
    for i, (start, hz, dur) in enumerate(events):
        if hz == 0:
            continue
        silence_next = i + 1 == len(events) or events[i + 1][1] == 0
        c = crossings(samples, rate, start + 0.0002, start + dur + (0.0004 if silence_next else -0.0002))
        if len(c) < 2:
            continue
        measured += 1
        got = (len(c) - 1) * rate / (2 * (c[-1] - c[0]))
        err = abs(got / hz - 1) * 100
        if err > worst[0]:
            worst = (err, (start, hz, got))
    print(f"pitch: {measured} of {len(tones)} tones measured, largest error {worst[0]:.3f} %"
          + (f" ({worst[1][1]} Hz heard as {worst[1][2]:.1f} Hz at {worst[1][0]:.3f} s)" if worst[1] else ""))

    # Edges: a tone after silence must start sounding at its logged start, and fall silent
    # within its closing ramp after its end.
    onset_err, end_err = 0.0, 0.0
    for i, (start, hz, dur) in enumerate(events):
        if hz == 0:
            continue
        if i == 0 or events[i - 1][1] == 0 or events[i - 1][0] + events[i - 1][2] < start - 1e-5:
            # Look from 2 ms early, but after the sound before has closed its ramp.
            prev_end = max((e[0] + e[2] for e in events[:i] if e[1] > 0), default=-1.0)
            j = max(int(start * rate) - int(0.002 * rate), int((prev_end + 0.0006) * rate), 0)
            while j < len(samples) and samples[j] == 0:
                j += 1
            onset_err = max(onset_err, abs(j / rate - start))
        if i + 1 == len(events) or events[i + 1][1] == 0:
            j = min(int((start + dur + 0.005) * rate), len(samples) - 1)
            while j > 0 and samples[j] == 0:
                j -= 1
            end_err = max(end_err, abs(j / rate - (start + dur)))
    print(f"edges: onsets within {onset_err * 1000:.3f} ms of their times, ends within "
          f"{end_err * 1000:.3f} ms (the closing ramp is 0.5 ms)")

    # Tunes: find each in the log, compare its note starts with the sums of its note lengths.
    hz_seq = [e[1] for e in events]
    for name, tune in TUNES.items():
        want = [f for f, _ in tune]
        found = [k for k in range(len(events) - len(want) + 1) if hz_seq[k:k + len(want)] == want]
        for k in found:
            t0, dev, exact = events[k][0], 0.0, 0.0
            for n, (f, units) in enumerate(tune):
                dev = max(dev, abs(events[k + n][0] - (t0 + exact)))
                exact += units * UNIT
            end = events[k + len(tune) - 1][0] + events[k + len(tune) - 1][2]
            dev = max(dev, abs(end - (t0 + exact)))
            print(f"tune {name} at {t0:.3f} s: {len(tune)} entries, starts within "
                  f"{dev * 1000:.3f} ms of their lengths, {exact:.4f} s in all")

    # The sweep: 61 tones from 6681 Hz, each and each silence 0.1 tick.
    for k, (start, hz, dur) in enumerate(events):
        if hz != 6681:
            continue
        run = events[k:k + 122]
        sweep = [e[1] for e in run[0::2]]
        dev = max(abs(e[0] - (start + n * 0.1 * TICK)) for n, e in enumerate(run))
        print(f"sweep at {start:.3f} s: {len(sweep)} tones {sweep[0]} .. {sweep[-1]} Hz, "
              f"starts within {dev * 1000:.3f} ms of 0.1 tick steps")

    # The reveal: one 400 Hz tone per drawn number.
    reveal = [e[0] for e in events if e[1] == 400]
    groups, current = [], []
    for t in reveal:
        if current and t - current[-1] > 1.0:
            groups.append(current)
            current = []
        current.append(t)
    if current:
        groups.append(current)
    for g in groups:
        if len(g) < 2:
            continue
        gaps = [b - a for a, b in zip(g, g[1:])]
        print(f"reveal at {g[0]:.3f} s: {len(g)} numbers in {g[-1] - g[0]:.4f} s, "
              f"number to number {min(gaps):.4f} .. {max(gaps):.4f} s")


if __name__ == "__main__":
    main()
