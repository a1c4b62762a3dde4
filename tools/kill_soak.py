#!/usr/bin/env python3
"""Kills the headless game with SIGKILL at random moments, over and over, and checks what every
restart finds in the data folder.

    tools/kill_soak.py                    1000 kills, 4 folders side by side (about 7 minutes)
    tools/kill_soak.py --kills 50         a quick look

Each folder is one player's: a game plays itself there (--autoplay --no-draw) and is killed after
a random life of up to --max-life real seconds (start-up included), then started again on the same
folder, with the clock going on from the stamp of the record it left. The game prints what it holds
every second of its clock and what it has saved after each save (--report-progress), so after each
kill the script knows how far the game had come and compares the store with it:

- the store opens and holds a record that reads as this game's (members of their types, none
  negative);
- no reset: the record's level and stamp never go back behind the one the run started from, and
  the restart loads it (its first line has the record's level);
- no blocks lost: a restart on the same station holds at least the blocks of the record it
  started from;
- no committed save lost: the record is the last save the run reported, or a newer one;
- loss: from the last second the run reported to the record's stamp; progress (level and blocks)
  more than a save interval older than the kill is always in the record.

It prints the figures and exits 1 when any check failed. Long: not part of the tests or of CI.
Needs the ci build (cmake --preset ci && cmake --build --preset ci) or --binary.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field

SAVE_INTERVAL = 10.0  # seconds of game time between the game's periodic saves
# The stamp is in whole seconds, and a popup that holds game time holds the save timer too while
# the clock goes on: the loss allowed on the game's clock.
LOSS_LIMIT = SAVE_INTERVAL + 2.0
FIRST_START = 1767225600  # 2026-01-01, the clock of a new folder

HEARTBEAT = re.compile(
    r"^progress: (\d+) ms, level (-?\d+), blocks (-?\d+), money (-?\d+), crystals (-?\d+)$")
# Error lines about the store or the saved record: a restart that says one did not load it whole.
STORE_LINE = re.compile(r"saved game|preference store|data folder|progress will not be kept")
SAVED = re.compile(
    r"^progress: saved at (-?\d+) s, level (-?\d+), blocks (-?\d+), money (-?\d+), crystals (-?\d+)$")


@dataclass(frozen=True)
class State:
    stamp: float  # seconds of the game's clock
    level: int
    blocks: int
    money: int
    crystals: int

    def progress(self):
        return (self.level, self.blocks)


def read_record(folder):
    """The record in the folder's store: (State or None, problem or None)."""
    path = os.path.join(folder, "preferences.sqlite3")
    if not os.path.exists(path):
        return None, None
    try:
        # Read-only: this connection never checkpoints or repairs what the game left.
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)
        try:
            row = db.execute("SELECT value FROM text_values WHERE key = 'Save'").fetchone()
        finally:
            db.close()
    except sqlite3.Error as e:
        return None, f"the store does not open: {e}"
    if row is None:
        return None, None
    try:
        r = json.loads(row[0])
    except ValueError as e:
        return None, f"the record is not JSON: {e}"
    try:
        values = [r["idle"]["idleLastUpdated"], r["level"], r["buildingBlockCount"], r["money"], r["gem"]]
    except (KeyError, TypeError) as e:
        return None, f"the record lacks {e}"
    if not all(isinstance(v, int) and not isinstance(v, bool) and v >= 0 for v in values):
        return None, f"the record holds values out of their domain: {values}"
    return State(*values), None


@dataclass
class Figures:
    kills: int = 0
    restarts: int = 0
    killed_in_start_up: int = 0  # before the game reported anything
    runs_that_saved: int = 0
    saves_seen: int = 0
    losses: list = field(default_factory=list)
    other_errors: dict = field(default_factory=dict)  # error lines not about the store: count
    failures: list = field(default_factory=list)
    lock: threading.Lock = field(default_factory=threading.Lock)

    def fail(self, folder, what):
        with self.lock:
            self.failures.append(f"{os.path.basename(folder)}: {what}")


EXTRA_ARGS = []  # --content-dir, when given


def run_game(binary, folder, start, seed, life):
    """Starts the game, kills it after `life` seconds: (heartbeats, saves, error lines, exit code)."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=os.path.join(folder, "..", "config"))
    args = [binary, "--headless", "--no-draw", "--autoplay", "--report-progress", "1",
            "--frames", "1000000000", "--seed", str(seed), "--start-time", str(start),
            "--data-dir", folder] + EXTRA_ARGS
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    lines = []
    reader = threading.Thread(target=lambda: lines.extend(l.decode("utf-8", "replace").rstrip("\n")
                                                          for l in proc.stdout))
    reader.start()
    deadline = time.monotonic() + life
    while time.monotonic() < deadline and proc.poll() is None:
        time.sleep(min(0.01, max(0.0, deadline - time.monotonic())))
    early = proc.poll()
    if early is None:
        proc.send_signal(signal.SIGKILL)
    code = proc.wait()
    reader.join()
    heartbeats, saves, errors = [], [], []
    for line in lines:
        if m := HEARTBEAT.match(line):
            v = [int(x) for x in m.groups()]
            heartbeats.append(State(v[0] / 1000.0, *v[1:]))
        elif m := SAVED.match(line):
            saves.append(State(*[int(x) for x in m.groups()]))
        elif line.startswith("error:"):
            errors.append(line)
    return heartbeats, saves, errors, (code if early is not None else None), lines


def check_run(figures, folder, before, heartbeats, saves, errors, after, problem):
    if problem:
        figures.fail(folder, problem)
        return
    for e in errors:
        if STORE_LINE.search(e):
            figures.fail(folder, f"the game said: {e}")
        else:
            # Not this soak's business (a content fault, say), but shown, once each.
            with figures.lock:
                figures.other_errors[e] = figures.other_errors.get(e, 0) + 1
    if before is not None:
        if after is None:
            figures.fail(folder, f"reset: the record is gone (it was {before})")
            return
        if after.level < before.level or after.stamp < before.stamp:
            figures.fail(folder, f"reset: {after} is behind the record the run started from, {before}")
        elif after.level == before.level and after.blocks < before.blocks:
            # A resume completes the saved blocks before the crew is handed any: the record of
            # the same station never holds fewer.
            figures.fail(folder, f"blocks lost: {after} holds fewer blocks than the record the run "
                                 f"started from, {before}")
        if heartbeats and heartbeats[0].level != before.level:
            figures.fail(folder, f"the restart did not load the record: it began at level "
                                 f"{heartbeats[0].level}, the record holds {before.level}")
    if saves:
        last = saves[-1]
        if after is None or after.stamp < last.stamp or (
                after.stamp == last.stamp and after != last and after in saves[:-1]):
            figures.fail(folder, f"a committed save was lost: the store holds {after}, the last save was {last}")
    if heartbeats and after is not None:
        reached = heartbeats[-1].stamp
        loss = max(0.0, reached - after.stamp)
        with figures.lock:
            figures.losses.append(loss)
        if loss > LOSS_LIMIT:
            figures.fail(folder, f"lost {loss:.1f} s: the game had reached {heartbeats[-1]}, the store holds {after}")
        for h in heartbeats:
            if h.stamp <= reached - SAVE_INTERVAL - 1.0 and h.progress() > after.progress():
                figures.fail(folder, f"progress older than the save interval is missing: {h} vs {after}")
                break


def chain(figures, binary, folder, max_life, rng, budget):
    while True:
        with budget["lock"]:
            if budget["left"] <= 0:
                return
            budget["left"] -= 1
        before, problem = read_record(folder)
        if problem:
            figures.fail(folder, f"before a run: {problem}")
            return
        start = before.stamp if before else FIRST_START
        life = rng.uniform(0.05, max_life)
        heartbeats, saves, errors, early, lines = run_game(binary, folder, start, rng.randrange(1 << 31), life)
        if early is not None:
            figures.fail(folder, f"the game ended by itself (status {early}) before the kill: "
                         + " | ".join(lines[-5:]))
            return
        after, problem = read_record(folder)
        with figures.lock:
            figures.kills += 1
            if before is not None:
                figures.restarts += 1
            figures.killed_in_start_up += not heartbeats
            figures.runs_that_saved += bool(saves)
            figures.saves_seen += len(saves)
        check_run(figures, folder, before, heartbeats, saves, errors, after, problem)
        done = figures.kills
        if done % 100 == 0:
            print(f"  {done} kills, {len(figures.failures)} failures", flush=True)


def final_restart(figures, binary, folder):
    """One more restart after the last kill, ended normally: it must load the record too."""
    before, problem = read_record(folder)
    if problem or before is None:
        return
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=os.path.join(folder, "..", "config"))
    out = subprocess.run([binary, "--headless", "--no-draw", "--report-progress", "1", "--frames", "120",
                          "--start-time", str(before.stamp), "--data-dir", folder] + EXTRA_ARGS,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, check=False)
    text = out.stdout.decode("utf-8", "replace").splitlines()
    first = next((HEARTBEAT.match(l) for l in text if HEARTBEAT.match(l)), None)
    with figures.lock:
        figures.restarts += 1
    if out.returncode != 0 or first is None or int(first.group(2)) != before.level:
        figures.fail(folder, f"the last restart did not load level {before.level}: " + " | ".join(text[-5:]))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--kills", type=int, default=1000)
    p.add_argument("--jobs", type=int, default=4, help="folders played side by side, one game each")
    p.add_argument("--max-life", type=float, default=3.0, help="longest real seconds before a kill")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--binary", default=os.path.join(root, "build", "ci", "ramblewick"))
    p.add_argument("--content-dir", help="the content the game reads (default: the one it was built with)")
    p.add_argument("--keep", action="store_true", help="keep the data folders")
    a = p.parse_args()
    if a.content_dir:
        EXTRA_ARGS.extend(["--content-dir", os.path.abspath(a.content_dir)])
    if not os.access(a.binary, os.X_OK):
        sys.exit(f"kill_soak: no game at {a.binary}: build the ci preset first, or pass --binary")

    work = tempfile.mkdtemp(prefix="ramblewick-kill-soak-")
    folders = [os.path.join(work, f"player{i}") for i in range(a.jobs)]
    os.makedirs(os.path.join(work, "config"))
    figures = Figures()
    budget = {"left": a.kills, "lock": threading.Lock()}
    began = time.monotonic()
    print(f"kill_soak: {a.kills} kills over {a.jobs} folders in {work}", flush=True)
    threads = [threading.Thread(target=chain, args=(figures, a.binary, f, a.max_life,
                                                    random.Random(a.seed * 1000 + i), budget))
               for i, f in enumerate(folders)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for f in folders:
        final_restart(figures, a.binary, f)
    seconds = time.monotonic() - began

    records = [read_record(f)[0] for f in folders]
    losses = sorted(figures.losses)
    print(f"kills: {figures.kills}, restarts: {figures.restarts} (each checked), "
          f"killed during start-up: {figures.killed_in_start_up}, runs that saved: {figures.runs_that_saved}, "
          f"saves seen: {figures.saves_seen}")
    if losses:
        print(f"loss on the game's clock: worst {losses[-1]:.1f} s, median {losses[len(losses) // 2]:.1f} s "
              f"(limit {LOSS_LIMIT:.0f} s)")
    if figures.other_errors:
        print(f"other error lines (not about the store), {sum(figures.other_errors.values())} in all:")
        for line, n in sorted(figures.other_errors.items(), key=lambda e: -e[1])[:5]:
            print(f"  {n} x {line}")
    print("levels reached: " + ", ".join(str(r.level) if r else "-" for r in records))
    print(f"failures: {len(figures.failures)} (resets, lost saves, lost blocks, invalid records, losses beyond the limit)")
    for line in figures.failures[:20]:
        print("  " + line)
    print(f"took {seconds:.0f} s")
    if not a.keep:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if figures.failures else 0)


if __name__ == "__main__":
    main()
