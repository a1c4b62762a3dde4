"""The write-or-check step every content generator ends with: write each file it makes, or,
with --check, name the committed files that differ from what it would write."""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent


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
