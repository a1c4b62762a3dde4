#!/usr/bin/env python3
"""Writes the looks of the two builders the reward offers call in: the caped super
worker and the cartoon UFO with its tractor beam, as low-poly models in the crew's style, plus
the two see-through materials they use.

    python3 tools/gen_offer_builders.py            # write every file
    python3 tools/gen_offer_builders.py --check    # fail when a committed file differs

The super worker stands exactly 1.0 unit tall like every builder body (feet at y = 0, the ridge
of its golden hard hat at y = 1), so its template scales it as the crew's are. The UFO's saucer
is 1.1 units across, its underside at y = 0; the beam is a cone 1 unit tall with its tip at
y = 1, which the UFO template stretches down to the block below.

Files written:
    content/Models/specials/SuperWorker.json, UFO.json, UFO_Beam.json   models
    content/Models/Materials.json   the "Special_..." entries, one line each, kept where they
        stand (first written right after the renderer's "Unlit" entry); the other entries are
        left as they are
"""

import math
import pathlib
import sys

from generated_files import run

ROOT = pathlib.Path(__file__).resolve().parent.parent
MODELS = ROOT / "content" / "Models"

SKIN = "#ffd2a8"
EYES = "#2a2a3a"
WHITE = "#ffffff"
SUIT = "#2f63d6"
SUIT_DARK = "#24489e"
CAPE = "#e2403a"
CAPE_DARK = "#b02e36"
GOLD = "#ffc83a"
GOLD_DARK = "#e0a020"


def part(kind, center, size, color, sub=0, segments=None, rotation=None):
    p = {"shape": kind, "center": [round(c, 4) for c in center], "size": [round(s, 4) for s in size],
         "color": color, "subMesh": sub}
    if segments:
        p["segments"] = segments
    if rotation:
        p["rotation"] = list(rotation)
    return p


def box(center, size, color, sub=0, rotation=None):
    return part("box", center, size, color, sub, rotation=rotation)


def super_worker():
    """A builder in a blue suit with a red cape, a gold hard hat and a mask, arms forward to
    throw; the emblem on the chest is a gold brick."""
    return [
        # Red boots with gold cuffs.
        box((0.085, 0.045, 0.02), (0.135, 0.09, 0.2), CAPE),
        box((-0.085, 0.045, 0.02), (0.135, 0.09, 0.2), CAPE),
        box((0.085, 0.1, 0.0), (0.14, 0.03, 0.16), GOLD),
        box((-0.085, 0.1, 0.0), (0.14, 0.03, 0.16), GOLD),
        # Legs and torso in the suit.
        box((0.085, 0.23, 0.0), (0.12, 0.24, 0.14), SUIT),
        box((-0.085, 0.23, 0.0), (0.12, 0.24, 0.14), SUIT),
        box((0.0, 0.48, 0.0), (0.37, 0.3, 0.24), SUIT),
        # The gold belt with a buckle.
        box((0.0, 0.355, 0.0), (0.385, 0.045, 0.255), GOLD),
        box((0.0, 0.355, 0.13), (0.07, 0.05, 0.01), GOLD_DARK),
        # The emblem: a gold brick on a white diamond.
        box((0.0, 0.5, 0.122), (0.13, 0.13, 0.01), WHITE, rotation=(0, 0, 45)),
        box((0.0, 0.5, 0.128), (0.11, 0.05, 0.01), GOLD),
        box((0.0, 0.5, 0.13), (0.004, 0.05, 0.01), GOLD_DARK),
        # Arms stretched forward to throw, white gloves where a block leaves the hands.
        box((0.225, 0.54, 0.09), (0.09, 0.1, 0.3), SUIT),
        box((-0.225, 0.54, 0.09), (0.09, 0.1, 0.3), SUIT),
        box((0.225, 0.54, 0.26), (0.1, 0.1, 0.07), WHITE),
        box((-0.225, 0.54, 0.26), (0.1, 0.1, 0.07), WHITE),
        # The head, a red mask over the eyes and a grin.
        box((0.0, 0.755, 0.0), (0.27, 0.25, 0.25), SKIN),
        box((0.0, 0.78, 0.127), (0.275, 0.065, 0.012), CAPE),
        box((0.06, 0.78, 0.135), (0.045, 0.035, 0.008), WHITE),
        box((-0.06, 0.78, 0.135), (0.045, 0.035, 0.008), WHITE),
        box((0.06, 0.78, 0.14), (0.02, 0.025, 0.004), EYES),
        box((-0.06, 0.78, 0.14), (0.02, 0.025, 0.004), EYES),
        box((0.0, 0.715, 0.127), (0.1, 0.02, 0.01), "#c8785a"),
        # The golden hard hat: shell, brim, ridge up to exactly 1.0.
        box((0.0, 0.915, 0.0), (0.31, 0.09, 0.29), GOLD),
        box((0.0, 0.88, 0.15), (0.33, 0.025, 0.12), GOLD),
        box((0.0, 0.98, 0.0), (0.07, 0.04, 0.27), GOLD_DARK),
        # The cape: a collar on the shoulders and a wedge flaring out behind, thin where it
        # hangs from the back and wide at the hem, so it reads from the side as well.
        box((0.0, 0.645, -0.09), (0.42, 0.05, 0.09), CAPE_DARK),
        part("wedge", (0.0, 0.37, -0.2), (0.42, 0.56, 0.16), CAPE, rotation=(0, 180, 0)),
        box((0.0, 0.105, -0.2), (0.44, 0.03, 0.17), CAPE_DARK),
    ]


def ring(count, radius, y, size, colors, sub=0):
    out = []
    for i in range(count):
        a = 2 * math.pi * i / count
        out.append(part("sphere", (radius * math.cos(a), y, radius * math.sin(a)), (size, size, size),
                        colors[i % len(colors)], sub, segments=6))
    return out


def ufo():
    """A silver saucer with a ring of coloured lights, a glass dome (sub-mesh 1, see-through)
    with a little green pilot, and a glowing emitter underneath."""
    hull, rim, top = "#9aa4b8", "#d2d9e6", "#b4bdcf"
    pilot, pilot_dark = "#7ee06a", "#4fa84a"
    return [
        part("cylinder", (0, 0.06, 0), (0.36, 0.05, 0.36), "#ffe88a", segments=12),
        part("cylinder", (0, 0.14, 0), (0.8, 0.12, 0.8), hull, segments=16),
        part("cylinder", (0, 0.22, 0), (1.1, 0.06, 1.1), rim, segments=20),
        part("cylinder", (0, 0.28, 0), (0.74, 0.08, 0.74), top, segments=16),
        *ring(10, 0.53, 0.22, 0.1, ["#ffe04a", "#ff6fa8", "#6fe8ff"]),
        # The pilot: a round green head, two big eyes and antennae with yellow tips.
        part("sphere", (0, 0.42, 0), (0.2, 0.22, 0.2), pilot, segments=10),
        part("sphere", (0.045, 0.44, 0.085), (0.06, 0.07, 0.03), EYES, segments=6),
        part("sphere", (-0.045, 0.44, 0.085), (0.06, 0.07, 0.03), EYES, segments=6),
        part("box", (0, 0.37, 0.092), (0.05, 0.012, 0.01), pilot_dark),
        part("cylinder", (0.05, 0.56, 0), (0.015, 0.08, 0.015), pilot_dark, segments=5),
        part("cylinder", (-0.05, 0.56, 0), (0.015, 0.08, 0.015), pilot_dark, segments=5),
        part("sphere", (0.05, 0.61, 0), (0.04, 0.04, 0.04), "#ffe04a", segments=6),
        part("sphere", (-0.05, 0.61, 0), (0.04, 0.04, 0.04), "#ffe04a", segments=6),
        # The glass dome over the pilot.
        part("sphere", (0, 0.36, 0), (0.48, 0.5, 0.48), "#bdf0ff", sub=1, segments=14),
    ]


def beam():
    """The tractor beam: a cone, wide at the foot, its tip at y = 1 under the saucer."""
    return [part("cone", (0, 0.5, 0), (1.0, 1.0, 1.0), WHITE, segments=18)]


def model(parts, materials, occlusion=0.75, occlusion_height=0.35):
    return {"materials": materials, "occlusion": occlusion, "occlusionHeight": occlusion_height, "parts": parts}


def height_of(parts):
    # A part turned about y or by 45 degrees about z stays within its own height here.
    lo = min(p["center"][1] - p["size"][1] / 2 for p in parts)
    hi = max(p["center"][1] + p["size"][1] / 2 for p in parts)
    return round(hi - lo, 4), round(lo, 4)


MATERIALS = {
    "Special_Glass": {"base": "Character", "transparent": True,
                      "colors": {"_LitColor": "#d8f6ffb0", "_ShadowColor": "#8ab8d8b0"},
                      "floats": {"_SpecStrength": 0.8, "_RimStrength": 0.5}},
    "Special_Beam": {"shader": "Unlit", "transparent": True, "colors": {"_Color": "#fff4a878"}},
}


def files():
    body = super_worker()
    height, foot = height_of(body)
    assert foot == 0.0 and abs(height - 1.0) < 1e-6, ("SuperWorker", foot, height)
    return {
        MODELS / "specials/SuperWorker.json": model(body, ["Character"]),
        MODELS / "specials/UFO.json": model(ufo(), ["Character", "Special_Glass"], occlusion=0.85,
                                            occlusion_height=0.2),
        MODELS / "specials/UFO_Beam.json": model(beam(), ["Special_Beam"], occlusion=1.0),
    }


def main():
    return run("tools/gen_offer_builders.py", files, MATERIALS, "Special_")


if __name__ == "__main__":
    sys.exit(main())
