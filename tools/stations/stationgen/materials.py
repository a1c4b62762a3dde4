"""The stations' palette materials, kept as one block at the end of the renderer's material
table (content/Models/Materials.json): one line per material, "<Biome>_<Role>", each a toon
material with the role's colour lit and a cooler, darker tone in shadow. Everything else in
the table is left as it is."""

import json

# Roles that are not plain painted surfaces.
GLOSSY = {"Glass": 0.55, "Metal": 0.35, "Snow": 0.2, "Tile": 0.3}
GLOWING = {"Light"}


def shadow_of(hex_colour):
    """Half the lit colour plus a blue-violet ambient, like the renderer's own block colours."""
    h = hex_colour.lstrip("#")
    lit = [int(h[i : i + 2], 16) for i in (0, 2, 4)]
    ambient = (24, 28, 66)
    return "#" + "".join(f"{min(255, int(0.52 * c + a)):02x}" for c, a in zip(lit, ambient))


def material_entries(palettes):
    entries = []
    for palette in palettes.values():
        for role, colour in palette.colours.items():
            name = palette.material(role)
            if role in GLOWING:
                entry = {"shader": "Unlit", "colors": {"_Color": colour}}
            else:
                entry = {"base": "Block", "colors": {"_LitColor": colour, "_ShadowColor": shadow_of(colour)}}
                if role in GLOSSY:
                    entry["floats"] = {"_SpecStrength": GLOSSY[role]}
                if role == "Ground":
                    entry["floats"] = {"_SpecStrength": 0.0, "_RimStrength": 0.0}
            entries.append((name, entry))
    return entries


def merged_table(text, palettes):
    """The table's text with the station block replaced (or added) at its end."""
    prefixes = tuple(p.prefix + "_" for p in palettes.values())
    table = json.loads(text)
    lines = text.rstrip().split("\n")
    # Drop the station lines (one entry per line, at the end) and the closing brace.
    assert lines[-1].strip() == "}", "the material table must end with its closing brace"
    body = lines[:-1]
    while body and body[-1].strip().startswith(tuple(f'"{p}' for p in prefixes)):
        body.pop()
    if body and not body[-1].rstrip().endswith((",", "{")):
        body[-1] = body[-1].rstrip() + ","
    mine = [f"  {json.dumps(n)}: {json.dumps(e, separators=(', ', ': '))}" for n, e in material_entries(palettes)]
    others = {k for k in table if not k.startswith(prefixes)}
    clash = others & {n for n, _ in material_entries(palettes)}
    if clash:
        raise ValueError(f"material names taken: {sorted(clash)}")
    out = "\n".join(body + [",\n".join(mine), "}"]) + "\n"
    json.loads(out)  # still one valid table
    return out
