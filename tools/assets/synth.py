#!/usr/bin/env python3
"""A small synthesiser for the game's sound effects, Python's standard library only.

Reads assets/src/sounds.toml, renders each sound's notes with one of a handful of instruments
(additive and wavetable voices with their own envelopes), adds a little room with a Schroeder
reverb, brings the result to its peak level and writes 16-bit mono WAV at 44.1 kHz. Sounds whose
file name ends in .mp3 are then encoded with lame. Noise comes from a seeded generator, so a rerun
writes the same samples.
"""

import argparse
import math
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import tomllib
import wave

RATE = 44100
TWO_PI = 2.0 * math.pi
NOTE_OFFSETS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_frequency(name):
    """Frequency of a note name such as A4, F#4 or Bb3 (equal temperament, A4 = 440 Hz)."""
    match = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not match:
        raise ValueError("bad note name %r" % name)
    letter, accidental, octave = match.groups()
    semitones = NOTE_OFFSETS[letter] + (int(octave) - 4) * 12
    semitones += {"#": 1, "b": -1}.get(accidental, 0)
    return 440.0 * 2.0 ** (semitones / 12.0)


def adsr(t, length, attack, decay, sustain, release):
    """Envelope level at time t of a note held for `length` seconds, then released."""
    if t < attack:
        level = t / attack
    elif t < attack + decay:
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay
    else:
        level = sustain
    if t > length:
        level *= max(0.0, 1.0 - (t - length) / release)
    return level


class PitchTrack:
    """Per-sample phase increments of a note, with an optional bend and a delayed vibrato."""

    def __init__(self, frequency, length, bend=0.0, vibrato=0.0):
        self.frequency = frequency
        self.length = length
        self.bend = bend
        self.vibrato = vibrato

    def frequency_at(self, t):
        semitones = self.bend * min(t / self.length, 1.0) if self.length > 0 else 0.0
        if self.vibrato and t > 0.2:
            depth = self.vibrato * min((t - 0.2) / 0.2, 1.0)
            semitones += depth * math.sin(TWO_PI * 5.5 * t)
        return self.frequency * 2.0 ** (semitones / 12.0)


def wavetable(harmonics, size=2048):
    """One period of a waveform given as (harmonic number, amplitude) pairs."""
    table = [0.0] * size
    for k, amplitude in harmonics:
        for i in range(size):
            table[i] += amplitude * math.sin(TWO_PI * k * i / size)
    peak = max(abs(v) for v in table) or 1.0
    return [v / peak for v in table]


def play_table(table, track, samples, envelope, cutoff=None):
    """Reads a wavetable along a pitch track, shaped by an envelope, through a one-pole lowpass."""
    size = len(table)
    out = [0.0] * samples
    phase = 0.0
    smooth = 0.0
    alpha = 1.0 - math.exp(-TWO_PI * cutoff / RATE) if cutoff else 1.0
    for i in range(samples):
        t = i / RATE
        position = phase * size
        index = int(position)
        frac = position - index
        value = table[index % size] * (1.0 - frac) + table[(index + 1) % size] * frac
        smooth += alpha * (value - smooth)
        out[i] = smooth * envelope(t)
        phase = (phase + track.frequency_at(t) / RATE) % 1.0
    return out


def band_limited(frequency, shape, most=14):
    """Harmonics of a sawtooth ("saw") or a square ("square") kept below 10 kHz."""
    count = max(1, min(most, int(10000 / frequency)))
    if shape == "saw":
        return [(k, 1.0 / k) for k in range(1, count + 1)]
    return [(k, 1.0 / k) for k in range(1, count + 1, 2)]


def instrument_tick(frequency, length, note, rng):
    samples = int(length * RATE)
    out = [0.0] * samples
    previous = 0.0
    for i in range(samples):
        t = i / RATE
        noise = rng.uniform(-1.0, 1.0)
        # The difference of white noise is a crude highpass: a crisp transient, no thud.
        crisp = (noise - previous) * 0.5
        previous = noise
        out[i] = (math.sin(TWO_PI * frequency * t) * math.exp(-t / 0.005)
                  + 0.45 * crisp * math.exp(-t / 0.0012))
    return out


def instrument_bell(frequency, length, note, rng):
    # Slightly inharmonic partials that die away faster the higher they are.
    partials = [(1.0, 1.0), (2.01, 0.42), (2.99, 0.22), (4.17, 0.1), (5.43, 0.05)]
    samples = int((length + 0.05) * RATE)
    out = [0.0] * samples
    for ratio, amplitude in partials:
        f = frequency * ratio
        if f > 16000:
            continue
        decay = length * 0.55 / (1.0 + 0.9 * (ratio - 1.0))
        step = TWO_PI * f / RATE
        for i in range(samples):
            t = i / RATE
            attack = min(t / 0.002, 1.0)
            out[i] += amplitude * attack * math.exp(-t / decay) * math.sin(step * i)
    fade = int(0.05 * RATE)
    for i in range(fade):
        out[samples - 1 - i] *= i / fade
    return out


def instrument_pluck(frequency, length, note, rng):
    # A plucked string: harmonics falling as 1/k, the upper ones damped sooner.
    samples = int((length + 0.08) * RATE)
    out = [0.0] * samples
    for k in range(1, 9):
        f = frequency * k
        if f > 14000:
            break
        amplitude = 1.0 / k
        decay = length * 0.5 / (1.0 + 0.6 * (k - 1))
        step = TWO_PI * f / RATE
        for i in range(samples):
            t = i / RATE
            out[i] += amplitude * min(t / 0.0015, 1.0) * math.exp(-t / decay) * math.sin(step * i)
    fade = int(0.06 * RATE)
    for i in range(fade):
        out[samples - 1 - i] *= i / fade
    return out


def instrument_brass(frequency, length, note, rng):
    release = 0.12
    samples = int((length + release) * RATE)
    table = wavetable(band_limited(frequency, "saw"))
    track = PitchTrack(frequency, length, note.get("bend", 0.0), note.get("vibrato", 0.0))
    detuned = PitchTrack(frequency * 2 ** (5 / 1200), length, note.get("bend", 0.0),
                         note.get("vibrato", 0.0))

    def envelope(t):
        return adsr(t, length, 0.03, 0.09, 0.72, release)

    a = play_table(table, track, samples, envelope, cutoff=3200)
    b = play_table(table, detuned, samples, envelope, cutoff=2600)
    return [0.6 * x + 0.4 * y for x, y in zip(a, b)]


def instrument_reed(frequency, length, note, rng):
    release = 0.18
    samples = int((length + release) * RATE)
    table = wavetable(band_limited(frequency, "square", 11))
    track = PitchTrack(frequency, length, note.get("bend", 0.0), note.get("vibrato", 0.0))

    def envelope(t):
        return adsr(t, length, 0.045, 0.12, 0.8, release)

    return play_table(table, track, samples, envelope, cutoff=1400)


INSTRUMENTS = {
    "tick": instrument_tick,
    "bell": instrument_bell,
    "pluck": instrument_pluck,
    "brass": instrument_brass,
    "reed": instrument_reed,
}


def reverb(signal, wet):
    """A small Schroeder room: four feedback combs in parallel, then two allpasses."""
    if wet <= 0:
        return signal
    combs = [(1557, 0.78), (1617, 0.77), (1491, 0.79), (1422, 0.8)]
    room = [0.0] * len(signal)
    for delay, feedback in combs:
        buffer = [0.0] * delay
        position = 0
        for i, x in enumerate(signal):
            y = buffer[position]
            buffer[position] = x + y * feedback
            position = (position + 1) % delay
            room[i] += y * 0.25
    for delay, gain in ((225, 0.5), (556, 0.5)):
        buffer = [0.0] * delay
        position = 0
        for i, x in enumerate(room):
            delayed = buffer[position]
            y = -gain * x + delayed
            buffer[position] = x + gain * y
            position = (position + 1) % delay
            room[i] = y
    return [(1.0 - wet) * x + wet * y for x, y in zip(signal, room)]


def render(sound, rng):
    notes = sound["notes"]
    voices = []
    for note in notes:
        instrument = INSTRUMENTS.get(note["instrument"])
        if instrument is None:
            raise ValueError("%s: unknown instrument %r" % (sound["file"], note["instrument"]))
        samples = instrument(note_frequency(note["pitch"]), note["len"], note, rng)
        voices.append((int(note["at"] * RATE), note.get("gain", 1.0), samples))
    total = max(start + len(samples) for start, _, samples in voices)
    total += int(sound.get("tail", 0.0) * RATE)
    mix = [0.0] * total
    for start, gain, samples in voices:
        for i, value in enumerate(samples):
            mix[start + i] += gain * value
    mix = reverb(mix, sound.get("reverb", 0.0))
    # A short fade at the very end, so the file never stops on a non-zero sample.
    fade = min(int(0.01 * RATE), total)
    for i in range(fade):
        mix[total - 1 - i] *= i / fade
    peak = max(abs(v) for v in mix) or 1.0
    target = 10.0 ** (sound.get("peak_db", -3.0) / 20.0)
    return [v * target / peak for v in mix]


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                      for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, help="the assets/src directory")
    parser.add_argument("--output", required=True, help="the assets/res directory")
    args = parser.parse_args()

    with open(os.path.join(args.source, "sounds.toml"), "rb") as f:
        description = tomllib.load(f)
    os.makedirs(args.output, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for sound in description["sound"]:
            name = sound["file"]
            samples = render(sound, random.Random(name))
            target = os.path.join(args.output, name)
            if name.endswith(".wav"):
                write_wav(target, samples)
            elif name.endswith(".mp3"):
                wav = os.path.join(scratch, name[:-4] + ".wav")
                write_wav(wav, samples)
                subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "128",
                                wav, target], check=True)
            else:
                sys.exit("%s: only .wav and .mp3 files can be written" % name)
            print("sound: %-14s %.2f s" % (name, len(samples) / RATE))
    made = {sound["file"] for sound in description["sound"]}
    for stale in sorted(f for f in os.listdir(args.output)
                        if f.endswith((".wav", ".mp3")) and f not in made):
        os.remove(os.path.join(args.output, stale))
        print("sound: removed %s, which sounds.toml no longer describes" % stale)


if __name__ == "__main__":
    main()
