"""Reference geometry of the block shapes, in the unit cell centred on the block's pivot
(x, y, z in -0.5 .. 0.5), at yaw 0. Each shape is a list of (material slot, polygon) with
polygons as lists of (x, y, z) corners, counter-clockwise seen from outside. The authoring
preview draws these; the game's meshes follow the same outlines."""


def box(slot, x0, x1, y0, y1, z0, z1):
    return [
        (slot, [(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)]),  # -z (front)
        (slot, [(x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1)]),  # +z
        (slot, [(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)]),  # -x
        (slot, [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)]),  # +x
        (slot, [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)]),  # +y
        (slot, [(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)]),  # -y
    ]


H = 0.5


def cube():
    return box(0, -H, H, -H, H, -H, H)


def slope():
    # High side at +z, falling to the front bottom edge.
    return [
        (0, [(-H, -H, H), (-H, -H, -H), (H, -H, -H), (H, -H, H)]),  # bottom
        (0, [(H, -H, H), (H, H, H), (-H, H, H), (-H, -H, H)]),  # back
        (0, [(-H, -H, -H), (-H, H, H), (H, H, H), (H, -H, -H)]),  # slope
        (0, [(-H, -H, H), (-H, H, H), (-H, -H, -H)]),  # left
        (0, [(H, -H, -H), (H, H, H), (H, -H, H)]),  # right
    ]


def slope_corner():
    # A quarter pyramid: its apex over the +x +z corner, falling to the front and the left.
    apex = (H, H, H)
    return [
        (0, [(-H, -H, H), (-H, -H, -H), (H, -H, -H), (H, -H, H)]),
        (0, [(-H, -H, -H), apex, (H, -H, -H)]),  # faces -z
        (0, [(-H, -H, H), apex, (-H, -H, -H)]),  # faces -x
        (0, [(H, -H, -H), apex, (H, -H, H)]),  # +x side
        (0, [(H, -H, H), apex, (-H, -H, H)]),  # +z side
    ]


def slope_inner():
    # Where two slopes meet in a valley: the front-falling and the left-falling slope united.
    return [
        (0, [(-H, -H, H), (-H, -H, -H), (H, -H, -H), (H, -H, H)]),
        (0, [(H, -H, H), (H, H, H), (-H, H, H), (-H, -H, H)]),
        (0, [(H, -H, -H), (H, H, -H), (H, H, H), (H, -H, H)]),
        (0, [(-H, -H, -H), (H, H, -H), (H, -H, -H)]),
        (0, [(-H, -H, H), (-H, H, H), (-H, -H, -H)]),
        (0, [(-H, -H, -H), (-H, H, H), (H, H, H)]),  # falls to the front
        (0, [(-H, -H, -H), (H, H, H), (H, H, -H)]),  # falls to the left
    ]


def half():
    return box(0, -H, H, -H, 0, -H, H)


def stair():
    return box(0, -H, H, -H, 0, -H, 0) + box(0, -H, H, -H, H, 0, H)


def pillar():
    return box(0, -0.22, 0.22, -H, H, -0.22, 0.22) + box(0, -0.3, 0.3, 0.35, H, -0.3, 0.3)


def arch():
    # Two piers and a lintel: an opening through the block along z.
    return box(0, -H, -0.3, -H, H, -H, H) + box(0, 0.3, H, -H, H, -H, H) + box(0, -0.3, 0.3, 0.15, H, -H, H)


def window():
    pane = (1, [(-0.3, -0.32, -0.51), (-0.3, 0.36, -0.51), (0.3, 0.36, -0.51), (0.3, -0.32, -0.51)])
    return cube() + [pane]


def post():
    return box(0, -0.09, 0.09, -H, H, -0.09, 0.09)


def lamp():
    return box(0, -0.09, 0.09, -H, 0.05, -0.09, 0.09) + box(1, -0.2, 0.2, 0.05, 0.4, -0.2, 0.2) + box(
        0, -0.26, 0.26, 0.4, 0.5, -0.26, 0.26
    )


def clock():
    import math

    r, z = 0.4, -0.52
    rim = [(r * math.cos(a * math.pi / 4 + math.pi / 8), r * math.sin(a * math.pi / 4 + math.pi / 8), z) for a in range(8)]
    face = (1, list(reversed(rim)))
    hands = [
        (2, [(-0.03, 0.0, z - 0.01), (-0.03, 0.3, z - 0.01), (0.03, 0.3, z - 0.01), (0.03, 0.0, z - 0.01)]),
        (2, [(0.0, -0.03, z - 0.01), (0.0, 0.03, z - 0.01), (0.22, 0.03, z - 0.01), (0.22, -0.03, z - 0.01)]),
    ]
    return cube() + [face] + hands


def sign():
    letters = []
    for i, w in enumerate((0.12, 0.1, 0.14, 0.1)):
        x = -0.4 + i * 0.22
        letters.append((1, [(x, -0.14, 0.27), (x, 0.14, 0.27), (x + w, 0.14, 0.27), (x + w, -0.14, 0.27)]))
    return box(0, -H, H, -0.3, 0.3, 0.3, H) + letters


def fence():
    return (
        box(0, -0.45, -0.35, -H, 0.3, -0.05, 0.05)
        + box(0, 0.35, 0.45, -H, 0.3, -0.05, 0.05)
        + box(0, -H, H, -0.1, 0.0, -0.04, 0.04)
        + box(0, -H, H, 0.15, 0.25, -0.04, 0.04)
    )


def bench():
    return (
        box(0, -0.45, 0.45, -0.15, -0.05, -0.25, 0.2)
        + box(0, -0.45, 0.45, -0.05, 0.35, 0.2, 0.28)
        + box(1, -0.4, -0.32, -H, -0.15, -0.2, 0.2)
        + box(1, 0.32, 0.4, -H, -0.15, -0.2, 0.2)
    )


def planter():
    return box(0, -0.4, 0.4, -H, -0.1, -0.4, 0.4) + box(1, -0.34, 0.34, -0.1, 0.32, -0.34, 0.34)


SHAPES = {
    "Block_Cube": cube,
    "Block_Slope": slope,
    "Block_SlopeCorner": slope_corner,
    "Block_SlopeInner": slope_inner,
    "Block_Half": half,
    "Block_Stair": stair,
    "Block_Pillar": pillar,
    "Block_Arch": arch,
    "Block_Window": window,
    "Block_Post": post,
    "Block_Lamp": lamp,
    "Block_Clock": clock,
    "Block_Sign": sign,
    "Block_Fence": fence,
    "Block_Bench": bench,
    "Block_Planter": planter,
}
