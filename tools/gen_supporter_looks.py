#!/usr/bin/env python3
"""Writes the supporters' low-poly models in the crew's style: the robot worker dog with its
carrying tray (body and four legs, so its walk can swing them), the megaphone man in his hi-vis
vest (body and the arm holding the megaphone, raised when he shouts) and the medic drone (body
and a rotor model, spun by its flying clip).

    python3 tools/gen_supporter_looks.py            # write every file
    python3 tools/gen_supporter_looks.py --check    # fail when a committed file differs

Sizes, in model units (the templates under content/Prefab/supporters/ scale them): the megaphone
man stands exactly 1.0 tall like every builder (the templates scale him by 2.8, as the crew); the
dog's back (the tray's floor) is at y = 0.62, the top of its ears 0.86; the drone's body hangs
around y = 0 (its template lifts it to flying height).

Files written: content/Models/supporters/*.json
"""

import pathlib
import sys

from generated_files import run

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "Models" / "supporters"

SKIN = "#ffd2a8"
EYES = "#2a2a3a"
BOOTS = "#5a3b2a"
ROBOT_WHITE = "#f2f4f7"
ROBOT_GREY = "#8d96a6"
ROBOT_DARK = "#3a4150"
ORANGE = "#ff9a2e"
VISOR = "#59e0ff"
HIVIS = "#c8f03a"
STRIPE = "#f4f4f0"
RED = "#e2493f"


def box(center, size, color, omit=None, rotation=None):
    p = {"shape": "box", "center": list(center), "size": list(size), "color": color}
    if omit:
        p["omit"] = omit
    if rotation:
        p["rotation"] = list(rotation)
    return p


def shape(kind, center, size, color, segments=None, rotation=None):
    p = {"shape": kind, "center": list(center), "size": list(size), "color": color}
    if segments:
        p["segments"] = segments
    if rotation:
        p["rotation"] = list(rotation)
    return p


def model(parts, occlusion=0.75, occlusion_height=0.35):
    return {"materials": ["Character"], "occlusion": occlusion, "occlusionHeight": occlusion_height, "parts": parts}


def dog_body():
    """Torso, head with a visor and ears, an antenna tail and the tray on its back (no legs)."""
    return [
        # Torso: white shell over a grey core, an orange stripe along each flank.
        box((0, 0.46, 0), (0.42, 0.26, 0.78), ROBOT_WHITE),
        box((0, 0.34, 0), (0.38, 0.06, 0.72), ROBOT_GREY),
        box((0.212, 0.47, 0), (0.01, 0.06, 0.6), ORANGE, omit=["left"]),
        box((-0.212, 0.47, 0), (0.01, 0.06, 0.6), ORANGE, omit=["right"]),
        # The tray: a flat floor with a low rim, riding on two posts.
        box((0, 0.61, 0.0), (0.07, 0.04, 0.07), ROBOT_DARK),
        box((0, 0.625, 0.0), (0.5, 0.03, 0.62), ROBOT_GREY),
        box((0.24, 0.665, 0.0), (0.03, 0.06, 0.62), ORANGE),
        box((-0.24, 0.665, 0.0), (0.03, 0.06, 0.62), ORANGE),
        box((0, 0.665, 0.3), (0.45, 0.06, 0.03), ORANGE),
        box((0, 0.665, -0.3), (0.45, 0.06, 0.03), ORANGE),
        # Neck and head, the visor with two bright eyes, ears and a snout.
        box((0, 0.56, 0.38), (0.16, 0.12, 0.1), ROBOT_GREY),
        box((0, 0.66, 0.5), (0.3, 0.24, 0.26), ROBOT_WHITE),
        box((0, 0.67, 0.633), (0.24, 0.1, 0.01), ROBOT_DARK, omit=["back"]),
        box((0.06, 0.675, 0.64), (0.05, 0.05, 0.01), VISOR, omit=["back"]),
        box((-0.06, 0.675, 0.64), (0.05, 0.05, 0.01), VISOR, omit=["back"]),
        box((0, 0.575, 0.66), (0.12, 0.07, 0.08), ROBOT_GREY),
        box((0, 0.6, 0.705), (0.05, 0.03, 0.01), ROBOT_DARK),
        box((0.11, 0.81, 0.46), (0.06, 0.1, 0.08), ORANGE, rotation=(0, 0, -12)),
        box((-0.11, 0.81, 0.46), (0.06, 0.1, 0.08), ORANGE, rotation=(0, 0, 12)),
        # The antenna tail with its light.
        box((0, 0.6, -0.42), (0.04, 0.2, 0.04), ROBOT_DARK, rotation=(-30, 0, 0)),
        shape("sphere", (0, 0.71, -0.48), (0.07, 0.07, 0.07), ORANGE, segments=6),
    ]


def dog_leg():
    """One leg, its hip joint at the origin so the walk clip swings it about x."""
    return [
        shape("sphere", (0, 0, 0), (0.1, 0.1, 0.1), ROBOT_GREY, segments=6),
        box((0, -0.13, 0), (0.08, 0.22, 0.09), ROBOT_WHITE),
        box((0, -0.29, 0.015), (0.1, 0.08, 0.13), ROBOT_DARK),
    ]


def megaphone_body():
    """A builder's shape in a hi-vis vest and cap; the right arm (+x) is the megaphone arm."""
    return [
        box((0.085, 0.04, 0.02), (0.13, 0.08, 0.19), BOOTS),
        box((-0.085, 0.04, 0.02), (0.13, 0.08, 0.19), BOOTS),
        box((0.085, 0.21, 0.0), (0.12, 0.26, 0.14), "#3d4f8a"),
        box((-0.085, 0.21, 0.0), (0.12, 0.26, 0.14), "#3d4f8a"),
        box((0.0, 0.48, 0.0), (0.36, 0.30, 0.24), "#4a90e2"),
        # The vest over the shirt, two reflective stripes round it.
        box((0.0, 0.47, 0.0), (0.37, 0.25, 0.25), HIVIS),
        box((0.0, 0.42, 0.0), (0.375, 0.035, 0.255), STRIPE),
        box((0.0, 0.52, 0.0), (0.375, 0.035, 0.255), STRIPE),
        # The left arm hangs at his side.
        box((-0.225, 0.46, 0.0), (0.09, 0.26, 0.11), "#4a90e2"),
        box((-0.225, 0.31, 0.0), (0.08, 0.06, 0.08), SKIN),
        box((0.0, 0.755, 0.0), (0.27, 0.25, 0.25), SKIN),
        box((0.06, 0.775, 0.127), (0.04, 0.05, 0.01), EYES),
        box((-0.06, 0.775, 0.127), (0.04, 0.05, 0.01), EYES),
        box((0.0, 0.715, 0.127), (0.09, 0.03, 0.01), "#8a3a3a"),
        # A cap, its peak to the front, up to exactly 1.0.
        box((0.0, 0.93, 0.0), (0.29, 0.14, 0.28), ORANGE),
        box((0.0, 0.88, 0.17), (0.27, 0.025, 0.13), ORANGE),
    ]


def megaphone_arm():
    """The right arm with the megaphone, its shoulder at the origin, pointing forward (+z)."""
    return [
        box((0, -0.02, 0.06), (0.09, 0.10, 0.2), "#4a90e2"),
        box((0, -0.02, 0.18), (0.08, 0.08, 0.06), SKIN),
        # The megaphone: handle, body and the wide bell.
        box((0, -0.07, 0.2), (0.03, 0.07, 0.03), ROBOT_DARK),
        shape("cylinder", (0, 0.0, 0.24), (0.08, 0.1, 0.08), STRIPE, segments=8, rotation=(90, 0, 0)),
        shape("cone", (0, 0.0, 0.33), (0.2, 0.1, 0.2), "#ff6a2a", segments=8, rotation=(-90, 0, 0)),
        shape("cylinder", (0, 0.0, 0.385), (0.2, 0.01, 0.2), "#fff4a0", segments=8, rotation=(90, 0, 0)),
    ]


def drone_body():
    """The medic drone: a rounded white body with a red cross, four arms, a camera eye."""
    parts = [
        box((0, 0, 0), (0.42, 0.16, 0.42), ROBOT_WHITE),
        box((0, 0.1, 0), (0.3, 0.06, 0.3), ROBOT_WHITE),
        # The red cross on top and on the front.
        box((0, 0.135, 0), (0.2, 0.012, 0.06), RED, omit=["bottom"]),
        box((0, 0.135, 0), (0.06, 0.012, 0.2), RED, omit=["bottom"]),
        box((0, 0.0, 0.212), (0.14, 0.045, 0.01), RED, omit=["back"]),
        box((0, 0.0, 0.212), (0.045, 0.14, 0.01), RED, omit=["back"]),
        # The camera eye under the nose and a landing skid.
        shape("sphere", (0, -0.09, 0.15), (0.08, 0.08, 0.08), VISOR, segments=6),
        box((0.14, -0.13, 0), (0.03, 0.03, 0.36), ROBOT_DARK),
        box((-0.14, -0.13, 0), (0.03, 0.03, 0.36), ROBOT_DARK),
    ]
    for sx in (1, -1):
        for sz in (1, -1):
            parts.append(box((0.27 * sx, 0.03, 0.27 * sz), (0.05, 0.04, 0.26), ROBOT_GREY,
                             rotation=(0, 45 * sx * sz, 0)))
            parts.append(shape("cylinder", (0.38 * sx, 0.06, 0.38 * sz), (0.07, 0.06, 0.07), ROBOT_DARK,
                               segments=6))
    return parts


def drone_rotor():
    """One rotor: two crossed blades around a hub, spinning about y at the origin."""
    return [
        shape("cylinder", (0, 0, 0), (0.05, 0.03, 0.05), ORANGE, segments=6),
        box((0, 0.005, 0), (0.34, 0.01, 0.05), "#dfe4ea"),
        box((0, 0.005, 0), (0.05, 0.01, 0.34), "#dfe4ea"),
    ]


def files():
    body = megaphone_body()
    top = max(p["center"][1] + p["size"][1] / 2 for p in body)
    foot = min(p["center"][1] - p["size"][1] / 2 for p in body)
    assert abs(top - 1.0) < 1e-6 and abs(foot) < 1e-6, (foot, top)
    return {
        OUT / "WorkerDog.json": model(dog_body()),
        OUT / "WorkerDogLeg.json": model(dog_leg(), occlusion=1.0),
        OUT / "MegaphoneMan.json": model(body),
        OUT / "MegaphoneArm.json": model(megaphone_arm(), occlusion=1.0),
        OUT / "MedivacDrone.json": model(drone_body(), occlusion=1.0),
        OUT / "DroneRotor.json": model(drone_rotor(), occlusion=1.0),
    }


def main():
    return run("tools/gen_supporter_looks.py", files)


if __name__ == "__main__":
    sys.exit(main())
