"""Turns one station description into blocks, confetti points and the site's box.

The site: a platform along the track (front, z from 0), the station building behind it (z from
the platform's depth), wings to either side, a tower in the building, a canopy over the
platform, and the small things of a platform: lamps, benches, planters, a name board."""

from . import parts
from .grid import Grid


class Site:
    def __init__(self, desc, palette):
        self.desc = desc
        self.g = Grid(palette)
        self.confetti = []

    # ---- helpers --------------------------------------------------------------------------------
    def free(self, x, y0, y1, z):
        return all(self.g.get(x, y, z) is None for y in range(y0, y1 + 1))

    def spread(self, count, x0, x1, z, y0, y1, avoid=()):
        """`count` free columns spread evenly over x0..x1 (nearest free one to each ideal spot)."""
        chosen = []
        if count <= 0:
            return chosen
        for i in range(count):
            ideal = x0 + (x1 - x0) * (i + 0.5) / count
            candidates = sorted(range(x0, x1 + 1), key=lambda x: (abs(x - ideal), x))
            for x in candidates:
                if x in chosen or x in avoid or not self.free(x, y0, y1, z):
                    continue
                chosen.append(x)
                break
        return chosen

    def place_post_sign(self, group_x0, group_x1):
        """A name board on posts at a platform end beside the building, up to three wide, where
        nothing stands over it."""
        px0, px1, pd, ph = self.px0, self.px1, self.pd, self.ph
        for width in (3, 2, 1):
            for z in (pd - 1, 1):
                spots = [(px0, group_x0 - 1), (group_x1 + 1, px1)]
                for lo, hi in spots:
                    for x0 in range(lo, hi - width + 2):
                        x1 = x0 + width - 1
                        if all(self.free(x, self.ph, self.ph + 2, z) for x in range(x0, x1 + 1)):
                            parts.post_sign(self.g, x0, x1, z, ph)
                            return
        raise ValueError(f"{self.desc['name']}: no room for a name board on the platform")

    # ---- the station -----------------------------------------------------------------------
    def build(self):
        d, g = self.desc, self.g
        p = d["platform"]
        L, pd, ph = p["length"], p["depth"], p.get("height", 1)
        px0 = -(L // 2)
        px1 = px0 + L - 1
        self.px0, self.px1, self.pd, self.ph = px0, px1, pd, ph
        parts.platform(g, px0, px1, pd, ph)
        side = d.get("stairs", "none")
        for s in (("left", "right") if side == "both" else (side,) if side in ("left", "right") else ()):
            parts.stairs(g, s, px0, px1, 1, max(1, pd - 1), ph)

        h = d["hall"]
        hw, hd, storeys = h["width"], h["depth"], h.get("storeys", 1)
        hx0 = -(hw // 2)
        hx1 = hx0 + hw - 1
        hz0, hz1 = pd, pd + hd - 1
        self.hx0, self.hx1 = hx0, hx1
        roof_kind = h.get("roof", g.palette.styled("roof", "gable"))

        group_x0, group_x1 = hx0, hx1
        w = d.get("wings")
        if w:
            ww, wd, ws = w["width"], w["depth"], w.get("storeys", 1)
            for wx0, wx1 in ((hx0 - ww, hx0 - 1), (hx1 + 1, hx1 + ww)):
                parts.plinth(g, wx0, wx1, hz0, hz0 + wd - 1, ph)
                top = parts.hall(g, wx0, wx1, hz0, hz0 + wd - 1, ph, ws, door=w.get("doors", True), rows=w.get("rows", 3))
                parts.roof(g, w.get("roof", roof_kind), wx0, wx1, hz0, hz0 + wd - 1, top)
                self.confetti.append(((wx0 + wx1) / 2, top + 3, hz0 + wd / 2))
            group_x0, group_x1 = hx0 - ww, hx1 + ww

        parts.plinth(g, hx0, hx1, hz0, hz1, ph)
        rows = h.get("rows", 3)
        wall_top = parts.hall(g, hx0, hx1, hz0, hz1, ph, storeys, rows=rows)
        roof_top = parts.roof(g, roof_kind, hx0, hx1, hz0, hz1, wall_top)
        self.confetti.append((0, roof_top + 1, (hz0 + hz1) / 2))
        for i in range(h.get("chimneys", 0)):
            x = hx0 + 1 if i % 2 == 0 else hx1 - 1
            parts.chimney(g, x, hz1 - 1 - (i // 2) * 2)

        t = d.get("tower")
        if t:
            size = t.get("size", 3)
            at = t.get("at", "centre")
            tx0 = {"centre": -(size // 2), "left": hx0, "right": hx1 - size + 1}[at]
            shaft = wall_top - ph + t["rise"]
            top = parts.tower(g, tx0, hz0, size, ph, shaft, t.get("roof", g.palette.styled("tower", "pyramid")))
            self.confetti.append((tx0 + size / 2 - 0.5, top + 1, hz0 + size / 2 - 0.5))

        c = d.get("canopy")
        canopy_y = None
        if c:
            cl = c["length"]
            cx0 = -(cl // 2)
            canopy_y = ph + c.get("height", 3)
            spans = [(cx0, cx0 + cl - 1)]
            if c.get("sides", storeys == 1):
                # Beside a low building, not in front of it: its front stays in view.
                spans = [(cx0, min(cx0 + cl - 1, group_x0 - 2)), (max(cx0, group_x1 + 2), cx0 + cl - 1)]
            for a, b in spans:
                if b - a >= 1:
                    parts.canopy(g, a, b, 1, pd - 1, ph, canopy_y, c.get("every", 3), c.get("kind", "flat"))

        if d.get("arcade"):
            parts.arcade(g, hx0, hx1, pd - 1, ph)

        sign = d.get("sign")
        if sign == "wall":
            sw = max(1, min(d.get("sign_length", 5), hw - 2))
            sx0 = -(sw // 2)
            parts.wall_sign(g, sx0, sx0 + sw - 1, ph + 2, pd - 1)
        elif sign == "canopy" and canopy_y is not None:
            sw = d.get("sign_length", 5)
            sx0 = -(sw // 2)
            parts.wall_sign(g, sx0, sx0 + sw - 1, canopy_y - 1, 0)
        elif sign == "posts":
            self.place_post_sign(group_x0, group_x1)

        if d.get("fence"):
            for x in range(px0, px1 + 1):
                if (x < group_x0 or x > group_x1) and self.free(x, ph, ph, pd - 1):
                    parts.fence(g, x, x, pd - 1, ph)

        for x in self.spread(d.get("lamps", 0), px0, px1, 1, ph, ph + 2):
            parts.lamp(g, x, 1, ph)
        door = set(range(-1, 2))
        for x in self.spread(d.get("benches", 0), px0 + 1, px1 - 1, pd - 1, ph, ph, avoid=door):
            parts.bench(g, x, pd - 1, ph)
        for x in self.spread(d.get("planters", 0), px0, px1, pd - 1, ph, ph, avoid=door):
            parts.planter(g, x, pd - 1, ph)

        self.confetti.append((px0, ph + 3, 1))
        self.confetti.append((px1, ph + 3, 1))
        return self
