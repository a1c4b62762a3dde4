#!/usr/bin/env python3
"""Authoring preview: draws a generated station template as a PNG with a small software
renderer (orthographic, flat-shaded, z-buffered), from the track side and a little above, on
its biome's ground with the track in front. Plain Python, no packages.

    python3 tools/stations/preview.py Meadow01 [--out meadow01.png] [--size 960x640] [--yaw 35]
"""

import argparse
import json
import math
import pathlib
import struct
import sys
import tomllib
import zlib

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from stationgen.models import ALL_MODELS  # noqa: E402

CONTENT = HERE.parent.parent / "content" / "Prefab" / "stations"
GROUND = {"Meadow": "#8cc26b", "Tundra": "#e6eef3", "Desert": "#e6bf86"}
FULL = {"Block_Cube", "Block_Window", "Block_Clock"}
SKY = (0xA8, 0xD8, 0xF0)


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i : i + 2], 16) for i in (0, 2, 4))


def norm(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


# ---- model geometry, as the game's model loader builds it ------------------------------------


def rot_x(v, a):
    c, s_ = math.cos(a), math.sin(a)
    return (v[0], v[1] * c - v[2] * s_, v[1] * s_ + v[2] * c)


def rot_y(v, a):
    c, s_ = math.cos(a), math.sin(a)
    return (v[0] * c + v[2] * s_, v[1], -v[0] * s_ + v[2] * c)


def rot_z(v, a):
    c, s_ = math.cos(a), math.sin(a)
    return (v[0] * c - v[1] * s_, v[0] * s_ + v[1] * c, v[2])


def euler(v, deg):
    """Degrees applied z first, then x, then y."""
    x, y, z = (math.radians(d) for d in deg)
    return rot_y(rot_x(rot_z(v, z), x), y)


def part_polygons(p):
    h = [c * 0.5 for c in p.get("size", [1, 1, 1])]
    x, y, z = h
    shape = p.get("shape", "box")
    omit = set(p.get("omit", []))
    polys = []
    if shape == "box":
        faces = {
            "right": [(x, -y, z), (x, -y, -z), (x, y, -z), (x, y, z)],
            "left": [(-x, -y, -z), (-x, -y, z), (-x, y, z), (-x, y, -z)],
            "top": [(-x, y, z), (x, y, z), (x, y, -z), (-x, y, -z)],
            "bottom": [(-x, -y, -z), (x, -y, -z), (x, -y, z), (-x, -y, z)],
            "front": [(-x, -y, z), (x, -y, z), (x, y, z), (-x, y, z)],
            "back": [(x, -y, -z), (-x, -y, -z), (-x, y, -z), (x, y, -z)],
        }
        polys = [f for k, f in faces.items() if k not in omit]
    elif shape == "wedge":
        faces = {
            "bottom": [(-x, -y, -z), (x, -y, -z), (x, -y, z), (-x, -y, z)],
            "back": [(x, -y, -z), (-x, -y, -z), (-x, y, -z), (x, y, -z)],
            "top": [(-x, -y, z), (x, -y, z), (x, y, -z), (-x, y, -z)],
            "right": [(x, -y, z), (x, -y, -z), (x, y, -z)],
            "left": [(-x, -y, -z), (-x, -y, z), (-x, y, -z)],
        }
        polys = [f for k, f in faces.items() if k not in omit]
    elif shape in ("cylinder", "cone", "pyramid"):
        segs, off, hx, hz = p.get("segments", 8), 0.0, x, z
        if shape == "pyramid":
            segs, off, hx, hz = 4, math.pi / 4, x * math.sqrt(2), z * math.sqrt(2)
        ring = lambda a, yy: (math.cos(a) * hx, yy, -math.sin(a) * hz)
        step = 2 * math.pi / segs
        for i in range(segs):
            a0, a1 = off + step * i, off + step * (i + 1)
            b0, b1 = ring(a0, -y), ring(a1, -y)
            if shape == "cylinder":
                polys.append([b0, b1, ring(a1, y), ring(a0, y)])
                if "top" not in omit:
                    polys.append([(0, y, 0), ring(a0, y), ring(a1, y)])
            else:
                polys.append([b0, b1, (0, y, 0)])
            if "bottom" not in omit:
                polys.append([(0, -y, 0), b1, b0])
    elif shape == "sphere":
        segs = p.get("segments", 8)
        rings = max(2, segs // 2)

        def pt(r, sg):
            th, ph = math.pi * r / rings, 2 * math.pi * sg / segs
            return (math.sin(th) * math.cos(ph) * x, math.cos(th) * y, -math.sin(th) * math.sin(ph) * z)

        for r in range(rings):
            for sg in range(segs):
                a, b, c, d = pt(r, sg), pt(r, sg + 1), pt(r + 1, sg + 1), pt(r + 1, sg)
                polys.append([a, d, c] if r == 0 else [a, d, b] if r == rings - 1 else [a, d, c, b])
    centre, rotation = p.get("center", [0, 0, 0]), p.get("rotation", [0, 0, 0])
    out = []
    for poly in polys:
        pts = [euler(v, rotation) for v in poly]
        out.append([(v[0] + centre[0], v[1] + centre[1], v[2] + centre[2]) for v in pts])
    return out


MODEL_POLYGONS = {
    name: [(part.get("subMesh", 0), poly) for part in m["parts"] for poly in part_polygons(part)]
    for name, m in ALL_MODELS.items()
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.rgb = bytearray(bytes(SKY) * (w * h))
        # A soft sky gradient, lighter towards the horizon.
        for y in range(h):
            t = y / h
            c = bytes(int(SKY[i] + (255 - SKY[i]) * 0.45 * t) for i in range(3))
            self.rgb[y * w * 3 : (y + 1) * w * 3] = c * w
        self.depth = [math.inf] * (w * h)

    def polygon(self, pts, colour):
        """pts: (sx, sy, depth) corners of a planar convex polygon."""
        (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = pts[0], pts[1], pts[2]
        det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if abs(det) < 1e-9:
            return
        a = ((z1 - z0) * (y2 - y0) - (z2 - z0) * (y1 - y0)) / det
        b = ((x1 - x0) * (z2 - z0) - (x2 - x0) * (z1 - z0)) / det
        c = z0 - a * x0 - b * y0
        ys = [p[1] for p in pts]
        ymin = max(0, int(math.ceil(min(ys) - 0.5)))
        ymax = min(self.h - 1, int(math.floor(max(ys) - 0.5)))
        n = len(pts)
        col = bytes(colour)
        w = self.w
        for y in range(ymin, ymax + 1):
            fy = y + 0.5
            xs = []
            for i in range(n):
                ax, ay = pts[i][0], pts[i][1]
                bx, by = pts[(i + 1) % n][0], pts[(i + 1) % n][1]
                if (ay <= fy < by) or (by <= fy < ay):
                    xs.append(ax + (fy - ay) * (bx - ax) / (by - ay))
            if len(xs) < 2:
                continue
            xl = max(0, int(math.ceil(min(xs) - 0.5)))
            xr = min(w - 1, int(math.floor(max(xs) - 0.5)))
            row = y * w
            depth = self.depth
            rgb = self.rgb
            for x in range(xl, xr + 1):
                d = a * (x + 0.5) + b * fy + c
                if d < depth[row + x]:
                    depth[row + x] = d
                    k = (row + x) * 3
                    rgb[k : k + 3] = col

    def save_png(self, path):
        """Halves the picture (2 x 2 samples per pixel, for smooth edges) and writes a PNG."""
        w, h = self.w // 2, self.h // 2
        src, W = self.rgb, self.w
        rows = []
        for y in range(h):
            row = bytearray(b"\0")  # filter: none
            a, b = (2 * y) * W * 3, (2 * y + 1) * W * 3
            for x in range(w):
                i, j = a + 6 * x, b + 6 * x
                row += bytes((src[i + c] + src[i + 3 + c] + src[j + c] + src[j + 3 + c]) // 4 for c in range(3))
            rows.append(bytes(row))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
        pathlib.Path(path).write_bytes(png)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("name")
    ap.add_argument("--out")
    ap.add_argument("--size", default="960x640")
    ap.add_argument("--yaw", type=float, default=32.0, help="degrees the view turns from straight on")
    ap.add_argument("--pitch", type=float, default=30.0)
    args = ap.parse_args()
    tmpl = json.loads((CONTENT / f"{args.name}.json").read_text())
    palettes = tomllib.loads((HERE / "palettes.toml").read_text())
    colours = {}
    for biome, table in palettes.items():
        for role, hexc in table["colours"].items():
            colours[f"{biome.capitalize()}_{role}"] = hex_rgb(hexc)
    biome = args.name.rstrip("0123456789")

    blocks = []
    cells = {}
    for b in tmpl["children"][0]["children"]:
        comps = {c["type"]: c for c in b["components"]}
        mesh = comps["MeshFilter"]["meshName"]
        mats = comps["MeshRenderer"]["materials"]
        x, y, z = b["position"]
        yaw = b.get("rotation", [0, 0, 0])[1]
        blocks.append((mesh, mats, (x, y, z), yaw))
        cells[(round(x), round(y - 0.5), round(z))] = mesh

    w, h = (int(v) * 2 for v in args.size.split("x"))
    yaw, pitch = math.radians(args.yaw), math.radians(args.pitch)
    # The camera stands on the track side (-z), turned by `yaw`, looking down by `pitch`.
    f = norm((math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch)))
    r = norm(cross(f, (0, 1, 0)))
    u = cross(r, f)
    light = norm((-0.35, 1.0, -0.55))

    xs = [p[2][0] for p in blocks]
    ys = [p[2][1] for p in blocks]
    zs = [p[2][2] for p in blocks]
    box = [(x, y, z) for x in (min(xs) - 1, max(xs) + 1) for y in (0, max(ys) + 1) for z in (min(zs) - 4, max(zs) + 1)]
    sx = [dot(p, r) for p in box]
    sy = [dot(p, u) for p in box]
    scale = 0.9 * min(w / (max(sx) - min(sx)), h / (max(sy) - min(sy)))
    ox = w / 2 - scale * (max(sx) + min(sx)) / 2
    oy = h / 2 + scale * (max(sy) + min(sy)) / 2

    def project(p):
        return (ox + scale * dot(p, r), oy - scale * dot(p, u), dot(p, f))

    canvas = Canvas(w, h)

    def draw(poly, rgb, ambient=0.55):
        n = norm(cross(tuple(poly[1][i] - poly[0][i] for i in range(3)), tuple(poly[2][i] - poly[0][i] for i in range(3))))
        if dot(n, f) >= 0:
            return
        lit = ambient + (1 - ambient) * max(0.0, dot(n, light))
        canvas.polygon([project(p) for p in poly], tuple(min(255, int(c * lit)) for c in rgb))

    # Ground, ballast and rails in front of the platform.
    g = hex_rgb(GROUND.get(biome, "#8cc26b"))
    x0, x1 = min(xs) - 30, max(xs) + 30
    draw([(x0, 0, min(zs) - 40), (x0, 0, max(zs) + 30), (x1, 0, max(zs) + 30), (x1, 0, min(zs) - 40)], g, 0.8)
    zt = min(zs) - 2.5
    draw([(x0, 0.02, zt - 1.6), (x0, 0.02, zt + 1.6), (x1, 0.02, zt + 1.6), (x1, 0.02, zt - 1.6)], (150, 130, 115), 0.8)
    for i in range(int(x0), int(x1), 1):
        draw([(i, 0.05, zt - 1.1), (i, 0.05, zt + 1.1), (i + 0.35, 0.05, zt + 1.1), (i + 0.35, 0.05, zt - 1.1)], (110, 80, 60), 0.8)
    for rz in (zt - 0.7, zt + 0.7):
        draw([(x0, 0.12, rz - 0.06), (x0, 0.12, rz + 0.06), (x1, 0.12, rz + 0.06), (x1, 0.12, rz - 0.06)], (90, 95, 105), 0.9)

    for mesh, mats, (px, py, pz), yawdeg in blocks:
        cy, sy_ = math.cos(math.radians(yawdeg)), math.sin(math.radians(yawdeg))
        cell = (round(px), round(py - 0.5), round(pz))
        for slot, poly in MODEL_POLYGONS[mesh]:
            pts = [(x * cy + z * sy_, y, -x * sy_ + z * cy) for (x, y, z) in poly]
            # A face flat on the cell's side, against a full neighbour, is never seen.
            hidden = False
            for axis in range(3):
                for sign in (-1, 1):
                    if all(abs(v[axis] - 0.5 * sign) < 1e-4 for v in pts):
                        step = [0, 0, 0]
                        step[axis] = sign
                        nb = (cell[0] + step[0], cell[1] + step[1], cell[2] + step[2])
                        hidden = hidden or cells.get(nb) in FULL
            if hidden:
                continue
            world = [(px + x, py + y, pz + z) for (x, y, z) in pts]
            draw(world, colours.get(mats[min(slot, len(mats) - 1)], (255, 0, 255)))

    out = args.out or f"{args.name}.png"
    canvas.save_png(out)
    print(out)


if __name__ == "__main__":
    main()
