#!/usr/bin/env python3
"""Makes the program folder's two default sounds, so the build ships them without recorded files:

  Warning.wav   the advisory sound: two falling two-tone calls, about 0.8 s
  Connect.wav   the refresh sound: a short rising chirp, about 0.25 s

Both are 16-bit mono PCM at 22050 Hz, faded in and out so they start and end without a click.
Usage: make_sounds.py <output folder>
"""
import math, os, struct, sys, wave

RATE = 22050


def tone(parts, volume=0.45):
    """Samples of consecutive (start Hz, end Hz, seconds) sweeps, each with a short fade."""
    samples = []
    phase = 0.0
    for start, end, seconds in parts:
        n = int(RATE * seconds)
        fade = max(1, int(RATE * 0.01))
        for i in range(n):
            f = start + (end - start) * i / max(1, n - 1)
            phase += 2 * math.pi * f / RATE
            edge = min(1.0, i / fade, (n - 1 - i) / fade)
            # A little of the octave above gives the sine a brighter, more audible timbre.
            value = (math.sin(phase) + 0.25 * math.sin(2 * phase)) / 1.25
            samples.append(int(32767 * volume * edge * value))
    return samples


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    silence = [(0, 0, 0.06)]
    call = [(880, 880, 0.16), (660, 660, 0.16)]
    write(os.path.join(folder, "Warning.wav"), tone(call + silence + call))
    write(os.path.join(folder, "Connect.wav"), tone([(520, 1040, 0.12), (1040, 1040, 0.1)], 0.35))


if __name__ == "__main__":
    main()
