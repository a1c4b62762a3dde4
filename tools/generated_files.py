"""The write-or-check step every content generator ends with: write each file it makes, or,
with --check, name the committed files that differ from what it would write. The look
generators run through `run`, which also splices their entries into the material table."""

import argparse
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
MATERIAL_TABLE = ROOT / "content" / "Models" / "Materials.json"


def text(data):
    """A generated JSON file as it is committed: one-space indents, a newline at the end."""
    return json.dumps(data, indent=1) + "\n"


def write_or_check(outputs, script, check):
    """Writes `outputs` (path -> text); with `check`, writes nothing and returns 1 naming the
    files that are missing or differ, so a stale commit fails. `script` is named in that line."""
    stale = []
    for path, want in outputs.items():
        if check:
            if not path.exists() or path.read_text() != want:
                stale.append(str(path.relative_to(ROOT)))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(want)
    if stale:
        print(f"out of date (run {script}):", *stale, sep="\n  ")
        return 1
    return 0


def splice_materials(current, prefix, materials):
    """The material table `current` with `materials` (name -> entry, every name starting with
    `prefix`), one line each, written where that generator's entries stood, or right after the
    renderer's base entries ("Unlit") when there were none; every other entry is left as it is."""
    lines = current.rstrip().split("\n")
    at = next((i for i, l in enumerate(lines) if l.startswith(f'  "{prefix}')), None)
    lines = [l for l in lines if not l.startswith(f'  "{prefix}')]
    if at is None:
        unlit = next((i for i, l in enumerate(lines) if l.startswith('  "Unlit"')), None)
        at = unlit + 1 if unlit is not None else len(lines) - 1
    ours = [f'  "{k}": {json.dumps(v, separators=(", ", ": "))}' for k, v in materials.items()]
    before, after = lines[:at], lines[at:]
    if before and not before[-1].rstrip().endswith((",", "{")):
        before[-1] = before[-1].rstrip() + ","
    last = after and after[0].strip() == "}"
    ours = [l + "," for l in ours[:-1]] + [ours[-1] + ("" if last else ",")]
    return "\n".join(before + ours + after) + "\n"


def run(script, files, materials=None, prefix=None):
    """A look generator's command line: writes the JSON files `files()` returns (path -> data)
    and, given `materials`, splices them into the material table under `prefix`; with --check
    writes nothing and fails naming what is stale. `script` is the generator's path from the
    repository root. Returns the exit code."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    outputs = {path: text(data) for path, data in files().items()}
    if materials:
        outputs[MATERIAL_TABLE] = splice_materials(MATERIAL_TABLE.read_text(), prefix, materials)
        json.loads(outputs[MATERIAL_TABLE])  # still one valid table
    return write_or_check(outputs, script, args.check)
