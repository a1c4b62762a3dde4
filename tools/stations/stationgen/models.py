"""The block shapes stations are made of, as models in the game's low-poly model format
(content/Models/<Name>.json: parts of boxes, wedges, cylinders, cones, pyramids and spheres in
the unit cell [-0.5, 0.5]^3, one material slot per sub-mesh).

The renderer's own block models (Block_Cube, Block_Slope, Block_Half, Block_Pillar) are not
written here; their outlines are repeated below only so the authoring preview can draw them.
The other shapes are written by generate.py.

Facing at yaw 0: the station's front is -z, so windows, clocks and benches look towards -z, a
sign's board hangs on the +z side of its cell (against the wall behind it), a stair rises
towards +z. The renderer's Block_Slope is a wedge whose high side is -z; the generator turns
it so that "falls to the front" reads as yaw 0 in the station parts (see YAW_OFFSET)."""

OCCLUSION = 0.72


def box(center, size, sub=0, **extra):
    return {"shape": "box", "center": list(center), "size": list(size), "subMesh": sub, **extra}


def part(shape, center, size, sub=0, **extra):
    return {"shape": shape, "center": list(center), "size": list(size), "subMesh": sub, **extra}


def model(slots, parts, occlusion=OCCLUSION, **extra):
    return {"materials": ["Block"] * slots, "occlusion": occlusion, **extra, "parts": parts}


# Owned by the renderer; repeated for the preview only.
RENDERER_MODELS = {
    "Block_Cube": model(1, [{"shape": "box", "size": [1, 1, 1]}]),
    "Block_Slope": model(1, [{"shape": "wedge", "size": [1, 1, 1]}]),
    "Block_Half": model(1, [box([0, -0.25, 0], [1, 0.5, 1])], occlusionHeight=0.5),
    "Block_Pillar": model(
        1,
        [
            part("cylinder", [0, 0, 0], [0.7, 0.84, 0.7], segments=6, omit=["top", "bottom"]),
            box([0, 0.46, 0], [0.9, 0.08, 0.9]),
            box([0, -0.46, 0], [0.9, 0.08, 0.9], omit=["bottom"]),
        ],
        occlusion=0.7,
    ),
}

# Written to content/Models by generate.py.
STATION_MODELS = {
    "Block_Stair": model(1, [box([0, -0.25, -0.25], [1, 0.5, 0.5]), box([0, 0, 0.25], [1, 1, 0.5])]),
    "Block_Arch": model(
        1,
        [
            box([-0.4, 0, 0], [0.2, 1, 1]),
            box([0.4, 0, 0], [0.2, 1, 1]),
            box([0, 0.36, 0], [0.6, 0.28, 1]),
            # Haunches round the opening's top corners off.
            part("wedge", [-0.25, 0.16, 0], [1, 0.12, 0.1], rotation=[0, 90, 180]),
            part("wedge", [0.25, 0.16, 0], [1, 0.12, 0.1], rotation=[0, -90, 180]),
        ],
    ),
    "Block_Column": model(
        1,
        [
            part("cylinder", [0, 0, 0], [0.34, 0.84, 0.34], segments=8, omit=["top", "bottom"]),
            box([0, 0.46, 0], [0.52, 0.08, 0.52]),
            box([0, -0.46, 0], [0.5, 0.08, 0.5], omit=["bottom"]),
        ],
        occlusion=0.75,
    ),
    "Block_Window": model(
        2,
        [
            box([0, 0, 0], [1, 1, 1]),
            box([0, 0.03, -0.49], [0.6, 0.64, 0.04], 1),
            box([0, -0.33, -0.52], [0.74, 0.07, 0.08]),
            box([0, 0.03, -0.515], [0.06, 0.64, 0.03]),
        ],
    ),
    "Block_Post": model(1, [part("cylinder", [0, 0, 0], [0.18, 1, 0.18], segments=6)], occlusion=0.8),
    "Block_Lamp": model(
        2,
        [
            part("cylinder", [0, -0.2, 0], [0.16, 0.6, 0.16], segments=6),
            box([0, 0.24, 0], [0.34, 0.3, 0.34], 1),
            part("pyramid", [0, 0.45, 0], [0.46, 0.1, 0.46]),
            box([0, 0.07, 0], [0.3, 0.05, 0.3]),
        ],
        occlusion=0.85,
    ),
    "Block_Clock": model(
        3,
        [
            box([0, 0, 0], [1, 1, 1]),
            part("cylinder", [0, 0, -0.52], [0.8, 0.05, 0.8], 1, segments=12, rotation=[90, 0, 0]),
            box([0, 0.12, -0.555], [0.06, 0.26, 0.02], 2),
            box([0.09, 0, -0.555], [0.2, 0.05, 0.02], 2),
        ],
    ),
    "Block_Sign": model(
        2,
        [box([0, 0, 0.42], [1, 0.6, 0.16])]
        + [box([x, 0, 0.33], [w, 0.26, 0.02], 1) for x, w in ((-0.3, 0.14), (-0.1, 0.1), (0.1, 0.16), (0.31, 0.1))],
    ),
    "Block_Fence": model(
        1,
        [
            box([-0.42, -0.12, 0], [0.1, 0.76, 0.1]),
            box([0.42, -0.12, 0], [0.1, 0.76, 0.1]),
            box([0, -0.02, 0], [1, 0.07, 0.06]),
            box([0, 0.2, 0], [1, 0.07, 0.06]),
        ],
        occlusion=0.85,
    ),
    "Block_Bench": model(
        2,
        [
            box([0, -0.12, -0.04], [0.9, 0.08, 0.42]),
            box([0, 0.14, 0.2], [0.9, 0.34, 0.07]),
            box([-0.36, -0.33, 0], [0.07, 0.34, 0.4], 1),
            box([0.36, -0.33, 0], [0.07, 0.34, 0.4], 1),
        ],
        occlusion=0.8,
    ),
    "Block_Planter": model(
        2,
        [box([0, -0.3, 0], [0.8, 0.4, 0.8]), part("sphere", [0, 0.1, 0], [0.74, 0.62, 0.74], 1, segments=8)],
    ),
    "Block_Spire": model(1, [part("pyramid", [0, 0, 0], [1, 1, 1])]),
    # The outer corner of a hip roof: the quarter of a pyramid whose apex stands over the cell's
    # +x +z top corner, falling to the front and the left. The pyramid is larger than the cell;
    # what lies outside lies in the planes of the neighbouring slopes or inside the roof.
    "Block_SlopeCorner": model(1, [part("pyramid", [0.5, 0, 0.5], [2, 1, 2], omit=["bottom"])]),
}

ALL_MODELS = {**RENDERER_MODELS, **STATION_MODELS}

# Material slots per shape: what a block's renderer names.
SLOTS = {name: len(m["materials"]) for name, m in ALL_MODELS.items()}

# Yaw added when writing a block, so the station parts can say "yaw 0 falls to the front".
YAW_OFFSET = {"Block_Slope": 180}
