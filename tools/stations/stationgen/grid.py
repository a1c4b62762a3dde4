"""A voxel grid of station blocks: one block per cell, each a mesh, its materials and a yaw."""

from dataclasses import dataclass


from .models import SLOTS as SHAPES


@dataclass(frozen=True)
class Block:
    mesh: str
    materials: tuple
    yaw: int = 0  # degrees about y; 0, 90, 180 or 270


class Grid:
    """Cells keyed (x, y, z): x across the site, y up, z from the track (front, 0) backwards.

    Later writes replace earlier ones, so a feature drawn after another carves into it; no
    cell ever holds two blocks."""

    def __init__(self, palette):
        self.palette = palette
        self.cells = {}

    def material(self, role):
        return self.palette.material(role)

    def put(self, x, y, z, mesh, *roles, yaw=0):
        if mesh not in SHAPES:
            raise ValueError(f"unknown shape {mesh}")
        if len(roles) != SHAPES[mesh]:
            raise ValueError(f"{mesh} takes {SHAPES[mesh]} materials, got {roles}")
        self.cells[(x, y, z)] = Block(mesh, tuple(self.material(r) for r in roles), yaw % 360)

    def cube(self, x, y, z, role):
        self.put(x, y, z, "Block_Cube", role)

    def fill(self, x0, x1, y0, y1, z0, z1, role):
        """Solid cubes over inclusive ranges."""
        for y in range(y0, y1 + 1):
            for z in range(z0, z1 + 1):
                for x in range(x0, x1 + 1):
                    self.cube(x, y, z, role)

    def clear(self, x0, x1, y0, y1, z0, z1):
        for y in range(y0, y1 + 1):
            for z in range(z0, z1 + 1):
                for x in range(x0, x1 + 1):
                    self.cells.pop((x, y, z), None)

    def get(self, x, y, z):
        return self.cells.get((x, y, z))

    def top(self, x, z):
        """Highest occupied y of a column, or -1."""
        ys = [y for (cx, y, cz) in self.cells if cx == x and cz == z]
        return max(ys) if ys else -1

    def extent(self):
        xs = [c[0] for c in self.cells]
        ys = [c[1] for c in self.cells]
        zs = [c[2] for c in self.cells]
        return (min(xs), max(xs)), (min(ys), max(ys)), (min(zs), max(zs))
