#!/usr/bin/env python3
"""A year of today's levels through the level tool: every day generated (`vorda-levels daily`),
checked (`check`: each stored solution replays through the stroke rules) and measured (`solve`).
Prints the time per day, whether every level is solvable, the Spearman rank correlation between
the level's place in its day (1 to 5) and its measures over the whole year, and whether any two
days hold the same levels.

usage: daily_year.py VORDA_LEVELS [--first 2027-01-01] [--days 365] [--jobs 4] [--kinds all]
       [--cpus 2,3,4,5] (each job pinned to one of these cores with taskset)
"""
import argparse
import datetime
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor


def ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    result = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            result[order[k]] = (i + j) / 2.0 + 1.0  # ties share their average rank
        i = j + 1
    return result


def spearman(xs, ys):
    rx, ry = ranks(xs), ranks(ys)
    n = len(xs)
    mx, my = sum(rx) / n, sum(ry) / n
    cov = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    vx = sum((a - mx) ** 2 for a in rx)
    vy = sum((b - my) ** 2 for b in ry)
    return cov / (vx * vy) ** 0.5


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--first", default="2027-01-01")
    parser.add_argument("--days", type=int, default=365)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--kinds", default="all")
    parser.add_argument("--cpus", default="")
    args = parser.parse_args()
    first = datetime.date.fromisoformat(args.first)
    cpus = [c for c in args.cpus.split(",") if c]
    work = tempfile.mkdtemp(prefix="vorda-daily-year-")

    def one_day(n):
        day = first + datetime.timedelta(days=n)
        path = f"{work}/{day.isoformat()}.xml"
        pin = ["taskset", "-c", cpus[n % len(cpus)]] if cpus else []
        child = subprocess.Popen(pin + [args.tool, "daily", day.isoformat(), "--kinds", args.kinds, "--out", path],
                                 stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            raise RuntimeError(f"daily {day} failed")
        seconds = usage.ru_utime + usage.ru_stime  # processor time: the machine is shared
        check = subprocess.run([args.tool, "check", path], capture_output=True, text=True)
        solve = subprocess.run([args.tool, "solve", path], capture_output=True, text=True, check=True)
        levels = [json.loads(line) for line in solve.stdout.splitlines()]
        with open(path, encoding="utf-8") as f:
            text = f.read()
        body = re.sub(r"<season [^>]*>", "", text)  # the header names the date
        return day, seconds,  check.returncode, check.stdout.splitlines()[-1], levels, hashlib.sha256(body.encode()).hexdigest()

    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(one_day, range(args.days)))

    times = sorted(r[1] for r in results)
    unsolvable = [(r[0], r[3]) for r in results if r[2] != 0 or r[3] != '{"checked":5,"failed":0}'
                  or any(lv["startDots"] == 0 for lv in r[4])]
    places, difficulty, dead_ends, passes, dots = [], [], [], [], []
    falling_days = 0
    for r in results:
        d = [lv["difficulty"] for lv in r[4]]
        falling_days += any(b < a for a, b in zip(d, d[1:]))
        for place, lv in enumerate(r[4], start=1):
            places.append(place)
            difficulty.append(lv["difficulty"])
            dead_ends.append(lv["deadEndMoves"])
            passes.append(lv["passes"])
            dots.append(lv["dots"])
    hashes = [r[5] for r in results]
    print(f"days {len(results)} from {first} (kinds {args.kinds}), {len(results) * 5} levels")
    print(f"generation per day (processor time of the process, incl. start-up): median {times[len(times) // 2]:.3f} s, "
          f"90th {times[int(len(times) * 0.9)]:.3f} s, max {times[-1]:.3f} s")
    print(f"levels failing check or without a solution: {len(unsolvable)} {unsolvable[:5]}")
    print(f"days whose difficulty falls somewhere from level 1 to 5: {falling_days}")
    for name, values in (("difficulty", difficulty), ("deadEndMoves", dead_ends), ("passes", passes), ("dots", dots)):
        by_place = [sum(v for p, v in zip(places, values) if p == k) / len(results) for k in range(1, 6)]
        print(f"spearman(place, {name}) = {spearman(places, values):.4f}; mean by place "
              + " ".join(f"{m:.2f}" for m in by_place))
    worst = sorted(results, key=lambda r: r[1])[-3:]
    print("slowest days: " + ", ".join(f"{r[0]} {r[1]:.3f} s" for r in worst))
    print(f"distinct days: {len(set(hashes))} of {len(hashes)}")
    subprocess.run(["rm", "-rf", work], check=True)
    return 0 if not unsolvable and len(set(hashes)) == len(hashes) else 1


if __name__ == "__main__":
    sys.exit(main())
