#!/usr/bin/env python3
"""Writes the station templates content/Prefab/stations/<name>.json from stations.toml and
palettes.toml, the block models only stations use (content/Models/Block_*.json, from
stationgen/models.py) and the palette materials (the station lines at the end of
content/Models/Materials.json). Edit a station's few lines there and run this again; commit both.

    python3 tools/stations/generate.py            # write every template
    python3 tools/stations/generate.py --check    # exit 1 if a written template is stale
    python3 tools/stations/generate.py --only Meadow03
"""

import argparse
import pathlib
import sys
import tomllib

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from stationgen.layout import Site  # noqa: E402
from stationgen.palette import Palette  # noqa: E402
from stationgen.materials import merged_table  # noqa: E402
from stationgen.models import STATION_MODELS  # noqa: E402
from stationgen.writer import model_text, template_text  # noqa: E402

CONTENT = HERE.parent.parent / "content"
OUT = CONTENT / "Prefab" / "stations"
MODELS = CONTENT / "Models"


def load():
    stations = tomllib.loads((HERE / "stations.toml").read_text())["station"]
    palettes = {k: Palette(k, v) for k, v in tomllib.loads((HERE / "palettes.toml").read_text()).items()}
    return stations, palettes


def preview_scene(stations):
    """The scene of `ramblewick --preview-station N`: a camera, the sun and the station list."""
    names = ", ".join(f'"{d["name"]}"' for d in stations)
    return f"""{{
  "name": "StationPreview",
  "objects": [
    {{ "name": "Camera", "components": [
        {{ "type": "Camera", "orthographic": true, "orthographicSize": 12, "farClipPlane": 1000,
          "fogStart": 260, "fogEnd": 700 }} ] }},
    {{ "name": "Sun", "rotation": [48, 38, 0], "components": [ {{ "type": "Light", "intensity": 1.0 }} ] }},
    {{ "name": "Stations", "components": [
        {{ "type": "StationManager", "zPosOffset": 3,
          "StationTemplateNames": [{names}] }} ] }}
  ]
}}
"""


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    ap.add_argument("--only", help="one station by name")
    args = ap.parse_args()
    stations, palettes = load()
    OUT.mkdir(parents=True, exist_ok=True)
    stale, report = [], []
    for desc in stations:
        name = desc["name"]
        if args.only and name != args.only:
            continue
        site = Site(desc, palettes[desc["biome"]]).build()
        text = template_text(name, site)
        path = OUT / f"{name}.json"
        shapes = {}
        for b in site.g.cells.values():
            shapes[b.mesh] = shapes.get(b.mesh, 0) + 1
        cubes = shapes.get("Block_Cube", 0)
        report.append(f"{name:10s} {desc.get('title', ''):24s} {len(site.g.cells):5d} blocks ({cubes} cubes)")
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(name)
        else:
            path.write_text(text)
    if not args.only:
        MODELS.mkdir(parents=True, exist_ok=True)
        outputs = [(MODELS / f"{name}.json", model_text(m), name) for name, m in STATION_MODELS.items()]
        outputs.append((CONTENT / "Scenes" / "StationPreview.json", preview_scene(stations), "StationPreview.json"))
        table = MODELS / "Materials.json"
        if table.exists():
            outputs.append((table, merged_table(table.read_text(), palettes), "Materials.json"))
        for path, text, name in outputs:
            if args.check:
                if not path.exists() or path.read_text() != text:
                    stale.append(name)
            else:
                path.write_text(text)
    report.append("names: " + ", ".join(f'"{d["name"]}"' for d in stations))
    print("\n".join(report))
    if stale:
        print("stale (run generate.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
