#!/usr/bin/env python3
"""Generates the game's sound effects and music loops as WAV files into content/Sounds/.

Every sound is synthesised from a short recipe (tones, sweeps, noise bursts, envelopes), so the
files can be regenerated exactly: run `tools/gen_sounds.py` from the repository root. Mono,
16-bit, 22050 Hz. Clip names are the ones the sound library looks up.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sounds")


def env(t, length, attack=0.005, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freqs, length, shape="sine", vol=0.5, attack=0.005, release=0.08, vibrato=0.0):
    """A tone whose frequency glides through `freqs` over `length` seconds."""
    n = int(length * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        k = t / length * (len(freqs) - 1)
        j = min(int(k), len(freqs) - 2) if len(freqs) > 1 else 0
        f = freqs[0] if len(freqs) == 1 else freqs[j] + (freqs[j + 1] - freqs[j]) * (k - j)
        f *= 1.0 + vibrato * math.sin(2 * math.pi * 6 * t)
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            s = 1.0 if math.sin(phase) >= 0 else -1.0
            s *= 0.5
        elif shape == "triangle":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:
            s = math.sin(phase)
        out.append(s * vol * env(t, length, attack, release))
    return out


def noise(length, vol=0.4, seed=1, lowpass=0.2, attack=0.002, release=0.1):
    rnd = random.Random(seed)
    n, out, y = int(length * RATE), [], 0.0
    for i in range(n):
        y += lowpass * (rnd.uniform(-1, 1) - y)
        out.append(y * vol * env(i / RATE, length, attack, release) * 3)
    return out


def seq(*parts, gap=0.0):
    out = []
    for p in parts:
        out += p + [0.0] * int(gap * RATE)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


def arpeggio(names, step, shape="triangle", vol=0.35):
    return seq(*[tone([note(n)], step, shape, vol, release=step * 0.6) for n in names])


def loop(chords, bars=2, beat=0.25, shape="triangle", bass_shape="sine", seed=0):
    """A seamless music loop: an arpeggiated chord per bar over a bass note."""
    out = []
    for c in chords * bars:
        bass = tone([note(c[0][:-1] + str(int(c[0][-1]) - 1))], beat * 8, bass_shape, 0.25, release=0.05)
        arp = arpeggio([c[i % len(c)] for i in range(8)], beat, shape, 0.18)
        out += mix(bass, arp)
    return out


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def main():
    os.makedirs(OUT, exist_ok=True)
    rumble = [s * (0.6 + 0.4 * math.sin(2 * math.pi * 4 * i / RATE)) for i, s in enumerate(noise(2.0, 0.5, 3, 0.05, 0.05, 0.05))]
    sounds = {
        "1 Train": mix(rumble, tone([55], 2.0, "triangle", 0.2, 0.05, 0.05)),
        "2 TrainStop": mix(noise(0.9, 0.4, 4, 0.6, 0.01, 0.4), tone([1800, 1200], 0.9, "sine", 0.15, 0.02, 0.4)),
        "3 StageClear": arpeggio(["C5", "E5", "G5", "C6", "G5", "C6"], 0.11, "square", 0.3),
        "4 TapAction": tone([900, 500], 0.07, "sine", 0.5, 0.002, 0.04),
        "5 CoinSFX": seq(tone([1318], 0.06, "square", 0.3, release=0.03), tone([1760], 0.18, "square", 0.3)),
        "6 CrystalSFX": mix(tone([2093, 2637], 0.35, "sine", 0.35, 0.002, 0.3), tone([3136], 0.35, "sine", 0.15, 0.05, 0.3)),
        "7 SuperBuilder": arpeggio(["G4", "C5", "E5", "G5", "C6"], 0.08, "square", 0.3),
        "8 UFO": tone([400, 900, 400, 900, 400], 0.9, "sine", 0.35, 0.05, 0.2, vibrato=0.05),
        "9 SpeedBoost": tone([300, 1400], 0.45, "square", 0.25, 0.01, 0.15),
        "10 IncomeBoost": seq(tone([1046], 0.08, "square", 0.3), tone([1318], 0.08, "square", 0.3), tone([1568, 2093], 0.3, "square", 0.3)),
        "11 Supporter-Megaphone1": tone([220, 260, 220], 0.4, "square", 0.3, 0.01, 0.1, vibrato=0.08),
        "12 Supporter-RobotDog1": seq(tone([700, 500], 0.06, "square", 0.25), tone([800, 600], 0.06, "square", 0.25), gap=0.04),
        "12 Supporter-RobotDog4": seq(tone([600, 900], 0.08, "square", 0.25), tone([500], 0.05, "square", 0.2), gap=0.03),
        "13 Supporter-Drone1": tone([180, 200, 180], 0.6, "triangle", 0.3, 0.05, 0.2, vibrato=0.1),
        "13 Supporter-Drone4": tone([220, 260], 0.5, "triangle", 0.3, 0.05, 0.2, vibrato=0.12),
        "14 UI_Button": tone([1200, 900], 0.05, "sine", 0.4, 0.001, 0.03),
        "15 UI_Button_Active": seq(tone([1568], 0.05, "sine", 0.3), tone([2093], 0.12, "sine", 0.3)),
        "16 Unlock": arpeggio(["E5", "G#5", "B5", "E6"], 0.1, "triangle", 0.4),
        "17 QuestAppear": seq(tone([880], 0.1, "square", 0.25), tone([1175], 0.25, "square", 0.25), gap=0.03),
        "18 RVButtonAppear": tone([600, 1200], 0.2, "sine", 0.35, 0.01, 0.1),
    }
    for i, f in enumerate([1318, 1397, 1480, 1568]):
        sounds["coin%d" % (i + 1)] = seq(tone([f], 0.05, "square", 0.25, release=0.02), tone([f * 4 / 3], 0.15, "square", 0.25))
    music = {
        "loop_normal": [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]],
        "loop_light": [["D4", "F#4", "A4"], ["G4", "B4", "D5"]],
        "loop_castle": [["A3", "C4", "E4"], ["E3", "G#3", "B3"]],
        "loop_grass": [["G4", "B4", "D5"], ["C4", "E4", "G4"]],
        "loop_tundra": [["E4", "G4", "B4"], ["C4", "E4", "G4"]],
        "loop_redrock": [["D4", "F4", "A4"], ["A3", "C#4", "E4"]],
    }
    for name, chords in music.items():
        sounds[name] = loop(chords, bars=1 if len(chords) > 2 else 2, beat=0.125)
    for name, samples in sounds.items():
        write(name, samples)
    print("wrote %d sounds to %s" % (len(sounds), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
