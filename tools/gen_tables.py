#!/usr/bin/env python3
"""Writes the upgrade tables in content/Tables/ and checks their pacing.

Every list is a geometric series (a first value and a steady ratio per level or per station),
rounded to a tidy number. The pacing model below plays the first pass through the stations
with a player who always buys the cheapest affordable crew upgrade, and prints the minutes
each station takes; `--check` fails when a station leaves its intended band (see README.md).

    python3 tools/gen_tables.py            # write the tables and print the pacing
    python3 tools/gen_tables.py --check    # only check that the committed tables match and pace well
"""

import argparse
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLES = ROOT / "content" / "Tables"

STATIONS = 15  # three biomes of five
BIOME_SIZE = 5


def tidy(x):
    """Rounds to two significant digits (three from 1000 on), so prices read cleanly."""
    if x < 10:
        return max(1, int(round(x)))
    digits = 2 if x < 1000 else 3
    step = 10 ** (int(math.floor(math.log10(x))) - digits + 1)
    return int(round(x / step) * step)


def geometric(first, ratio, count):
    return [tidy(first * ratio ** i) for i in range(count)]


# ---- the series: (first value, ratio, entries) -------------------------------------------------
# Crew upgrades, paid in money. The list length fixes the max level (length - 1).
IN_GAME = {
    "WorkerCount": (150, 2.0, 30),   # one more builder per level
    "WorkerSpeed": (220, 2.0, 41),   # +0.2 walking speed per level
    "Package": (300, 2.0, 41),       # +1 stock per refill, +1 package shown every 3 levels
}
# Permanent upgrades. Station and TrainSelect have fixed maxima (station count - 1, and 1);
# their lists are max + 1 long. WorkerTier's list length is the tier count (tiers x ranks).
OUT_GAME = {
    "Station": (100, 1.45, STATIONS),   # crystals: skip ahead to a later station
    "TrainSelect": (0, 1.0, 2),         # the first train is owned; the second costs below
    "WorkerTier": (15, 1.25, 20),       # crystals: 4 tiers of 5 ranks, -0.02 s fetch per rank
    "UnitIncome": (150, 1.25, 60),      # money: +1 base money per block
    "OfflineEarning": (500, 2.2, 12),   # money: doubles the offline rate per level, so the
                                        # price grows a little faster than the value
}
TRAIN_SELECT_PRICE = 300  # crystals for the second train
# Supporter upgrades (and hire limit), paid in crystals. Length = max + 1.
SUPPORTERS = {
    "MegaphoneMan": (40, 1.35, 11),
    "WorkerDog": (30, 1.35, 11),
    "MedivacDrone": (35, 1.35, 11),
}
# Per station.
STATION_REWARD = (20, 1.12)       # crystals for finishing a station
TIME_ATTACK_REWARD = (10, 1.12)   # crystals for a won time-attack quest
CRAFT_TIME = (0, 4)               # hundredths of a second added to the fetch time: first, step per station
CLEAN_TIME = (0, 2)               # hundredths of a second added to the clean time
BUILD_TIME = (80, 0)              # hundredths of a second; held, read by nothing
# Build-progress rewards, three per station (25 %, 50 %, 75 %): 1 dog, 2 drone, 3 megaphone,
# any other number = that many crystals. A supporter or two per station, crystals otherwise;
# crystal handfuls grow with the station.
PROGRESS_PATTERN = [
    (1, "gem", 3), ("gem", 2, "gem"), (3, "gem", 1), ("gem", "gem", 2), (1, 3, "gem"),
]
PROGRESS_GEMS = (5, 1.15)  # crystals of a crystal marker: first, ratio per station


def build_tables():
    tables = {}
    for kind, (first, ratio, n) in IN_GAME.items():
        tables[f"InGamePrices_{kind}"] = geometric(first, ratio, n)
    for kind, (first, ratio, n) in OUT_GAME.items():
        if kind == "TrainSelect":
            tables[f"Prices_{kind}"] = [TRAIN_SELECT_PRICE, TRAIN_SELECT_PRICE]
        else:
            tables[f"Prices_{kind}"] = geometric(first, ratio, n)
    for kind, (first, ratio, n) in SUPPORTERS.items():
        tables[f"SupporterPrices_{kind}"] = geometric(first, ratio, n)
    tables["StationReward"] = geometric(STATION_REWARD[0], STATION_REWARD[1], STATIONS)
    tables["TimeAttackReward"] = geometric(TIME_ATTACK_REWARD[0], TIME_ATTACK_REWARD[1], STATIONS)
    tables["CraftTimes"] = [CRAFT_TIME[0] + CRAFT_TIME[1] * s for s in range(STATIONS)]
    tables["CleanTimes"] = [CLEAN_TIME[0] + CLEAN_TIME[1] * s for s in range(STATIONS)]
    tables["BuildTimes"] = [BUILD_TIME[0] + BUILD_TIME[1] * s for s in range(STATIONS)]
    progress = []
    for s in range(STATIONS):
        gems = tidy(PROGRESS_GEMS[0] * PROGRESS_GEMS[1] ** s)
        # Codes 1-3 are supporters, so a crystal handful must never be 1, 2 or 3.
        gems = max(gems, 4)
        for code in PROGRESS_PATTERN[s % len(PROGRESS_PATTERN)]:
            progress.append(gems if code == "gem" else code)
    tables["ProgressReward"] = progress
    return tables


def loader_file():
    return {
        "outGamePrices": {k: f"Tables/Prices_{k}" for k in OUT_GAME},
        "inGamePrices": {k: f"Tables/InGamePrices_{k}" for k in IN_GAME},
        "supporterPrices": {k: f"Tables/SupporterPrices_{k}" for k in SUPPORTERS},
        "stationReward": "Tables/StationReward",
        "timeAttackReward": "Tables/TimeAttackReward",
        "progressReward": "Tables/ProgressReward",
        "craftTimes": "Tables/CraftTimes",
        "cleanTimes": "Tables/CleanTimes",
        "buildTimes": "Tables/BuildTimes",
    }


# ---- pacing model --------------------------------------------------------------------------------
# Assumed station sizes (blocks) until the station templates give real counts: pass them with
# --blocks. Walking distance deposit -> block -> deposit, in metres.
# The first station is a short tutorial build; from the second on stations grow steadily.
def model_blocks(s):
    return 120 if s == 0 else 450 + 80 * (s - 1)


ROUND_TRIP_METRES = 12.0
BASE_MONEY = 10  # UnitIncome level 0
VIP_FACTOR = 2   # block income is always doubled


def play(tables, blocks, verbose=False):
    """Minutes per station for a player who buys the cheapest crew upgrade they can afford."""
    levels = {"WorkerCount": 0, "WorkerSpeed": 0, "Package": 0}
    money = 10
    minutes = []
    for s, n_blocks in enumerate(blocks):
        built, t, stock, refill = 0.0, 0.0, 0.0, 0.0
        dt = 0.25
        while built < n_blocks:
            workers = levels["WorkerCount"] + 1
            speed = max(7 + 0.2 * levels["WorkerSpeed"] - 0.3 * s, 6)
            craft = tables["CraftTimes"][s] * 0.01 + 0.8
            cycle = ROUND_TRIP_METRES / speed + craft + 0.8
            units = levels["Package"] + 2
            cap = (levels["Package"] // 3 + 1) * units + 10
            refill += dt
            if refill >= 3.0:
                refill -= 3.0
                stock = min(stock + units, cap)
            rate = workers / cycle
            take = min(rate * dt, stock, n_blocks - built)
            stock -= take
            before = int(built)
            built += take
            money += (int(built) - before) * BASE_MONEY * (2 * (s // BIOME_SIZE) + 1) * VIP_FACTOR
            t += dt
            # Buy while anything is affordable, cheapest first.
            while True:
                options = [(tables[f"InGamePrices_{k}"][lv], k) for k, lv in levels.items()
                           if lv + 1 < len(tables[f"InGamePrices_{k}"])]
                if not options:
                    break
                price, kind = min(options)
                if price > money:
                    break
                money -= price
                levels[kind] += 1
        minutes.append(t / 60.0)
        if verbose:
            print(f"station {s:2d}: {n_blocks:3d} blocks, {t / 60.0:4.1f} min, crew {levels}")
    return minutes


def pacing_ok(minutes):
    return 2.0 <= minutes[0] <= 4.0 and all(5.0 <= m <= 10.0 for m in minutes[1:])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="fail if the committed tables differ or pace badly")
    ap.add_argument("--blocks", type=str, default="", help="comma-separated block counts per station")
    args = ap.parse_args()

    tables = build_tables()
    files = {f"{name}.json": {"values": values} for name, values in tables.items()}
    files["UpgradeTables.json"] = loader_file()
    blocks = [int(b) for b in args.blocks.split(",")] if args.blocks else [model_blocks(s) for s in range(STATIONS)]
    minutes = play(tables, blocks, verbose=not args.check)

    if args.check:
        stale = [name for name, data in files.items()
                 if not (TABLES / name).exists() or json.loads((TABLES / name).read_text()) != data]
        if stale:
            print("tables differ from the generator: " + ", ".join(stale), file=sys.stderr)
            return 1
    else:
        TABLES.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (TABLES / name).write_text(json.dumps(data, indent=2 if name == "UpgradeTables.json" else None) + "\n")
        print(f"wrote {len(files)} files to {TABLES}")
    if not pacing_ok(minutes):
        print("pacing out of band: " + ", ".join(f"{m:.1f}" for m in minutes), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
