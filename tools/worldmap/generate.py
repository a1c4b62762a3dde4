#!/usr/bin/env python3
"""Writes the world map popup, content/Ui/WorldMapPopup.json.

The map is the player's line: one node per station of tools/stations/stations.toml, in station
order, on a road that winds through one region per biome, with a trophy at the end of every
five stations. Regions, decorations and the road's curve are laid out here so that nothing
overlaps and every run of the generator writes the same file.

    python3 tools/worldmap/generate.py           # write the template
    python3 tools/worldmap/generate.py --check   # exit 1 when the committed file is stale
"""

import json
import math
import random
import sys
import tomllib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "Ui" / "WorldMapPopup.json"
STATIONS = ROOT / "tools" / "stations" / "stations.toml"

STATIONS_PER_TROPHY = 5
NODE_SIZE = 92
NODE_STEP = 190          # along the road between two stations of one region
REGION_GAP = 80          # extra room at a region's end for its trophy
FIRST_NODE_X = 150
WIND = 58                # how far the road swings up and down
ROAD_WIDTH = 20
END_TROPHY_X = -10       # the last trophy, by the last station
END_MARGIN = 400         # content beyond the last station: the view puts the last one near its right edge

# Per biome: ground, hills, node face, label, the decorations that grow there.
BIOMES = {
    "meadow": {"title": "Meadows", "ground": "#a8d98aff", "hill": "#8fcb72ff", "far": "#c3e6a8ff",
               "face": "#43a85bff", "label": "#2f7a45ff",
               "decor": [("map_tree", 46, 62, "#ffffffff", 5), ("map_flower", 22, 22, "#ee7aa4ff", 2),
                         ("map_flower", 20, 20, "#fff2a8ff", 2), ("map_rock", 34, 22, "#c9d2c0ff", 1)]},
    "tundra": {"title": "Tundra", "ground": "#dbe9f3ff", "hill": "#f6fbffff", "far": "#f0f6fbff",
               "face": "#3c8ad6ff", "label": "#2d6aa8ff",
               "decor": [("map_pine", 44, 66, "#ffffffff", 6), ("map_rock", 36, 24, "#aab8c6ff", 1)]},
    "desert": {"title": "Desert", "ground": "#f1cf94ff", "hill": "#e6b86eff", "far": "#f6dcaeff",
               "face": "#e0733aff", "label": "#b3552aff",
               "decor": [("map_cactus", 40, 54, "#ffffffff", 4), ("map_rock", 38, 25, "#d69a6aff", 2)]},
}

INK = "#27335cff"
SOFT_INK = "#4a5680ff"
PANEL = "#fff8ecff"
ROAD_DONE = "#ffb938ff"
ROAD_AHEAD = "#ffffff99"


def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": [round(pos[0], 1), round(pos[1], 1)],
            "sizeDelta": [round(size[0], 1), round(size[1], 1)]}


def at(x, y, w, h, pivot=(0.5, 0.5)):
    """A rectangle placed on the map's content: x from its left edge, y from its middle."""
    return rect((0, 0.5), (0, 0.5), pivot, (x, y), (w, h))


def centred(x, y, w, h):
    return rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (x, y), (w, h))


def stretch(left=0, bottom=0, right=0, top=0):
    r = rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))
    r["anchoredPosition"] = [round((left - right) / 2, 1), round((bottom - top) / 2, 1)]
    r["sizeDelta"] = [-(left + right), -(bottom + top)]
    return r


def image(color, sprite=None, sliced=False, raycast=False, aspect=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if aspect:
        c["preserveAspect"] = True
    return c


def text(value, size, color, alignment="MiddleCenter", wrap=False):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": alignment,
            "wrap": wrap}


def obj(name, components, children=None, active=None, rotation=None):
    o = {"name": name}
    if rotation is not None:
        o["rotation"] = [0, 0, round(rotation, 2)]
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def stations():
    with open(STATIONS, "rb") as f:
        return tomllib.load(f)["station"]


def layout(count):
    """Node centres: x from the content's left, y from its middle."""
    points = []
    for i in range(count):
        x = FIRST_NODE_X + i * NODE_STEP + (i // STATIONS_PER_TROPHY) * REGION_GAP
        y = WIND * math.sin(i * 1.15 + 0.35)
        points.append((x, round(y, 1)))
    return points


def near_road(x, y, points, margin):
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        if math.hypot(x - (ax + t * dx), y - (ay + t * dy)) < margin:
            return True
    return False


def build():
    st = stations()
    n = len(st)
    points = layout(n)
    width = points[-1][0] + END_MARGIN
    regions = []  # (biome, x0, x1, first station)
    first = 0
    while first < n:
        last = min(first + STATIONS_PER_TROPHY, n) - 1
        x0 = 0 if first == 0 else (points[first - 1][0] + points[first][0]) / 2
        x1 = width if last == n - 1 else (points[last][0] + points[last + 1][0]) / 2
        regions.append((st[first]["biome"], x0, x1, first))
        first = last + 1

    trophy_places = []
    for r, (_, x0, x1, first) in enumerate(regions):
        last = min(first + STATIONS_PER_TROPHY, n) - 1
        if last - first + 1 < STATIONS_PER_TROPHY:
            break
        if last + 1 < n:
            x = x1
            mid = (points[last][1] + points[last + 1][1]) / 2
            trophy_places.append((x, mid - 92 if mid > 0 else mid + 92))
        else:
            # Over the last station (under it when the road runs high there): the view that
            # follows the road keeps the last station left of the viewport's right edge, so a
            # trophy further right would end up out of sight.
            x, y = points[last]
            trophy_places.append((x + END_TROPHY_X, y + 112 if y < 0 else y - 150))

    rng = random.Random(20261224)
    region_objects = []
    for r, (biome, x0, x1, first) in enumerate(regions):
        b = BIOMES[biome]
        w = x1 - x0
        # A pale strip of distance at the top, the ground rising into it in soft hills, and
        # nearer hills along the bottom.
        children = [
            obj("Distance", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 96)), image(b["far"])]),
            obj("FarHills", [rect((0, 1), (1, 1), (0.5, 1), (0, -96), (0, 0))],
                [obj(f"Far{k}", [rect((0, 0), (0, 0), (0.5, 0), (w * (k + 0.5) / 3 + rng.uniform(-20, 20), -2),
                                      (w / 2.3 + rng.uniform(-10, 30), 46 + rng.uniform(0, 22))),
                                 image(b["ground"], "map_hill")])
                 for k in range(3)]),
            obj("Hills", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 80))],
                [obj(f"Hill{k}", [rect((0, 0), (0, 0), (0.5, 0), (w * (k + 0.25) / 2.5, -6),
                                       (w / 2.6, 64)), image(b["hill"], "map_hill")])
                 for k in range(3)]),
        ]
        # Decorations, scattered where they hide no station, name or road.
        decor = []
        for sprite, dw, dh, color, weight in b["decor"]:
            decor += [(sprite, dw, dh, color)] * weight
        placed = []
        tries = 0
        while len(placed) < 11 and tries < 600:
            tries += 1
            sprite, dw, dh, color = rng.choice(decor)
            x = rng.uniform(x0 + 30, x1 - 30)
            y = rng.uniform(-170, 170)
            if near_road(x, y, points, 46 + dh / 2):
                continue
            if any(math.hypot(x - px, y - py) < 92 or (abs(x - px) < 100 and -120 < y - py < 10)
                   for px, py in points):
                continue
            if any(math.hypot(x - tx, y - ty) < 70 for tx, ty in trophy_places):
                continue
            if any(math.hypot(x - qx, y - qy) < 52 for qx, qy, _ in placed):
                continue
            if y > 120 and x < x0 + 190:  # the region's name
                continue
            placed.append((x, y, (sprite, dw, dh, color)))
        placed.sort(key=lambda p: -p[1])  # lower ones in front
        for k, (x, y, (sprite, dw, dh, color)) in enumerate(placed):
            scale = rng.uniform(0.85, 1.2)
            children.append(obj(f"Decor{k}", [at(x - x0, y, dw * scale, dh * scale),
                                                image(color, sprite, aspect=True)]))
        children.append(obj("Name", [rect((0, 1), (0, 1), (0, 1), (18, -14), (172, 40)),
                                     image(b["label"], "pill", sliced=True)],
                            [obj("Text", [stretch(), text(f"<b>{b['title']}</b>", 22, "#ffffffff")])]))
        region_objects.append(obj(f"Region{r}", [rect((0, 0), (0, 1), (0, 0.5), (x0, 0), (w, 0)),
                                                 image(b["ground"])], children))

    # Where the stations will be: a faint spot each, under the nodes.
    slots = [obj(f"Slot{i}", [at(x, y, 62, 62), image("#ffffff73", "circle")],
                 [obj("Number", [stretch(), text(f"<b>{i + 1}</b>", 26, "#27335c66")])])
             for i, (x, y) in enumerate(points)]

    roads = []
    for i in range(n - 1):
        (ax, ay), (bx, by) = points[i], points[i + 1]
        length = math.hypot(bx - ax, by - ay)
        angle = math.degrees(math.atan2(by - ay, bx - ax))
        roads.append(obj(f"Road{i}", [at(ax, ay, length, ROAD_WIDTH, pivot=(0, 0.5)),
                                      image(ROAD_AHEAD, "pill", sliced=True),
                                      {"type": "RectFill", "fill": {"ref": f"Map/Viewport/Content/Roads/Road{i}/Fill"}}],
                         [obj("Fill", [stretch(), image(ROAD_DONE, "pill", sliced=True)],
                              [obj("Shine", [rect((0, 1), (1, 1), (0.5, 1), (0, -3), (-12, 5)),
                                             image("#fff2c0b0", "pill", sliced=True)]),
                               obj("Head", [rect((1, 0.5), (1, 0.5), (0.5, 0.5), (0, 0), (0, 0))])])],
                         rotation=angle))

    trophy_slots, trophies = [], []
    for t, (x, y) in enumerate(trophy_places):
        trophy_slots.append(obj(f"TrophySlot{t}", [at(x, y, 86, 86), image("#ffffff59", "circle")],
                                [obj("Icon", [centred(0, 2, 58, 58), image("#27335c33", "trophy", aspect=True)])]))
        trophies.append(obj(f"Trophy{t}", [at(x, y, 86, 86), image("#fff8ecff", "circle"),
                                           {"type": "ClipPlayer", "clips": ["Clips/WorldMapTrophyAppear"],
                                            "defaultClip": "WorldMapTrophyAppear", "playAutomatically": True}],
                            [obj("Glow", [centred(0, 0, 110, 110), image("#ffe27a66", "circle")]),
                             obj("Ring", [centred(0, 0, 86, 86), image("#ffc93cff", "circle")]),
                             obj("Disc", [centred(0, 0, 74, 74), image("#fff8ecff", "circle")]),
                             obj("Icon", [centred(0, 3, 60, 60), image("#ffffffff", "trophy", aspect=True)]),
                             obj("Count", [centred(0, -52, 74, 26), image("#ffc93cff", "pill", sliced=True)],
                                 [obj("Text", [stretch(), text(f"<b>{(t + 1) * STATIONS_PER_TROPHY}</b>", 18, INK)])])],
                            active=False))

    nodes = []
    for i, (x, y) in enumerate(points):
        b = BIOMES[st[i]["biome"]]
        title = st[i].get("title", st[i]["name"])
        name_size = 17 if len(title) <= 16 else 15
        nodes.append(obj(f"Node{i}", [at(x, y, NODE_SIZE, NODE_SIZE),
                                      {"type": "ClipPlayer", "clips": [
                                          "Clips/WorldMapNodeAppear", "Clips/WorldMapNodeClear",
                                          "Clips/WorldMapNodeAppearIdle", "Clips/WorldMapNodeClearIdle"]}],
                         [obj("Halo", [centred(0, 0, 132, 132), image("#ffffff80", "circle")], active=False),
                          obj("Shadow", [centred(0, -5, NODE_SIZE, NODE_SIZE), image("#1b234040", "circle")]),
                          obj("Body", [centred(0, 0, NODE_SIZE, NODE_SIZE)],
                              [obj("Ring", [stretch(), image("#ffffffff", "circle")]),
                               obj("Face", [centred(0, 0, 76, 76), image(b["face"], "circle")]),
                               obj("Number", [stretch(), text(f"<b>{i + 1}</b>", 36, "#ffffffff")])]),
                          obj("Name", [centred(0, -70, 12 + name_size * 0.56 * len(title), 28),
                                       image("#fff8ecdd", "pill", sliced=True)],
                              [obj("Text", [stretch(), text(title, name_size, INK)])]),
                          obj("Check", [centred(30, 30, 38, 38), image("#5ccb5fff", "circle")],
                              [obj("Icon", [centred(0, 0, 26, 26), image("#ffffffff", "check", aspect=True)])],
                              active=False),
                          obj("Pin", [centred(0, 92, 64, 82)],
                              [obj("Shape", [stretch(), image("#ffffffff", "pin", aspect=True)]),
                               obj("Train", [centred(0, 11, 34, 34), image("#ffffffff", "train", aspect=True)])],
                              active=False)],
                         active=i == 0))

    content = obj("Content", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (width, 0))],
                  [obj("Regions", [stretch()], region_objects),
                   obj("Slots", [stretch()], slots),
                   obj("Roads", [stretch()], roads),
                   obj("TrophySlots", [stretch()], trophy_slots),
                   obj("Trophies", [stretch()], trophies),
                   obj("Nodes", [stretch()], nodes)])

    viewport = obj("Viewport", [stretch(18, 124, 18, 130), image("#ffffffff", raycast=True), {"type": "RectMask"},
                                {"type": "ScrollRect", "content": {"ref": "Map/Viewport/Content"},
                                 "horizontal": True, "vertical": False, "movementType": "Elastic",
                                 "elasticity": 0.1, "elasticPower": 0.5, "inertia": True,
                                 "decelerationRate": 0.135, "scrollSensitivity": 1}],
                   [content])

    def button(name, color, label, icon, active, closes=False):
        children = [obj("Label", [stretch(24, 8, 84 if icon else 24, 0), text(f"<b>{label}</b>", 38, "#ffffffff")])]
        if icon:
            children.append(obj("Icon", [rect((1, 0.5), (1, 0.5), (1, 0.5), (-26, 4), (52, 52)),
                                         image("#ffffffff", icon, aspect=True)]))
        return obj(name, [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 22), (320, 88)),
                          image(color, "button", sliced=True, raycast=True), {"type": "Button"}]
                   # Esc and the game's autoplay close a popup through its closing button.
                   + ([{"type": "PopupButton", "popup": {"ref": ""}, "show": False}] if closes else []),
                   children, active=active)

    panel = obj("Map", [rect((0.03, 0.5), (0.97, 0.5), (0.5, 0.5), (0, 0), (0, 640)),
                        image(PANEL, "panel_shadow", sliced=True, raycast=True)],
                [obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -16), (-200, 58)), text("<b>World Map</b>", 44, INK)]),
                 obj("TutorialText", [rect((0, 1), (1, 1), (0.5, 1), (0, -70), (-60, 56)),
                                      text("Every station you finish adds a stop to your line. Five stops win a trophy!",
                                           22, SOFT_INK, wrap=True)]),
                 obj("CrossPromo", [rect((0, 1), (1, 1), (0.5, 1), (0, -70), (-60, 56))], active=False),
                 obj("Frame", [stretch(12, 118, 12, 124), image("#e9dcc4ff", "panel", sliced=True)]),
                 viewport,
                 obj("Next", [], []),  # placeholder replaced below
                 ])
    panel["children"] = [c for c in panel["children"] if c["name"] != "Next"]
    panel["children"].append(button("CloseButton", "#4fb3ffff", "Close", None, True, closes=True))
    panel["children"].append(button("NextButton", "#5ccb5fff", "Next", "arrow_right", False))

    refs = lambda names: [{"ref": f"Map/Viewport/Content/{n}"} for n in names]
    popup = {"type": "WorldMapPopup",
             "scroll": {"ref": "Map/Viewport"},
             "trophies": refs(f"Trophies/Trophy{t}" for t in range(len(trophies))),
             "roads": refs(f"Roads/Road{i}" for i in range(n - 1)),
             "nodes": refs(f"Nodes/Node{i}" for i in range(n)),
             "closeBtn": {"ref": "Map/CloseButton"},
             "nextBtn": {"ref": "Map/NextButton"},
             "crossPromo": {"ref": "Map/CrossPromo"},
             "tutorialText": {"ref": "Map/TutorialText"},
             "nodeAppearClip": "WorldMapNodeAppear",
             "nodeClearClip": "WorldMapNodeClear",
             "nodeAppearIdleClip": "WorldMapNodeAppearIdle",
             "nodeClearIdleClip": "WorldMapNodeClearIdle",
             "roadStretchTime": 1.2, "trophyDelay": 0.3, "roadStretchTrophyDelay": 0.9}
    return obj("WorldMap", [stretch(), {"type": "CanvasGroup"},
                            {"type": "ClipPlayer", "clips": ["Clips/UiAppear", "Clips/UiDisappear"]},
                            {"type": "AppearUi", "anim": {"ref": ""}}, popup],
               [obj("Dimmer", [stretch(), image("#1b234099", raycast=True)]), panel])


def dump(node, indent=0):
    """One scene object per block, each component on one line: small, and readable in a diff."""
    pad = " " * indent
    parts = [f'{pad} "name": {json.dumps(node["name"])}']
    for key in ("rotation", "active"):
        if key in node:
            parts.append(f'{pad} "{key}": {json.dumps(node[key])}')
    comps = ",\n".join(f"{pad}  " + json.dumps(c, separators=(", ", ": ")) for c in node["components"])
    parts.append(f'{pad} "components": [\n{comps}\n{pad} ]')
    if node.get("children"):
        kids = ",\n".join(dump(c, indent + 2) for c in node["children"])
        parts.append(f'{pad} "children": [\n{kids}\n{pad} ]')
    return pad + "{\n" + ",\n".join(parts) + "\n" + pad + "}"


def render():
    tree = build()
    text = dump(tree) + "\n"
    assert json.loads(text) == tree
    return text


def main():
    out = render()
    if "--check" in sys.argv:
        if not OUT.exists() or OUT.read_text() != out:
            print(f"{OUT.relative_to(ROOT)} is stale: run tools/worldmap/generate.py", file=sys.stderr)
            return 1
        return 0
    OUT.write_text(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
