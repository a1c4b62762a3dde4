#!/usr/bin/env python3
"""Generates the game's sounds into content/Sounds/: the effects as WAV, the music loops as OGG.

Every sound is synthesised from a recipe in this file (notes, chords, drum patterns,
envelopes, a little reverb), so the files can be made again exactly:

    tools/gen_sounds.py            writes every clip and content/Sounds/sounds.json
    tools/gen_sounds.py --check    checks the shipped clips against sounds.json: names,
                                   formats, lengths, levels, loop seams, the folder's size
                                   (no extra packages needed)
    tools/gen_sounds.py --check --render
                                   also renders every clip again (numpy, about a minute) and
                                   compares the samples
    tools/gen_sounds.py --report   prints the loudness table of the shipped clips

Writing needs python3-numpy and oggenc (vorbis-tools). The effects are mono 16-bit 44.1 kHz
WAV; the music is stereo 44.1 kHz Ogg Vorbis. Each music loop is rendered on a circle: a
note or a reverb tail running past the end of the loop comes back in at its start, so the
loop joins without a seam.

Levels: every effect's sounding part (the 10 ms windows within 30 dB of its peak) has an RMS of
-14 dBFS, or less where that would peak above -1.5 dBFS; every music loop sits 6 dB under the
effects' median and peaks below -1 dBFS.
"""
import hashlib
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "content", "Sounds"))
MANIFEST = "sounds.json"
MAX_FOLDER_BYTES = 20 * 1024 * 1024

EFFECT_PEAK_DB = -1.5
EFFECT_LOUDNESS_DB = -14.0
MUSIC_BELOW_EFFECTS_DB = 6.0
MUSIC_PEAK_LIMIT_DB = -1.0
MUSIC_MIN_SECONDS, MUSIC_MAX_SECONDS = 30.0, 90.0
OGG_QUALITY = "3"

# The clip names the sound library plays; the music loops are the `BgmType`s but None.
EFFECT_NAMES = [
    "1 Train", "2 TrainStop", "3 StageClear", "4 TapAction", "5 CoinSFX", "6 CrystalSFX",
    "7 SuperBuilder", "8 UFO", "9 SpeedBoost", "10 IncomeBoost", "11 Supporter-Megaphone1",
    "12 Supporter-RobotDog1", "12 Supporter-RobotDog4", "13 Supporter-Drone1",
    "13 Supporter-Drone4", "14 UI_Button", "15 UI_Button_Active", "16 Unlock",
    "17 QuestAppear", "18 RVButtonAppear", "coin1", "coin2", "coin3", "coin4",
]
LOOPING_EFFECTS = {"1 Train"}
MUSIC_NAMES = ["loop_normal", "loop_light", "loop_castle", "loop_grass", "loop_tundra", "loop_redrock"]


# ==== levels, readable without numpy ===========================================================

def db(x):
    return 20.0 * math.log10(max(x, 1e-9))


def levels_of_pcm(samples, channels):
    """Peak, RMS and the RMS of the sounding part (samples within 30 dB of the peak, in 10 ms
    windows), all in dBFS, of interleaved 16-bit samples."""
    n = len(samples)
    if n == 0:
        return {"peakDb": -180.0, "rmsDb": -180.0, "activeRmsDb": -180.0}
    peak = max(abs(s) for s in samples) / 32768.0
    total = sum(s * s for s in samples)
    rms = math.sqrt(total / n) / 32768.0
    win = max(1, int(0.01 * RATE) * channels)
    energies = [sum(s * s for s in samples[i:i + win]) / len(samples[i:i + win]) for i in range(0, n, win)]
    threshold = (peak * 32768.0) ** 2 * 10 ** (-30 / 10)
    loud = [e for e in energies if e >= threshold] or energies
    active = math.sqrt(sum(loud) / len(loud)) / 32768.0
    return {"peakDb": round(db(peak), 2), "rmsDb": round(db(rms), 2), "activeRmsDb": round(db(active), 2)}


def read_wav(path):
    with wave.open(path, "rb") as w:
        channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        data = w.readframes(frames)
    if width != 2:
        raise ValueError("%s: not 16-bit" % path)
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    return channels, rate, frames, samples


def ogg_info(path):
    """Channels, rate and length in samples of an Ogg Vorbis file, from its first page's
    identification header and its last page's granule position."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"OggS":
        raise ValueError("%s: not an Ogg file" % path)
    head = data.find(b"\x01vorbis")
    if head < 0:
        raise ValueError("%s: no Vorbis stream" % path)
    channels = data[head + 11]
    rate = struct.unpack("<I", data[head + 12:head + 16])[0]
    last = data.rfind(b"OggS")
    granule = struct.unpack("<q", data[last + 6:last + 14])[0]
    return channels, rate, granule


# ==== synthesis (numpy) ========================================================================

def synth():
    """The synthesis helpers; numpy is imported only when sounds are rendered."""
    import numpy as np

    class S:
        pass

    s = S()
    s.np = np

    def midi(m):
        return 440.0 * 2 ** ((m - 69) / 12.0)

    def times(seconds):
        return np.arange(int(round(seconds * RATE))) / RATE

    def env(n, attack, decay, sustain, release, hold=None):
        """Attack, exponential decay towards the sustain level, release over the last part."""
        t = np.arange(n) / RATE
        a = np.minimum(1.0, t / max(attack, 1e-4))
        d = sustain + (1 - sustain) * np.exp(-np.maximum(0, t - attack) / max(decay, 1e-4))
        e = a * d
        if release > 0:
            end = n / RATE if hold is None else hold + release
            r = np.clip((end - t) / release, 0.0, 1.0)
            e = e * r
        return e

    def phase_of(freq):
        """The phase of a tone whose frequency may change per sample."""
        return 2 * np.pi * np.cumsum(freq) / RATE

    def harmonics(phase, amps, f0, detune=0.0):
        out = np.zeros_like(phase)
        for k, a in enumerate(amps, 1):
            if a == 0 or f0 * k > RATE * 0.45:
                continue
            out += a * np.sin(k * phase * (1 + detune))
        return out

    rng = np.random.default_rng(20261224)

    def noise(n, seed=None):
        g = rng if seed is None else np.random.default_rng(seed)
        return g.uniform(-1, 1, n)

    def lowpass(x, cutoff):
        """A gentle low-pass: a moving average over the cutoff's period, twice."""
        k = max(1, int(RATE / max(cutoff, 1.0)))
        kernel = np.ones(k) / k
        return np.convolve(np.convolve(x, kernel, "same"), kernel, "same")

    def highpass(x, cutoff):
        return x - lowpass(x, cutoff)

    # ---- instruments: each returns a mono note of `length` seconds (plus its ring) -------------
    def pluck(f, length, vel=1.0, bright=1.0):
        n = int((length + 0.6) * RATE)
        t = np.arange(n) / RATE
        out = np.zeros(n)
        for k in range(1, 14):
            if f * k > RATE * 0.45:
                break
            out += (1.0 / k ** 1.1) * np.exp(-t * (2.5 + k * 1.8 / bright)) * np.sin(2 * np.pi * f * k * t + k * 0.7)
        return out * vel * env(n, 0.002, 10, 1, 0.08, hold=length + 0.5)

    def marimba(f, length, vel=1.0):
        n = int((length + 0.5) * RATE)
        t = np.arange(n) / RATE
        out = (np.sin(2 * np.pi * f * t) * np.exp(-t * 5)
               + 0.35 * np.sin(2 * np.pi * f * 3.93 * t) * np.exp(-t * 18)
               + 0.12 * np.sin(2 * np.pi * f * 9.2 * t) * np.exp(-t * 40))
        return out * vel * env(n, 0.001, 10, 1, 0.05)

    def bell(f, length, vel=1.0):
        n = int((length + 1.2) * RATE)
        t = np.arange(n) / RATE
        partials = [(1.0, 1.0, 2.2), (2.0, 0.45, 3.0), (2.76, 0.3, 4.5), (5.4, 0.15, 7), (8.93, 0.06, 11)]
        out = sum(a * np.exp(-t * d) * np.sin(2 * np.pi * f * r * t) for r, a, d in partials)
        return out * vel * env(n, 0.001, 10, 1, 0.2)

    def lead(f, length, vel=1.0, shape="soft", vibrato=0.006):
        """A singing lead: a few harmonics, a vibrato that comes in after the attack."""
        n = int((length + 0.25) * RATE)
        t = np.arange(n) / RATE
        depth = vibrato * np.clip((t - 0.15) / 0.25, 0, 1)
        ph = phase_of(f * (1 + depth * np.sin(2 * np.pi * 5.2 * t)))
        if shape == "square":
            amps = [1, 0, 0.33, 0, 0.2, 0, 0.14, 0, 0.1]
        elif shape == "flute":
            amps = [1, 0.18, 0.06, 0.02]
        else:
            amps = [1, 0.35, 0.18, 0.08, 0.04]
        out = harmonics(ph, amps, f)
        if shape == "flute":
            out += 0.04 * lowpass(noise(n), 3000) * np.exp(-t * 8)
        return out * vel * env(n, 0.02, 0.3, 0.7, 0.12, hold=length)

    def pad(freqs, length, vel=1.0):
        """Soft detuned chord; stereo (two slightly different detunes)."""
        n = int((length + 0.8) * RATE)
        t = np.arange(n) / RATE
        left, right = np.zeros(n), np.zeros(n)
        amps = [1, 0.4, 0.2, 0.1, 0.05]
        for f in freqs:
            for det, side in ((-0.004, 0), (0.0, 2), (0.004, 1)):
                ph = 2 * np.pi * f * (1 + det) * t + f
                tone = harmonics(ph, amps, f)
                if side in (0, 2):
                    left += tone
                if side in (1, 2):
                    right += tone
        e = env(n, 0.35, 1.5, 0.8, 0.7, hold=length)
        scale = vel / (len(freqs) * 2)
        return left * e * scale, right * e * scale

    def bass(f, length, vel=1.0):
        n = int((length + 0.1) * RATE)
        t = np.arange(n) / RATE
        out = np.sin(2 * np.pi * f * t) + 0.35 * np.sin(4 * np.pi * f * t) + 0.12 * np.sin(6 * np.pi * f * t)
        out = np.tanh(1.4 * out) / np.tanh(1.4)
        return out * vel * env(n, 0.005, 0.35, 0.55, 0.06, hold=length)

    # ---- drums ---------------------------------------------------------------------------------
    def kick(vel=1.0):
        t = times(0.35)
        f = 45 + 95 * np.exp(-t * 30)
        return vel * np.sin(phase_of(f)) * np.exp(-t * 9) * np.minimum(1, t / 0.001)

    def snare(vel=1.0):
        t = times(0.22)
        body = np.sin(2 * np.pi * 190 * t) * np.exp(-t * 30)
        rattle = highpass(noise(len(t)), 1200) * np.exp(-t * 18)
        return vel * (0.5 * body + 0.9 * rattle)

    def hat(vel=1.0, open_=False):
        t = times(0.25 if open_ else 0.06)
        x = highpass(noise(len(t)), 7000)
        return vel * 0.8 * x * np.exp(-t * (12 if open_ else 70))

    def shaker(vel=1.0):
        t = times(0.09)
        x = highpass(noise(len(t)), 5000)
        return vel * 0.6 * x * np.sin(np.pi * np.minimum(1, t / 0.09)) ** 2

    def clap(vel=1.0):
        t = times(0.2)
        x = highpass(noise(len(t)), 1500)
        burst = sum(np.exp(-np.maximum(0, t - d) * 120) * (t >= d) for d in (0, 0.008, 0.016))
        return vel * 0.7 * x * (burst * 0.6 + np.exp(-t * 20) * (t >= 0.02))

    def rim(vel=1.0):
        t = times(0.05)
        return vel * 0.6 * (np.sin(2 * np.pi * 1700 * t) + 0.5 * np.sin(2 * np.pi * 820 * t)) * np.exp(-t * 90)

    def reverb_ir(seconds, seed, predelay=0.012):
        n = int(seconds * RATE)
        t = np.arange(n) / RATE
        ir = lowpass(noise(n, seed), 6000) * np.exp(-t * 6.9 / seconds)
        ir[: int(predelay * RATE)] = 0
        return ir / np.sqrt(np.sum(ir ** 2))

    s.__dict__.update(dict(
        midi=midi, times=times, env=env, phase_of=phase_of, harmonics=harmonics, noise=noise,
        lowpass=lowpass, highpass=highpass, pluck=pluck, marimba=marimba, bell=bell, lead=lead,
        pad=pad, bass=bass, kick=kick, snare=snare, hat=hat, shaker=shaker, clap=clap, rim=rim,
        reverb_ir=reverb_ir))
    return s


# ==== music ====================================================================================

# Chord qualities as semitones above the root.
QUALITIES = {"maj": (0, 4, 7), "min": (0, 3, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10), "7": (0, 4, 7, 10),
             "sus2": (0, 2, 7), "sus4": (0, 5, 7)}
MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)
DORIAN = (0, 2, 3, 5, 7, 9, 10)

# Every loop is in the family of C major: C, F and G major and their relative modes. A loop is
# a song form of eight-bar sections ("AABA": a theme, the theme again varied, a contrast over
# other chords, the theme once more). Chords are (semitones above the tonic, quality), one per
# bar, eight for A and eight for B. Drum patterns have 16 steps a bar: x strong, o soft, . rest.
TRACKS = {
    "loop_normal": dict(
        tonic=60, scale=MAJOR, bpm=100, form="AABA", seed=11, swing=0.0,
        chords_b=[(5, "maj"), (7, "maj"), (4, "min"), (9, "min"), (5, "maj"), (7, "maj"), (2, "min7"), (7, "7")],
        chords=[(0, "maj"), (9, "min"), (5, "maj"), (7, "maj"), (0, "maj"), (9, "min"), (2, "min7"), (7, "7")],
        lead="marimba", lead_octave=12, lead_gain=0.42, arp="pluck", arp_gain=0.16, pad_gain=0.16, bass_gain=0.42,
        rhythms=["x.x.x.xxx...x.x.", "x...x.x.x.x.x...", "x.xxx...x.x.x...", "x...x...x.xxx..."],
        drums={"kick": "x.......x.......", "snare": "....x.......x...", "hat": "..o...o...o...o.",
               "shaker": "oxoxoxoxoxoxoxox"},
        bass_pattern="x...x.x.x...x.x.", reverb=1.6, wet=0.22),
    "loop_light": dict(
        tonic=65, scale=MAJOR, bpm=88, form="ABA", seed=23, swing=0.0,
        chords_b=[(5, "maj7"), (7, "maj"), (4, "min"), (9, "min"), (2, "min7"), (5, "maj"), (7, "sus4"), (7, "maj")],
        chords=[(0, "maj7"), (4, "min"), (5, "maj"), (0, "maj"), (9, "min7"), (5, "maj7"), (2, "min7"), (7, "sus4")],
        lead="bell", lead_octave=12, lead_gain=0.34, arp="pluck", arp_gain=0.14, pad_gain=0.22, bass_gain=0.36,
        rhythms=["x.....x.x.......", "x...x...x...x...", "x.....x...x.x...", "x.......x......."],
        drums={"kick": "x.........x.....", "rim": "....x.......x...", "shaker": "..o...o...o...oo"},
        bass_pattern="x.......x...x...", reverb=2.2, wet=0.3),
    "loop_castle": dict(
        tonic=57, scale=MINOR, bpm=96, form="AABA", seed=37, swing=0.0,
        chords_b=[(5, "min"), (0, "min"), (8, "maj"), (7, "maj"), (5, "min"), (8, "maj"), (10, "maj"), (7, "maj")],
        chords=[(0, "min"), (8, "maj"), (3, "maj"), (10, "maj"), (0, "min"), (5, "min"), (10, "maj"), (7, "maj")],
        lead="square", lead_octave=12, lead_gain=0.26, arp="pluck", arp_gain=0.2, pad_gain=0.2, bass_gain=0.44,
        rhythms=["x.x.x...x.x.x...", "x...x.x.x.......", "x.xxx.x.x...x...", "x.......x.x.x.x."],
        drums={"kick": "x.....x.x.......", "snare": "....x.......x..o", "hat": "o.o.o.o.o.o.o.o."},
        bass_pattern="x.x.x.x.x.x.x.x.", reverb=2.0, wet=0.26),
    "loop_grass": dict(
        tonic=67, scale=MAJOR, bpm=116, form="AABA", seed=41, swing=0.16,
        chords_b=[(5, "maj"), (7, "maj"), (4, "min"), (9, "min"), (5, "maj"), (7, "maj"), (2, "min"), (7, "7")],
        chords=[(0, "maj"), (5, "maj"), (0, "maj"), (7, "maj"), (9, "min"), (5, "maj"), (2, "min"), (7, "7")],
        lead="flute", lead_octave=12, lead_gain=0.36, arp="pluck", arp_gain=0.2, pad_gain=0.12, bass_gain=0.44,
        rhythms=["x.x.x.x.x..xx...", "x..x..x.x.x.x...", "x.x.xx..x.x.x.x.", "x...x.x.x.......",
                 "xx.xx.x.x.x.x..."],
        drums={"kick": "x.....x.x.....x.", "clap": "....x.......x...", "hat": "..x...x...x...x.",
               "shaker": "oooooooooooooooo"},
        bass_pattern="x..x..x.x..x..x.", reverb=1.3, wet=0.18),
    "loop_tundra": dict(
        tonic=64, scale=MINOR, bpm=80, form="ABA", seed=53, swing=0.0,
        chords_b=[(8, "maj7"), (10, "maj"), (7, "min"), (0, "min"), (5, "min7"), (8, "maj"), (10, "sus4"), (7, "maj")],
        chords=[(0, "min7"), (8, "maj7"), (10, "maj"), (0, "min"), (5, "min7"), (8, "maj7"), (10, "sus4"), (7, "maj")],
        lead="bell", lead_octave=12, lead_gain=0.32, arp="marimba", arp_gain=0.12, pad_gain=0.26, bass_gain=0.38,
        rhythms=["x.......x...x...", "x.....x.x.......", "x...x...x.......", "x.......x.x.x..."],
        drums={"kick": "x.........x.....", "rim": "........x.......", "hat": "..o...o...o...o."},
        bass_pattern="x.......x.......", reverb=2.8, wet=0.34),
    "loop_redrock": dict(
        tonic=62, scale=DORIAN, bpm=104, form="AABA", seed=67, swing=0.1,
        chords_b=[(10, "maj"), (5, "maj"), (7, "min"), (0, "min"), (10, "maj"), (5, "maj"), (2, "min"), (7, "min")],
        chords=[(0, "min7"), (5, "maj"), (0, "min7"), (5, "maj"), (10, "maj"), (5, "maj"), (0, "min"), (10, "maj")],
        lead="pluck", lead_octave=12, lead_gain=0.44, arp="pluck", arp_gain=0.14, pad_gain=0.16, bass_gain=0.46,
        rhythms=["x.xx.x..x.x.x...", "x..x..x.x..x.x..", "x.x.x..xx.......", "x..x..x.x.x.x.x."],
        drums={"kick": "x.....x...x.....", "rim": "....x..x....x...", "shaker": "x.o.x.o.x.o.x.oo",
               "hat": "..o...o...o...o."},
        bass_pattern="x..x..x.x..x..x.", reverb=1.8, wet=0.24),
}


def chord_tones(tonic, chord):
    root, quality = chord
    return [tonic + root + q for q in QUALITIES[quality]]


def scale_notes(tonic, scale, low, high):
    notes = []
    for octave in range(-3, 4):
        for step in scale:
            m = tonic + 12 * octave + step
            if low <= m <= high:
                notes.append(m)
    return sorted(notes)


def form_of(track):
    """The loop's sections in order, each "A" or "B" with the number of its repeat."""
    seen = {}
    out = []
    for kind in track["form"]:
        out.append((kind, seen.get(kind, 0)))
        seen[kind] = seen.get(kind, 0) + 1
    return out


def chord_at(track, bar):
    kind, _ = form_of(track)[bar // 8]
    chords = track["chords"] if kind == "A" else track["chords_b"]
    return chords[bar % 8]


def compose_section(track, chords, rnd, start_pitch):
    """Eight bars of melody over `chords`: two phrases of four bars, the second answering the
    first; strong beats on chord tones, steps in between, each phrase ending long on a chord
    tone (the third for the question, the root for the answer).

    Returns the notes as (start step, length in steps, midi note, velocity), 16 steps a bar."""
    tonic = track["tonic"] + track["lead_octave"]
    scale = scale_notes(track["tonic"], track["scale"], tonic - 5, tonic + 14)
    rhythms = track["rhythms"]

    def nearest(pool, target):
        return min(pool, key=lambda m: (abs(m - target), m))

    notes = []
    pitch = nearest(scale, start_pitch)
    pattern_ids = [rnd.randrange(len(rhythms)) for _ in range(2)]
    for bar in range(8):
        chord = chord_tones(tonic - 12, chords[bar])
        classes = [(c - chord[0]) % 12 for c in chord]
        pool = [m for m in scale if (m - chord[0]) % 12 in classes]
        closing = bar % 4 == 3
        pattern = "x.......x......." if closing else rhythms[pattern_ids[bar % 2]]
        onsets = [i for i, c in enumerate(pattern) if c == "x"]
        for j, step in enumerate(onsets):
            end = onsets[j + 1] if j + 1 < len(onsets) else 16
            strong = step % 8 == 0
            if closing and j == len(onsets) - 1:
                # (A chord borrowed from outside the scale, like the major dominant of a minor
                # key, ends on its root.)
                target = chord[0] if bar == 7 or chord[1] % 12 not in [m % 12 for m in scale] else chord[1]
                pitch = nearest([m for m in scale if (m - target) % 12 == 0], pitch)
            elif strong or step % 4 == 0:
                direction = rnd.choice([-1, 1, 1]) if pitch < tonic + 7 else rnd.choice([-1, -1, 1])
                candidates = [m for m in pool if 0 < (m - pitch) * direction <= 7] or pool
                pitch = nearest(candidates, pitch + direction * 2)
            else:
                i = scale.index(nearest(scale, pitch))
                i = max(0, min(len(scale) - 1, i + rnd.choice([-1, 1, 1, -1, 2, -2])))
                pitch = scale[i]
            vel = 1.0 if strong else (0.8 if step % 4 == 0 else 0.65)
            notes.append((bar * 16 + step, end - step, pitch, vel))
    return notes


def vary(track, notes, rnd, amount):
    """The same melody with some notes moved a scale step; phrase endings stay."""
    tonic = track["tonic"] + track["lead_octave"]
    scale = scale_notes(track["tonic"], track["scale"], tonic - 5, tonic + 14)
    out = []
    for (step, length, note, vel) in notes:
        if rnd.random() < amount and (step // 16) % 4 != 3:
            i = scale.index(min(scale, key=lambda m: abs(m - note)))
            note = scale[max(0, min(len(scale) - 1, i + rnd.choice([-1, 1])))]
        out.append((step, length, note, vel))
    return out


def compose_melody(track):
    """The melody of the whole loop, section by section: an A section is composed once and
    comes back varied (its third time it rests for two bars and lets the arpeggio carry on);
    the B section is a contrasting tune over its own chords. Every section ends on its last
    chord's root, which leads back into the next section and, at the end, round to the start."""
    rnd = random.Random(track["seed"])
    tonic = track["tonic"] + track["lead_octave"]
    themes = {"A": compose_section(track, track["chords"], rnd, tonic + 4),
              "B": compose_section(track, track["chords_b"], rnd, tonic + 9)}
    melody = []
    for index, (kind, repeat) in enumerate(form_of(track)):
        notes = themes[kind] if repeat == 0 else vary(track, themes[kind], rnd, 0.2)
        for (step, length, note, vel) in notes:
            if kind == "A" and repeat == 2 and (step // 16) in (4, 5):
                continue
            melody.append((step + index * 8 * 16, length, note, vel))
    return melody


def render_music(name, s):
    np = s.np
    track = TRACKS[name]
    step_seconds = 60.0 / track["bpm"] / 4
    bars = 8 * len(track["form"])
    total = int(round(bars * 16 * step_seconds * RATE))
    left, right = np.zeros(total), np.zeros(total)
    send_l, send_r = np.zeros(total), np.zeros(total)

    def at(step):
        """Sample position of a 16th step, with swing on the off-beat 8ths."""
        swing = track["swing"] * step_seconds if step % 4 == 2 else 0.0
        return int(round((step * step_seconds + swing) * RATE))

    def add(sound, step, gain, pan=0.0, wet=0.0, right_sound=None):
        """Adds a sound on the circle: what runs past the end comes in at the start."""
        start = at(step) % total
        for buf, send, snd, side in ((left, send_l, sound, -1), (right, send_r,
                                      sound if right_sound is None else right_sound, 1)):
            g = gain * math.sqrt(0.5 * (1 + side * pan))
            idx = (start + np.arange(len(snd))) % total
            np.add.at(buf, idx, snd * g)
            if wet:
                np.add.at(send, idx, snd * g * wet)

    tonic = track["tonic"]

    # Pad: one sustained chord a bar, voiced around the tonic.
    for bar in range(bars):
        tones = chord_tones(tonic - 12, chord_at(track, bar))
        tones = [t if t >= tonic - 10 else t + 12 for t in tones]
        l, r = s.pad([s.midi(t) for t in tones], 16 * step_seconds, track["pad_gain"])
        add(l, bar * 16, 1.0, -0.2, 0.6, right_sound=r)

    # Bass: the chord's root, with the fifth on the later hits of the bar.
    for bar in range(bars):
        root = tonic - 24 + chord_at(track, bar)[0]
        if root < tonic - 28:
            root += 12
        hits = [i for i, c in enumerate(track["bass_pattern"]) if c == "x"]
        for j, step in enumerate(hits):
            end = hits[j + 1] if j + 1 < len(hits) else 16
            note = root + (7 if j % 4 == 3 else 0) + (12 if j % 4 == 2 and track["bpm"] > 100 else 0)
            add(s.bass(s.midi(note), (end - step) * step_seconds * 0.9), bar * 16 + step, track["bass_gain"], 0.0, 0.05)

    # Arpeggio: the chord broken in 8ths, up and down, softly, panned to one side.
    for bar in range(bars):
        tones = chord_tones(tonic, chord_at(track, bar))
        order = tones + [tones[0] + 12] + tones[::-1][1:]
        for k in range(8):
            step = bar * 16 + k * 2
            note = order[k % len(order)]
            f = s.midi(note)
            snd = s.pluck(f, step_seconds * 2, 1.0, 0.7) if track["arp"] == "pluck" else s.marimba(f, step_seconds * 2)
            add(snd, step, track["arp_gain"] * (1.0 if k % 2 == 0 else 0.75), 0.45, 0.35)

    # Melody.
    for (step, length, note, vel) in compose_melody(track):
        f = s.midi(note)
        seconds = length * step_seconds
        kind = track["lead"]
        if kind == "marimba":
            snd = s.marimba(f, seconds, vel)
        elif kind == "bell":
            snd = s.bell(f, seconds, vel)
        elif kind == "pluck":
            snd = s.pluck(f, seconds, vel, 1.4)
        else:
            snd = s.lead(f, seconds * 0.92, vel, kind)
        add(snd, step, track["lead_gain"], -0.15, 0.45)

    # Drums; the last bar of every eight fills in with an extra snare or clap.
    drum_gain = {"kick": 0.55, "snare": 0.3, "clap": 0.3, "hat": 0.16, "shaker": 0.1, "rim": 0.22}
    drum_pan = {"kick": 0.0, "snare": 0.05, "clap": 0.0, "hat": 0.3, "shaker": -0.35, "rim": 0.2}
    drum_fn = {"kick": s.kick, "snare": s.snare, "clap": s.clap, "hat": s.hat, "shaker": s.shaker, "rim": s.rim}
    for bar in range(bars):
        in_b = form_of(track)[bar // 8][0] == "B"
        for part, pattern in track["drums"].items():
            if in_b and part == "kick":
                pattern = "x.......x......."
            if bar % 8 == 7 and part in ("snare", "clap", "rim"):
                pattern = pattern[:12] + "x.xx"
            for step, c in enumerate(pattern):
                if c == ".":
                    continue
                vel = 1.0 if c == "x" else 0.55
                add(drum_fn[part](vel), bar * 16 + step, drum_gain[part], drum_pan[part], 0.12 if part != "kick" else 0.0)

    # Reverb on the circle (circular convolution), so the tail of the last bar rings into the first.
    ir_l, ir_r = s.reverb_ir(track["reverb"], 1), s.reverb_ir(track["reverb"], 2)
    for dry, send, ir in ((left, send_l, ir_l), (right, send_r, ir_r)):
        pad_ir = np.zeros(total)
        pad_ir[: len(ir)] = ir
        wet = np.fft.irfft(np.fft.rfft(send) * np.fft.rfft(pad_ir), total)
        dry += wet * track["wet"] * 2.5
    stereo = np.stack([left, right], axis=1)
    # A soft ceiling on the sum, then the level (set in finish()).
    stereo = np.tanh(stereo * 0.6)
    return stereo


# ==== effects ==================================================================================

def render_effects(s):
    np = s.np
    midi, times, env, noise = s.midi, s.times, s.env, s.noise
    lowpass, highpass, phase_of = s.lowpass, s.highpass, s.phase_of

    def chime(f, seconds, decay=6.0, shimmer=True):
        t = times(seconds)
        out = np.sin(2 * np.pi * f * t) + 0.5 * np.sin(2 * np.pi * 2 * f * t) * np.exp(-t * 4)
        if shimmer:
            out += 0.25 * np.sin(2 * np.pi * 3.01 * f * t) * np.exp(-t * 9)
        return out * np.exp(-t * decay) * np.minimum(1, t / 0.002)

    def place(parts, seconds):
        """Sums (start seconds, sound, gain) into one clip of `seconds`."""
        out = np.zeros(int(seconds * RATE))
        for start, snd, gain in parts:
            i = int(start * RATE)
            n = min(len(snd), len(out) - i)
            if n > 0:
                out[i:i + n] += snd[:n] * gain
        return out

    def sweep(f0, f1, seconds, shape="sine", curve=1.0):
        t = times(seconds)
        f = f0 + (f1 - f0) * (t / seconds) ** curve
        ph = phase_of(f)
        if shape == "square":
            return np.tanh(3 * np.sin(ph))
        if shape == "tri":
            return 2 / np.pi * np.arcsin(np.sin(ph))
        return np.sin(ph)

    def fade(x, attack=0.003, release=0.03):
        return x * env(len(x), attack, 100, 1, release)

    def sparkle(seconds, seed, count, low=2500, high=6000):
        rnd = random.Random(seed)
        parts = []
        for _ in range(count):
            parts.append((rnd.uniform(0, seconds * 0.7), chime(rnd.uniform(low, high), 0.25, 14, False), rnd.uniform(0.1, 0.25)))
        return place(parts, seconds)

    fx = {}

    # The train's roll: four steam chuffs a cycle, the wheels' double clack on the rails and a
    # low rumble, rendered on a circle so the loop never clicks.
    cycle = 2.4
    n = int(cycle * RATE)
    loop = np.zeros(n)
    t = np.arange(n) / RATE
    rumble = lowpass(noise(n, 7), 180) * 2.5 * (0.8 + 0.2 * np.sin(2 * np.pi * t / cycle * 4))
    loop += rumble
    chuff_len = int(0.32 * RATE)
    for k, accent in enumerate([1.0, 0.6, 0.8, 0.55]):
        tt = np.arange(chuff_len) / RATE
        chuff = lowpass(highpass(noise(chuff_len, 20 + k), 300), 2500) * np.exp(-tt * 11) * np.minimum(1, tt / 0.01)
        idx = (int(k * cycle / 4 * RATE) + np.arange(chuff_len)) % n
        np.add.at(loop, idx, chuff * accent * 1.8)
    for start in (0.55, 0.67, 1.75, 1.87):
        clack_t = np.arange(int(0.08 * RATE)) / RATE
        clack = (np.sin(2 * np.pi * 900 * clack_t) * 0.5 + highpass(noise(len(clack_t), 5), 2000)) * np.exp(-clack_t * 60)
        idx = (int(start * RATE) + np.arange(len(clack))) % n
        np.add.at(loop, idx, clack * 0.35)
    fx["1 Train"] = loop

    # Braking: a squeal sliding down over a hiss of steam.
    squeal = sweep(2100, 1500, 1.3, curve=0.7) * env(int(1.3 * RATE), 0.04, 0.6, 0.5, 0.4)
    squeal += 0.4 * sweep(3150, 2250, 1.3, curve=0.7) * env(int(1.3 * RATE), 0.04, 0.4, 0.3, 0.4)
    # (The hiss is softened above 6 kHz and kept under the squeal, or it reads as static.)
    hiss = lowpass(highpass(noise(int(1.3 * RATE), 8), 2500), 6000) * env(int(1.3 * RATE), 0.15, 0.35, 0.15, 0.6)
    fx["2 TrainStop"] = fade(0.5 * squeal + 0.35 * hiss)

    # Station finished: a bright fanfare up the major chord, a held chord and sparkles.
    notes = [72, 76, 79, 84]
    parts = [(i * 0.09, chime(midi(m), 0.5, 5), 0.6) for i, m in enumerate(notes)]
    parts += [(0.36, chime(midi(m), 1.2, 2.5), 0.35) for m in (72, 76, 79, 84, 88)]
    parts += [(0.3, sparkle(1.2, 3, 10), 1.0)]
    fx["3 StageClear"] = fade(place(parts, 1.6), release=0.2)

    # Tap: a short wooden pop.
    t = times(0.09)
    fx["4 TapAction"] = fade(np.sin(phase_of(900 - 500 * t / 0.09)) * np.exp(-t * 45) + 0.3 * highpass(noise(len(t), 9), 3000) * np.exp(-t * 120))

    # Coins: two bright notes a fourth apart; the bank plays them at steps of the major pentatonic.
    def coin(base):
        return fade(place([(0, chime(midi(base), 0.12, 20), 0.6), (0.06, chime(midi(base + 5), 0.4, 8), 0.8)], 0.42), release=0.08)
    fx["5 CoinSFX"] = coin(83)
    for i, step in enumerate([0, 2, 4, 7]):
        fx["coin%d" % (i + 1)] = coin(83 + step)

    # Crystal: a glassy cluster rising, with a shimmer.
    parts = [(i * 0.045, chime(midi(m), 0.6, 6), 0.5) for i, m in enumerate([88, 91, 95, 100])]
    parts += [(0.05, sparkle(0.6, 4, 8, 4000, 8000), 1.0)]
    fx["6 CrystalSFX"] = fade(place(parts, 0.75), release=0.15)

    # Super builder: a heroic brassy call up the chord.
    def brass(f, seconds):
        t = times(seconds)
        ph = phase_of(f * (1 + 0.004 * np.sin(2 * np.pi * 5.5 * t)))
        tone = sum((1.0 / k) * np.sin(k * ph) for k in range(1, 9))
        return tone * env(len(t), 0.02, 0.2, 0.7, 0.08)
    fx["7 SuperBuilder"] = fade(place([(0, brass(midi(67), 0.14), 0.4), (0.14, brass(midi(72), 0.14), 0.4),
                                       (0.28, brass(midi(76), 0.14), 0.4), (0.42, brass(midi(79), 0.45), 0.45),
                                       (0.42, brass(midi(84), 0.45), 0.25)], 0.95), release=0.1)

    # UFO: a warbling sweep with a sci-fi wobble.
    t = times(1.2)
    f = 600 + 500 * np.sin(2 * np.pi * 0.9 * t) + 60 * np.sin(2 * np.pi * 11 * t)
    fx["8 UFO"] = fade(np.sin(phase_of(f)) * 0.7 + 0.3 * np.sin(phase_of(f * 1.5)), 0.05, 0.3)

    # Speed boost: a zip upwards over a whoosh.
    zip_ = sweep(300, 1800, 0.5, "tri", 1.6) * env(int(0.5 * RATE), 0.01, 100, 1, 0.12)
    whoosh = lowpass(highpass(noise(int(0.7 * RATE), 10), 800), 5000) * env(int(0.7 * RATE), 0.25, 0.2, 0.2, 0.3)
    fx["9 SpeedBoost"] = fade(place([(0, zip_, 0.6), (0, whoosh, 0.8), (0.45, chime(midi(96), 0.3, 12), 0.35)], 0.75))

    # Income boost: a cash-bell "ka-ching" and a run of coins.
    parts = [(0, highpass(noise(int(0.05 * RATE), 11), 2000) * np.exp(-times(0.05) * 70), 0.6)]
    parts += [(0.05, chime(midi(m), 0.7, 4), 0.45) for m in (91, 96)]
    parts += [(0.15 + i * 0.06, chime(midi(m), 0.2, 16), 0.3) for i, m in enumerate([84, 86, 88, 91, 93])]
    fx["10 IncomeBoost"] = fade(place(parts, 0.9), release=0.15)

    # Megaphone: a buzzy two-note "hey-ho" through a small horn.
    def horn(f, seconds):
        t = times(seconds)
        tone = np.tanh(4 * np.sin(phase_of(f * (1 + 0.01 * np.sin(2 * np.pi * 7 * t)))))
        return highpass(lowpass(tone, 3500), 500) * env(len(t), 0.015, 0.2, 0.8, 0.05)
    fx["11 Supporter-Megaphone1"] = fade(place([(0, horn(midi(62), 0.16), 0.8), (0.2, horn(midi(67), 0.24), 0.8)], 0.5))

    # Robot dog: servo chirps.
    def servo(f0, f1, seconds):
        return sweep(f0, f1, seconds, "square") * env(int(seconds * RATE), 0.004, 100, 1, 0.02)
    fx["12 Supporter-RobotDog1"] = fade(place([(0, servo(700, 1100, 0.07), 0.35), (0.1, servo(900, 1300, 0.08), 0.35)], 0.22))
    fx["12 Supporter-RobotDog4"] = fade(place([(0, servo(1200, 800, 0.06), 0.35), (0.08, servo(1000, 1500, 0.1), 0.35)], 0.22))

    # Drone: a propeller hum passing by.
    def drone(f, seconds, rise):
        t = times(seconds)
        fr = f * (1 + rise * (t / seconds - 0.5))
        tone = np.sin(phase_of(fr)) + 0.5 * np.sin(phase_of(2 * fr)) + 0.25 * np.sin(phase_of(3 * fr))
        am = 0.7 + 0.3 * np.sin(2 * np.pi * 38 * t)
        return tone * am * np.sin(np.pi * t / seconds) ** 1.5
    fx["13 Supporter-Drone1"] = fade(drone(240, 0.65, 0.12) * 0.5)
    fx["13 Supporter-Drone4"] = fade(drone(300, 0.55, -0.1) * 0.5)

    # Buttons: a crisp click; the "now affordable" ding is two soft notes up.
    t = times(0.05)
    fx["14 UI_Button"] = fade(np.sin(phase_of(1600 - 700 * t / 0.05)) * np.exp(-t * 80), 0.001, 0.01)
    fx["15 UI_Button_Active"] = fade(place([(0, chime(midi(86), 0.12, 18), 0.5), (0.07, chime(midi(91), 0.3, 10), 0.6)], 0.38))

    # Unlock: a magic shimmer up an arpeggio and a bright chord.
    parts = [(i * 0.07, chime(midi(m), 0.6, 6), 0.45) for i, m in enumerate([76, 80, 83, 88, 92])]
    parts += [(0.38, chime(midi(m), 0.8, 3.5), 0.3) for m in (88, 92, 95)]
    parts += [(0.1, sparkle(0.9, 6, 12, 3000, 7000), 1.0)]
    fx["16 Unlock"] = fade(place(parts, 1.15), release=0.2)

    # Quest: a two-note call to attention.
    fx["17 QuestAppear"] = fade(place([(0, brass(midi(74), 0.12), 0.35), (0.15, brass(midi(79), 0.3), 0.4),
                                       (0.15, chime(midi(91), 0.5, 6), 0.25)], 0.65))

    # Reward offer: a bubbly pop up.
    bubble = sweep(400, 1400, 0.16, curve=0.5) * env(int(0.16 * RATE), 0.005, 100, 1, 0.05)
    fx["18 RVButtonAppear"] = fade(place([(0, bubble, 0.6), (0.12, chime(midi(88), 0.25, 12), 0.4)], 0.38))
    return fx


# ==== levels and files =========================================================================

def finish_effect(np, x):
    """Brings the sounding part to EFFECT_LOUDNESS_DB, unless that would peak above
    EFFECT_PEAK_DB: buzzy sounds come down, bell-like ones (much higher peaks than body) stop
    at the peak ceiling a little quieter."""
    x = np.asarray(x, dtype=float)
    x = x / np.max(np.abs(x))
    gain_db = min(EFFECT_LOUDNESS_DB - active_rms_db(np, x), EFFECT_PEAK_DB)
    return x * 10 ** (gain_db / 20)


def active_rms_db(np, x):
    mono = x if x.ndim == 1 else x.mean(axis=1)
    win = int(0.01 * RATE)
    n = len(mono) // win
    e = (mono[: n * win].reshape(n, win) ** 2).mean(axis=1)
    peak2 = np.max(np.abs(mono)) ** 2
    loud = e[e >= peak2 * 10 ** (-3.0)]
    return 10 * math.log10(max(loud.mean(), 1e-18))


def finish_music(np, x, target_rms_db):
    rms = 10 * math.log10(max((x ** 2).mean(), 1e-18))
    gain = 10 ** ((target_rms_db - rms) / 20)
    peak = np.max(np.abs(x)) * gain
    limit = 10 ** (MUSIC_PEAK_LIMIT_DB / 20) * 0.97
    if peak > limit:
        gain *= limit / peak
    return x * gain


def to_pcm16(np, x):
    return np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")


def write_wav(path, pcm, channels):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def write_ogg(path, pcm, channels):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "music.wav")
        write_wav(wav, pcm, channels)
        # A fixed stream serial keeps the file the same from one run to the next.
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "--serial", "1", "--discard-comments", "-o", path, wav],
                       check=True)


def render_all():
    """Every clip as (name, pcm int16 array, channels, kind)."""
    s = synth()
    np = s.np
    clips = []
    effects = render_effects(s)
    effect_active = []
    for name in EFFECT_NAMES:
        x = finish_effect(np, effects[name])
        effect_active.append(active_rms_db(np, x))
        clips.append((name, to_pcm16(np, x), 1, "effect"))
    target = sorted(effect_active)[len(effect_active) // 2] - MUSIC_BELOW_EFFECTS_DB
    for name in MUSIC_NAMES:
        x = finish_music(np, render_music(name, s), target)
        clips.append((name, to_pcm16(np, x).reshape(-1), 2, "music"))
    return clips


def describe(name, pcm_list, channels, kind, filename):
    frames = len(pcm_list) // channels
    entry = {"name": name, "file": filename, "kind": kind, "channels": channels, "rate": RATE,
             "samples": frames, "seconds": round(frames / RATE, 4), "looping": kind == "music" or name in LOOPING_EFFECTS}
    entry.update(levels_of_pcm(pcm_list, channels))
    if entry["looping"]:
        entry["seamJump"], entry["typicalStep"] = seam_of(pcm_list, channels)
    entry["pcmSha256"] = hashlib.sha256(struct.pack("<%dh" % len(pcm_list), *pcm_list)).hexdigest()
    return entry


def seam_of(samples, channels):
    """How far the wave jumps from the loop's last sample to its first, next to the typical
    sample-to-sample step (95th percentile) of the clip; a seamless loop jumps no further."""
    frames = len(samples) // channels
    jumps = []
    for c in range(channels):
        jumps.append(abs(samples[c] - samples[(frames - 1) * channels + c]))
    steps = sorted(abs(samples[i + channels] - samples[i]) for i in range(0, len(samples) - channels, channels * 7 + 1))
    typical = steps[int(len(steps) * 0.95)] if steps else 0
    return max(jumps), typical


def write_all():
    os.makedirs(OUT, exist_ok=True)
    entries = []
    for name, pcm, channels, kind in render_all():
        if kind == "music":
            filename = name + ".ogg"
            write_ogg(os.path.join(OUT, filename), pcm, channels)
        else:
            filename = name + ".wav"
            write_wav(os.path.join(OUT, filename), pcm, channels)
        for ext in (".wav", ".ogg"):
            other = os.path.join(OUT, name + ext)
            if other != os.path.join(OUT, filename) and os.path.exists(other):
                os.remove(other)
        entries.append(describe(name, pcm.tolist(), channels, kind, filename))
        print("%-26s %s" % (name, row(entries[-1])))
    with open(os.path.join(OUT, MANIFEST), "w") as f:
        json.dump({"rate": RATE, "clips": entries}, f, indent=1)
        f.write("\n")
    total = folder_bytes()
    print("wrote %d clips to %s (%.1f MB)" % (len(entries), OUT, total / 1e6))


def row(e):
    seam = "  seam %d/%d" % (e["seamJump"], e["typicalStep"]) if "seamJump" in e else ""
    return "%6.2f s  peak %6.2f dBFS  rms %6.2f dBFS  sounding rms %6.2f dBFS%s" % (
        e["seconds"], e["peakDb"], e["rmsDb"], e["activeRmsDb"], seam)


def folder_bytes():
    return sum(os.path.getsize(os.path.join(OUT, f)) for f in os.listdir(OUT))


# ==== checking =================================================================================

def check(render):
    problems = []
    try:
        with open(os.path.join(OUT, MANIFEST)) as f:
            manifest = json.load(f)
    except (OSError, ValueError) as e:
        print("cannot read %s: %s" % (MANIFEST, e))
        return 1
    entries = {e["name"]: e for e in manifest["clips"]}
    for name in EFFECT_NAMES + MUSIC_NAMES:
        if name not in entries:
            problems.append("%s: not in %s" % (name, MANIFEST))
    for name, e in entries.items():
        path = os.path.join(OUT, e["file"])
        if not os.path.exists(path):
            problems.append("%s: %s is missing" % (name, e["file"]))
            continue
        if e["file"].endswith(".wav"):
            channels, rate, frames, samples = read_wav(path)
            if (channels, rate, frames) != (e["channels"], e["rate"], e["samples"]):
                problems.append("%s: the file's format or length differs from %s" % (name, MANIFEST))
            digest = hashlib.sha256(struct.pack("<%dh" % len(samples), *samples)).hexdigest()
            if digest != e["pcmSha256"]:
                problems.append("%s: the samples differ from %s" % (name, MANIFEST))
        else:
            channels, rate, frames = ogg_info(path)
            if (channels, rate, frames) != (e["channels"], e["rate"], e["samples"]):
                problems.append("%s: the Vorbis stream's format or length (%d ch, %d Hz, %d samples) differs" % (
                    name, channels, rate, frames))
        if e["peakDb"] > -1.0:
            problems.append("%s: peaks at %.2f dBFS, above -1 dBFS" % (name, e["peakDb"]))
        if e["kind"] == "music" and not MUSIC_MIN_SECONDS <= e["seconds"] <= MUSIC_MAX_SECONDS:
            problems.append("%s: lasts %.1f s, not %g-%g s" % (name, e["seconds"], MUSIC_MIN_SECONDS, MUSIC_MAX_SECONDS))
        if e["kind"] == "effect" and e["name"] not in LOOPING_EFFECTS and e["seconds"] > 2.0:
            problems.append("%s: an effect of %.1f s is not short" % (name, e["seconds"]))
        if e.get("looping") and e["seamJump"] > e["typicalStep"]:
            problems.append("%s: the loop jumps %d at its seam (typical step %d)" % (name, e["seamJump"], e["typicalStep"]))
    effects = [e["activeRmsDb"] for e in entries.values() if e["kind"] == "effect"]
    music = [e["activeRmsDb"] for e in entries.values() if e["kind"] == "music"]
    if effects and music:
        gap = sorted(effects)[len(effects) // 2] - sum(music) / len(music)
        if not 4.0 <= gap <= 9.0:
            problems.append("the music sits %.1f dB under the effects, not about 6 dB" % gap)
    if folder_bytes() > MAX_FOLDER_BYTES:
        problems.append("content/Sounds holds %.1f MB, over 20 MB" % (folder_bytes() / 1e6))
    strays = [f for f in os.listdir(OUT) if f != MANIFEST and f not in {e["file"] for e in entries.values()}]
    if strays:
        problems.append("files no recipe makes: %s" % ", ".join(sorted(strays)))
    if render:
        problems += check_render(entries)
    for p in problems:
        print(p)
    return 1 if problems else 0


def check_render(entries):
    """Renders every clip again and compares it with the manifest."""
    problems = []
    for name, pcm, channels, kind in render_all():
        e = entries.get(name)
        if not e:
            continue
        digest = hashlib.sha256(pcm.astype("<i2").tobytes()).hexdigest()
        if digest != e["pcmSha256"]:
            problems.append("%s: rendering again gives other samples; run tools/gen_sounds.py" % name)
    return problems


def report():
    with open(os.path.join(OUT, MANIFEST)) as f:
        manifest = json.load(f)
    print("| clip | length | peak | RMS | sounding RMS |")
    print("|---|---|---|---|---|")
    for e in manifest["clips"]:
        print("| %s | %.2f s | %.2f dBFS | %.2f dBFS | %.2f dBFS |" % (e["name"], e["seconds"], e["peakDb"], e["rmsDb"],
                                                                  e["activeRmsDb"]))
    print("content/Sounds: %.2f MB" % (folder_bytes() / 1e6))
    return 0


if __name__ == "__main__":
    if "--check" in sys.argv[1:]:
        sys.exit(check("--render" in sys.argv[1:]))
    if "--report" in sys.argv[1:]:
        sys.exit(report())
    if not shutil.which("oggenc"):
        sys.exit("oggenc is needed to write the music (Debian: vorbis-tools)")
    write_all()
