#!/usr/bin/env python3
"""Writes the crew's look: worker bodies per tier, rank colours, the tap worker and the package,
as low-poly models, plus the tier looks table. (The effects are particle systems authored in
their templates under content/Prefab/workers/.)

    python3 tools/gen_crew_looks.py            # write every file
    python3 tools/gen_crew_looks.py --check    # fail when a committed file differs

Every builder body stands exactly 1.0 unit tall (feet at y = 0, the ridge of the hard hat at
y = 1), so the tier preview scale (2.8 over the body's bounding box height) is 2.8 for every
tier and workers keep one size whatever their tier; the generator checks the heights. Sub-mesh 0 of a body keeps its own
colours (skin, boots, tools); sub-meshes 1 and 2 (clothes and hard hat) are white and take the
rank's colours from its materials, so every rank of a tier shows the same body in new colours.

Files written:
    content/Models/workers/*.json, content/Models/packages/Package.json   models
    content/Tables/WorkerTierLooks.json                                    the tier looks
    content/Models/Materials.json                                          the rank materials: one
        line per "Crew_..." entry, kept at the end of the table; the other entries are left as
        they are
"""

import pathlib
import sys

from generated_files import run

ROOT = pathlib.Path(__file__).resolve().parent.parent
MODELS = ROOT / "content" / "Models"
TABLES = ROOT / "content" / "Tables"

SKIN = "#ffd2a8"
EYES = "#2a2a3a"
BOOTS = "#5a3b2a"
WHITE = "#ffffff"
HAT_WHITE = "#fafafa"

# Rank palettes (clothes, hat): lit colour and a darker shadow for each.
RANKS = [
    ("Orange", "#ff9a2e", "#a05a4a", "#ffd21f", "#a08a40"),
    ("Blue", "#4a90e2", "#3a4a8a", "#f7f7f2", "#9a9ab0"),
    ("Green", "#5fbf5a", "#3f7a5a", "#ff8a2a", "#a0604a"),
    ("Red", "#e2493f", "#8a3a5a", "#ffe46a", "#a89050"),
    ("Purple", "#9a5ad8", "#5a3a8a", "#ffc83a", "#a08040"),
]
CLOTH, HAT = 1, 2


def box(center, size, color, sub=0):
    return {"shape": "box", "center": list(center), "size": list(size), "color": color, "subMesh": sub}


def shape(kind, center, size, color, sub=0, segments=None):
    p = {"shape": kind, "center": list(center), "size": list(size), "color": color, "subMesh": sub}
    if segments:
        p["segments"] = segments
    return p


def base_body(hat_sub=HAT, hat_color=HAT_WHITE, cloth_sub=CLOTH, cloth_color=WHITE):
    """Boots, legs, torso, arms held forward to carry, head with eyes, hard hat up to y = 1."""
    return [
        box((0.085, 0.04, 0.02), (0.13, 0.08, 0.19), BOOTS),
        box((-0.085, 0.04, 0.02), (0.13, 0.08, 0.19), BOOTS),
        box((0.085, 0.21, 0.0), (0.12, 0.26, 0.14), cloth_color, cloth_sub),
        box((-0.085, 0.21, 0.0), (0.12, 0.26, 0.14), cloth_color, cloth_sub),
        box((0.0, 0.48, 0.0), (0.36, 0.30, 0.24), cloth_color, cloth_sub),
        # Arms reach forward, hands in front of the chest where a carried block sits.
        box((0.225, 0.52, 0.07), (0.09, 0.10, 0.26), cloth_color, cloth_sub),
        box((-0.225, 0.52, 0.07), (0.09, 0.10, 0.26), cloth_color, cloth_sub),
        box((0.225, 0.52, 0.22), (0.08, 0.08, 0.06), SKIN),
        box((-0.225, 0.52, 0.22), (0.08, 0.08, 0.06), SKIN),
        box((0.0, 0.755, 0.0), (0.27, 0.25, 0.25), SKIN),
        box((0.06, 0.775, 0.127), (0.04, 0.05, 0.01), EYES),
        box((-0.06, 0.775, 0.127), (0.04, 0.05, 0.01), EYES),
        box((0.0, 0.72, 0.127), (0.08, 0.02, 0.01), "#c8785a"),
        # The hard hat: shell, brim to the front, ridge up to exactly 1.0.
        box((0.0, 0.915, 0.0), (0.31, 0.09, 0.29), hat_color, hat_sub),
        box((0.0, 0.88, 0.15), (0.33, 0.025, 0.12), hat_color, hat_sub),
        box((0.0, 0.98, 0.0), (0.07, 0.04, 0.27), hat_color, hat_sub),
    ]


def tier_bodies():
    """Four bodies, one per tier, each a step up from the last."""
    apprentice = base_body() + [
        # Overall straps and a pocket.
        box((0.09, 0.56, 0.121), (0.05, 0.14, 0.01), "#e8e8e8"),
        box((-0.09, 0.56, 0.121), (0.05, 0.14, 0.01), "#e8e8e8"),
        box((0.0, 0.44, 0.122), (0.12, 0.08, 0.01), "#e0e0e0"),
    ]
    builder = base_body() + [
        # Denim trousers, a tool belt with a hammer.
        box((0.085, 0.21, 0.0), (0.125, 0.265, 0.145), "#3d4f8a"),
        box((-0.085, 0.21, 0.0), (0.125, 0.265, 0.145), "#3d4f8a"),
        box((0.0, 0.355, 0.0), (0.38, 0.05, 0.26), "#8a5a32"),
        box((0.17, 0.30, 0.08), (0.03, 0.14, 0.03), "#6a4a2a"),
        box((0.17, 0.38, 0.08), (0.09, 0.04, 0.05), "#8a8a9a"),
    ]
    foreman = base_body() + [
        # Grey trousers, reflective stripes on the vest, a clipboard.
        box((0.085, 0.21, 0.0), (0.125, 0.265, 0.145), "#6a6f7a"),
        box((-0.085, 0.21, 0.0), (0.125, 0.265, 0.145), "#6a6f7a"),
        box((0.0, 0.42, 0.0), (0.37, 0.035, 0.25), "#f2f2f2"),
        box((0.0, 0.54, 0.0), (0.37, 0.035, 0.25), "#f2f2f2"),
        box((-0.14, 0.47, 0.16), (0.13, 0.17, 0.02), "#b07a42"),
        box((-0.14, 0.48, 0.172), (0.10, 0.12, 0.005), "#fbfbf0"),
    ]
    master = base_body() + [
        # Ear muffs, gloves, a backpack in the rank's colour, a spirit level on the back.
        box((0.0, 0.80, 0.0), (0.30, 0.035, 0.04), "#3a3a44"),
        box((0.145, 0.77, 0.0), (0.03, 0.09, 0.09), "#3a3a44"),
        box((-0.145, 0.77, 0.0), (0.03, 0.09, 0.09), "#3a3a44"),
        box((0.225, 0.52, 0.22), (0.09, 0.09, 0.07), "#f0c040"),
        box((-0.225, 0.52, 0.22), (0.09, 0.09, 0.07), "#f0c040"),
        box((0.0, 0.50, -0.17), (0.28, 0.26, 0.10), WHITE, CLOTH),
        box((0.0, 0.64, -0.23), (0.34, 0.04, 0.04), "#4ac060"),
    ]
    return [("Apprentice", apprentice), ("Builder", builder), ("Foreman", foreman), ("Master", master)]


def courier():
    """The tap worker: a quick courier in a red cap with a satchel; its own colours throughout."""
    parts = base_body(hat_sub=0, hat_color="#e2493f", cloth_sub=0, cloth_color="#3fb7a0")
    parts += [
        box((0.0, 0.30, 0.0), (0.37, 0.06, 0.25), "#2a6a60"),
        box((0.2, 0.40, 0.0), (0.06, 0.16, 0.18), "#a0703a"),
        box((0.0, 0.55, 0.0), (0.37, 0.03, 0.25), "#a0703a"),
    ]
    return parts


def height_of(parts):
    lo = min(p["center"][1] - p["size"][1] / 2 for p in parts)
    hi = max(p["center"][1] + p["size"][1] / 2 for p in parts)
    return round(hi - lo, 4), round(lo, 4)


def model(parts, materials, occlusion=0.75, occlusion_height=0.35):
    return {"materials": materials, "occlusion": occlusion, "occlusionHeight": occlusion_height, "parts": parts}


def package():
    """A taped cardboard crate, 0.8 units, standing on its base."""
    brown, tape, dark = "#c98a55", "#e8d0a0", "#8a5a32"
    return [
        box((0, 0.38, 0), (0.8, 0.76, 0.8), brown),
        box((0, 0.765, 0), (0.82, 0.03, 0.14), tape),
        box((0, 0.38, 0.402), (0.14, 0.74, 0.01), tape),
        box((0, 0.38, -0.402), (0.14, 0.74, 0.01), tape),
        box((0.25, 0.5, 0.403), (0.18, 0.12, 0.005), dark),
    ]


def files():
    out = {}
    tiers = []
    for t, (name, parts) in enumerate(tier_bodies()):
        height, foot = height_of(parts)
        assert foot == 0.0 and abs(height - 1.0) < 1e-6, (name, foot, height)
        mesh = f"workers/Worker_T{t}"
        out[MODELS / f"{mesh}.json"] = model(parts, ["Character", "Character", "Character"])
        ranks = [{"materials": ["Character", f"Crew_Cloth_{r[0]}", f"Crew_Hat_{r[0]}"]} for r in RANKS]
        tiers.append({"name": name, "mesh": mesh, "ranks": ranks})
    out[MODELS / "workers/Courier.json"] = model(courier(), ["Character"])
    out[MODELS / "packages/Package.json"] = model(package(), ["Scenery"], occlusion=0.8, occlusion_height=0.3)
    out[TABLES / "WorkerTierLooks.json"] = {"tiers": tiers}
    return out


def crew_materials():
    materials = {}
    for name, cloth, cloth_shadow, hat, hat_shadow in RANKS:
        materials[f"Crew_Cloth_{name}"] = {"base": "Character",
                                           "colors": {"_LitColor": cloth, "_ShadowColor": cloth_shadow}}
        materials[f"Crew_Hat_{name}"] = {"base": "Character", "colors": {"_LitColor": hat, "_ShadowColor": hat_shadow},
                                         "floats": {"_SpecStrength": 0.45}}
    return materials


def main():
    return run("tools/gen_crew_looks.py", files, crew_materials(), "Crew_")


if __name__ == "__main__":
    sys.exit(main())
