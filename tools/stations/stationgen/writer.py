"""Writes a built site as a station template (the JSON tree the game instantiates)."""

import json

from .models import YAW_OFFSET

SHORT = {"Block_Cube": "Cube"}


def _num(v):
    """Whole numbers without a fraction, halves as they are."""
    return int(v) if float(v).is_integer() else round(float(v), 3)


def block_json(cell, block):
    x, y, z = cell
    shape = SHORT.get(block.mesh, block.mesh.replace("Block_", ""))
    node = {"name": f"{shape}_{x}_{y}_{z}", "position": [_num(x), _num(y + 0.5), _num(z)]}
    yaw = (block.yaw + YAW_OFFSET.get(block.mesh, 0)) % 360
    if yaw:
        node["rotation"] = [0, yaw, 0]
    node["components"] = [
        {"type": "MeshFilter", "meshName": block.mesh},
        {"type": "MeshRenderer", "materials": list(block.materials)},
    ]
    return node


def template_text(name, site):
    """The template as text: one block per line, so a change shows as a readable diff."""
    cells = sorted(site.g.cells.items(), key=lambda kv: (kv[0][1], kv[0][2], kv[0][0]))
    (x0, x1), (_, y1), (z0, z1) = site.g.extent()
    margin = 1
    collider = {
        "type": "BoxCollider",
        "center": [_num((x0 + x1) / 2), _num((y1 + 1) / 2), _num((z0 + z1) / 2)],
        "size": [_num(x1 - x0 + 1 + 2 * margin), _num(y1 + 1), _num(z1 - z0 + 1 + 2 * margin)],
    }
    root = {
        "name": name,
        "components": [{"type": "Station", "confettiPivotRoot": {"ref": "Confetti"}}, collider],
    }
    dump = lambda v: json.dumps(v, separators=(", ", ": "))
    lines = ["{"]
    lines.append(f'  "name": {dump(root["name"])},')
    lines.append(f'  "components": [')
    lines.append(",\n".join("    " + dump(c) for c in root["components"]))
    lines.append("  ],")
    lines.append('  "children": [')
    # Authored hidden: the station shows its blocks when it has initialised, and creating the
    # tree this way never enables (then disables) thousands of renderers in one frame.
    lines.append('    {"name": "Blocks", "active": false, "children": [')
    lines.append(",\n".join("      " + dump(block_json(c, b)) for c, b in cells))
    lines.append("    ]},")
    lines.append('    {"name": "Confetti", "children": [')
    points = [{"name": f"Confetti{i}", "position": [_num(p[0]), _num(p[1]), _num(p[2])]} for i, p in enumerate(site.confetti)]
    lines.append(",\n".join("      " + dump(p) for p in points))
    lines.append("    ]}")
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def model_text(m):
    """A model file: one part per line."""
    head = {k: v for k, v in m.items() if k != "parts"}
    lines = ["{"]
    for k, v in head.items():
        lines.append(f"  {json.dumps(k)}: {json.dumps(v)},")
    lines.append('  "parts": [')
    lines.append(",\n".join("    " + json.dumps(p, separators=(", ", ": ")) for p in m["parts"]))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"
