"""The building parts of a station. Each draws into a Grid; coordinates are cells (x across,
y up, z from the track backwards). Facing: the station's front looks towards -z, the track.

Yaw conventions here (models.py): at yaw 0 a slope falls towards the front (-z), a slope corner
falls towards the front and the left (-x), a stair rises
towards +z, and windows, clocks, signs and benches face -z. Yaw 90 turns +z into +x."""

# Yaw that makes a face look outwards from each side of a rectangle.
FACE_FRONT, FACE_LEFT, FACE_BACK, FACE_RIGHT = 0, 90, 180, 270


def platform(g, x0, x1, depth, height):
    """A solid platform along the track, its front top row the painted edge."""
    for y in range(height):
        for z in range(depth):
            for x in range(x0, x1 + 1):
                role = "Foundation"
                if y == height - 1:
                    role = "Edge" if z == 0 else "Platform"
                g.cube(x, y, z, role)


def stairs(g, side, x0, x1, z0, z1, height):
    """Steps down from a platform end to the ground, over rows z0..z1."""
    for k in range(height):
        x = x1 + 1 + k if side == "right" else x0 - 1 - k
        top = height - 1 - k
        for z in range(z0, z1 + 1):
            for y in range(top):
                g.cube(x, y, z, "Foundation")
            g.put(x, top, z, "Block_Stair", "Platform", yaw=FACE_RIGHT if side == "right" else FACE_LEFT)


def plinth(g, x0, x1, z0, z1, height):
    g.fill(x0, x1, 0, height - 1, z0, z1, "Foundation")


def wall_role(g, y, row):
    """Plain wall, banded every storey; log walls alternate their courses."""
    if row == 2:
        return g.palette.styled("band", "Trim")
    if g.palette.styled("courses", False) and y % 2 == 1:
        return "WallAccent"
    return "Wall"


def hall(g, x0, x1, z0, z1, base, storeys, door=True, windows=True, floors=True, rows=3):
    """A hollow building: walls on a plinth top at `base`, `rows` rows per storey (wall and
    windows, then a band when there are three), a door in the middle of the front, floors
    between storeys. Returns the height of the wall top."""
    width = x1 - x0 + 1
    mid = (x0 + x1) / 2
    door_half = 1 if width >= 9 else 0
    door_xs = {x for x in range(x0, x1 + 1) if abs(x - mid) <= door_half + 0.5 * ((width + 1) % 2)}
    for st in range(storeys):
        for row in range(rows):
            y = base + rows * st + row
            for z in range(z0, z1 + 1):
                for x in range(x0, x1 + 1):
                    edge_x = x in (x0, x1)
                    edge_z = z in (z0, z1)
                    if not (edge_x or edge_z):
                        if floors and row == rows - 1 and st < storeys - 1:
                            g.cube(x, y, z, "Floor")
                        continue
                    if edge_x and edge_z:
                        g.cube(x, y, z, g.palette.styled("corner", "Trim"))
                        continue
                    role = wall_role(g, y, row)
                    if door and st == 0 and z == z0 and x in door_xs and row < 2:
                        g.cube(x, y, z, "Door")
                        continue
                    if windows and row == 1:
                        yaw = None
                        if z == z0 and not (st == 0 and x in door_xs) and (x - x0) % 2 == 1:
                            yaw = FACE_FRONT
                        elif z == z1 and (x - x0) % 2 == 1:
                            yaw = FACE_BACK
                        elif x == x0 and (z - z0) % 2 == 1:
                            yaw = FACE_LEFT
                        elif x == x1 and (z - z0) % 2 == 1:
                            yaw = FACE_RIGHT
                        if yaw is not None:
                            g.put(x, y, z, "Block_Window", "Frame", "Glass", yaw=yaw)
                            continue
                    g.cube(x, y, z, role)
    return base + rows * storeys


def slope_roles(g, k):
    """The covering of a roof course: snowy roofs are white above the eaves."""
    if g.palette.styled("snow_roof", False) and k > 0:
        return "Snow"
    return "Roof"


def gable_roof(g, x0, x1, z0, z1, y, overhang=1, ends="Wall", overhang_x=None):
    """Ridge along x: slopes fall to the front and the back; the ends are wall."""
    ox = overhang if overhang_x is None else overhang_x
    k = 0
    while True:
        zf = z0 - overhang + k
        zb = z1 + overhang - k
        if zf > zb:
            break
        yy = y + k
        for x in range(x0 - ox, x1 + ox + 1):
            if zf == zb:
                g.put(x, yy, zf, "Block_Half", slope_roles(g, k))
                continue
            g.put(x, yy, zf, "Block_Slope", slope_roles(g, k), yaw=FACE_FRONT)
            g.put(x, yy, zb, "Block_Slope", slope_roles(g, k), yaw=FACE_BACK)
            if x0 <= x <= x1:
                for z in range(max(zf + 1, z0), min(zb - 1, z1) + 1):
                    g.cube(x, yy, z, ends if x in (x0, x1) else "RoofDark")
        k += 1
    return y + k


def gable_roof_z(g, x0, x1, z0, z1, y, overhang=1):
    """Ridge along z, from the track backwards: the gable end, a wall triangle with a small
    window, faces the platform."""
    cx = (x0 + x1) // 2
    k = 0
    while True:
        xl = x0 - overhang + k
        xr = x1 + overhang - k
        if xl > xr:
            break
        yy = y + k
        role = slope_roles(g, k)
        for z in range(z0 - overhang, z1 + overhang + 1):
            if xl == xr:
                g.put(xl, yy, z, "Block_Half", role)
                continue
            g.put(xl, yy, z, "Block_Slope", role, yaw=FACE_LEFT)
            g.put(xr, yy, z, "Block_Slope", role, yaw=FACE_RIGHT)
            if z0 <= z <= z1:
                for x in range(max(xl + 1, x0), min(xr - 1, x1) + 1):
                    if z in (z0, z1):
                        if k == 1 and x == cx and z == z0 and xr - xl >= 4:
                            g.put(x, yy, z, "Block_Window", "Frame", "Glass", yaw=FACE_FRONT)
                        else:
                            g.cube(x, yy, z, "Wall")
                    else:
                        g.cube(x, yy, z, "RoofDark")
        k += 1
    return y + k


def hip_roof(g, x0, x1, z0, z1, y, overhang=1, finial=True):
    """Slopes on all four sides, corners where they meet, shrinking course by course."""
    k = 0
    while True:
        ax0, ax1 = x0 - overhang + k, x1 + overhang - k
        az0, az1 = z0 - overhang + k, z1 + overhang - k
        if ax0 > ax1 or az0 > az1:
            break
        yy = y + k
        role = slope_roles(g, k)
        if ax0 == ax1 and az0 == az1:
            g.put(ax0, yy, az0, "Block_Spire", role)
            k += 1
            break
        if ax0 == ax1 or az0 == az1:
            # The ridge: a row of caps.
            for x in range(ax0, ax1 + 1):
                for z in range(az0, az1 + 1):
                    g.put(x, yy, z, "Block_Half", role)
            k += 1
            break
        for x in range(ax0, ax1 + 1):
            for z in range(az0, az1 + 1):
                on_x = x in (ax0, ax1)
                on_z = z in (az0, az1)
                if on_x and on_z:
                    yaw = {(ax0, az0): 0, (ax0, az1): 90, (ax1, az1): 180, (ax1, az0): 270}[(x, z)]
                    g.put(x, yy, z, "Block_SlopeCorner", role, yaw=yaw)
                elif on_z:
                    g.put(x, yy, z, "Block_Slope", role, yaw=FACE_FRONT if z == az0 else FACE_BACK)
                elif on_x:
                    g.put(x, yy, z, "Block_Slope", role, yaw=FACE_LEFT if x == ax0 else FACE_RIGHT)
                elif x0 <= x <= x1 and z0 <= z <= z1:
                    g.cube(x, yy, z, "RoofDark")
        k += 1
    if finial and (x1 - x0) == (z1 - z0):
        cx, cz = (x0 + x1) // 2, (z0 + z1) // 2
        g.put(cx, y + k, cz, "Block_Post", "Metal")
        k += 1
    return y + k


def flat_roof(g, x0, x1, z0, z1, y, crenellated=True):
    """A roof slab with a parapet; desert parapets are crenellated."""
    g.fill(x0, x1, y, y, z0, z1, "RoofFlat")
    for x in range(x0, x1 + 1):
        for z in range(z0, z1 + 1):
            if x not in (x0, x1) and z not in (z0, z1):
                continue
            corner = x in (x0, x1) and z in (z0, z1)
            if corner:
                g.cube(x, y + 1, z, "Trim")
            elif crenellated and (x + z) % 3 == 0:
                g.cube(x, y + 1, z, "Wall")
            else:
                g.put(x, y + 1, z, "Block_Half", "Wall")
    return y + 2


def roof(g, kind, x0, x1, z0, z1, y, overhang=1):
    if kind == "gable":
        return gable_roof(g, x0, x1, z0, z1, y, overhang)
    if kind == "front_gable":
        return gable_roof_z(g, x0, x1, z0, z1, y, overhang)
    if kind == "hip":
        return hip_roof(g, x0, x1, z0, z1, y, overhang, finial=False)
    if kind == "flat":
        return flat_roof(g, x0, x1, z0, z1, y, crenellated=g.palette.styled("crenellated", True))
    raise ValueError(f"unknown roof {kind}")


def tower(g, x0, z0, size, base, height, kind, door=True):
    """A square clock tower: shaft, clock faces under a belfry of arches, and its roof."""
    x1, z1 = x0 + size - 1, z0 + size - 1
    cx, cz = x0 + size // 2, z0 + size // 2
    g.clear(x0, x1, base, base + height + size + 4, z0, z1)
    for i in range(height):
        y = base + i
        row = i % 3
        for z in range(z0, z1 + 1):
            for x in range(x0, x1 + 1):
                if x not in (x0, x1) and z not in (z0, z1):
                    continue
                if x in (x0, x1) and z in (z0, z1):
                    g.cube(x, y, z, g.palette.styled("corner", "Trim"))
                    continue
                if door and i < 2 and x == cx and z == z0:
                    g.cube(x, y, z, "Door")
                    continue
                if i == height - 1:
                    # Belfry: arches through the middle of each face.
                    if x == cx and z in (z0, z1):
                        g.put(x, y, z, "Block_Arch", "Wall", yaw=0)
                        continue
                    if z == cz and x in (x0, x1):
                        g.put(x, y, z, "Block_Arch", "Wall", yaw=90)
                        continue
                if i == height - 2:
                    face = None
                    if x == cx and z == z0:
                        face = FACE_FRONT
                    elif z == cz and x == x0:
                        face = FACE_LEFT
                    elif z == cz and x == x1:
                        face = FACE_RIGHT
                    elif x == cx and z == z1:
                        face = FACE_BACK
                    if face is not None:
                        g.put(x, y, z, "Block_Clock", "Wall", "ClockFace", "ClockHands", yaw=face)
                        continue
                g.cube(x, y, z, "Trim" if i == height - 3 else wall_role(g, y, 0 if row == 2 else row))
    top = base + height
    if kind == "pyramid":
        return hip_roof(g, x0, x1, z0, z1, top, overhang=1)
    if kind == "spire":
        y = hip_roof(g, x0, x1, z0, z1, top, overhang=0, finial=False)
        g.put(cx, y, cz, "Block_Post", "Metal")
        g.put(cx, y + 1, cz, "Block_Post", "Metal")
        return y + 2
    if kind == "pavilion":
        # A flat top with a parapet and a small roof on four pillars.
        g.fill(x0, x1, top, top, z0, z1, "RoofFlat")
        for x, z in ((x0, z0), (x1, z0), (x0, z1), (x1, z1)):
            g.put(x, top + 1, z, "Block_Column", "Trim")
        return hip_roof(g, x0, x1, z0, z1, top + 2, overhang=0)
    raise ValueError(f"unknown tower roof {kind}")


def canopy(g, x0, x1, z_front, z_back, floor, y, every, kind="flat"):
    """A platform canopy on a row of columns: flat with its front edge bevelled towards the
    track, or a gable over the whole platform depth like a small train shed."""
    column = g.palette.styled("column", "Metal")
    xs = list(range(x0, x1 + 1, every))
    if xs[-1] != x1:
        xs.append(x1)
    for x in xs:
        for yy in range(floor, y):
            g.put(x, yy, z_front, "Block_Column", column)
    covering = "Canopy"
    if kind == "gable":
        return gable_roof(g, x0, x1, z_front - 1, z_back, y, overhang=0, ends="RoofDark", overhang_x=0)
    for x in range(x0, x1 + 1):
        g.put(x, y, z_front - 1, "Block_Slope", covering, yaw=FACE_FRONT)
        for z in range(z_front, z_back + 1):
            g.cube(x, y, z, "RoofDark" if z > z_front else covering)
    return y + 1


def lamp(g, x, z, floor, height=3):
    for y in range(floor, floor + height - 1):
        g.put(x, y, z, "Block_Post", "Metal")
    g.put(x, floor + height - 1, z, "Block_Lamp", "Metal", "Light")


def bench(g, x, z, floor):
    g.put(x, floor, z, "Block_Bench", "Wood", "Metal")


def planter(g, x, z, floor):
    g.put(x, floor, z, "Block_Planter", "Wood", g.palette.styled("greenery", "Leaf"))


def fence(g, x0, x1, z, floor, yaw=0):
    for x in range(x0, x1 + 1):
        g.put(x, floor, z, "Block_Fence", "Trim", yaw=yaw)


def wall_sign(g, x0, x1, y, z):
    """Name boards hung on the wall behind cells z (their backs against z + 1)."""
    for x in range(x0, x1 + 1):
        g.put(x, y, z, "Block_Sign", "Sign", "Letter")


def post_sign(g, x0, x1, z, floor):
    """A name board on two posts."""
    for y in range(floor, floor + 2):
        g.put(x0, y, z, "Block_Post", "Metal")
        g.put(x1, y, z, "Block_Post", "Metal")
    for x in range(x0, x1 + 1):
        g.put(x, floor + 2, z, "Block_Sign", "Sign", "Letter")


def chimney(g, x, z, height=1):
    top = g.top(x, z)
    if top < 0:
        return
    g.cube(x, top, z, "WallAccent")
    for y in range(top + 1, top + 1 + height):
        g.cube(x, y, z, "WallAccent")
    g.put(x, top + 1 + height, z, "Block_Half", g.palette.styled("chimney_cap", "Metal"))


def arcade(g, x0, x1, z, floor):
    """A colonnade: pillars under a row of arches, a flat top with a crenellated lip."""
    for x in range(x0, x1 + 1):
        if (x - x0) % 2 == 0:
            g.put(x, floor, z, "Block_Column", "Trim")
        g.put(x, floor + 1, z, "Block_Arch", "Wall", yaw=FACE_FRONT)
        g.cube(x, floor + 2, z, g.palette.styled("band", "Trim"))
        if (x - x0) % 2 == 0:
            g.cube(x, floor + 3, z, "Wall")
