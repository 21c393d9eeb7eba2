#!/usr/bin/env python3
"""Runs the benchmarks and writes their figures, each beside its floor from the same run, as one
markdown table headed by the machine's load.

    report.py --build BUILD --out FILE [--reference PROGRAM] [--core N] [--passes K]

The codec's rows compare with the copy of the same bytes (Floor/copy/SIZE of codec_bench) or, with
--reference, with another implementation of the codec timed on the same inputs by PROGRAM, which
is called as `PROGRAM -r ROUNDS FILE` and prints a header line and then, per file, its name, its
size and the median MB/s of compress and decompress with the state wiped and kept between calls.
Our benchmark and the reference run pinned to the same core (--core, default the last one), one
after the other, --passes times per input; the table has the medians.

The start-up and memory rows run whole processes, alternating, --process-runs times each: the
game headless from start to quit, and playing the largest level, beside bench/bare_startup (EGL, a
GL ES 2 context, the main menu's pictures loaded, the three fonts opened, nothing else); the
table has the medians of wall time, CPU time and peak resident memory.
"""

import argparse
import datetime
import json
import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time

KINDS = ["level", "season", "lowalpha", "words", "xml", "random"]
SIZES = ["1B", "100B", "292B", "1KB", "4KB", "14KB", "33KB", "40KB", "64KB", "100KB", "128KB", "300KB", "1MB"]
MEGA = 1e6

# Figures timed against a floor in the same program: (program, figure, floor, label, goal). The goal
# bounds the figure's time over the floor's; None when there is none.
TIMED_PAIRS = [
    ("levelmodel_bench", "BM_LoadLevel/150", "BM_ReadFloor/150", "load one level, 150 levels", 1.0),
    ("levelmodel_bench", "BM_LoadLevel/999", "BM_ReadFloor/999", "load one level, 999 levels", 1.0),
    ("levelmodel_bench", "BM_SaveLevel/150", "BM_ReplaceFloor/150", "save one level, 150 levels", 1.3),
    ("levelmodel_bench", "BM_SaveLevel/999", "BM_ReplaceFloor/999", "save one level, 999 levels", 1.3),
    ("packaged_season_bench", "BM_PackagedSeasonLoadLevel/1", "BM_PackagedSeasonCopyFloor/1",
     "packaged season 1: load one level", None),
    ("packaged_season_bench", "BM_PackagedSeasonLoadLevel/3", "BM_PackagedSeasonCopyFloor/3",
     "packaged season 3: load one level", None),
    ("cleared_count_bench", "BM_ClearedLevelCount", "BM_ReadThreeSeasonFiles",
     "cleared level count of the shipped seasons", None),
    ("levelcheck_bench", "BM_CheckAllBuiltInLevels", "BM_ReadAllBuiltInLevels",
     "check of the built-in levels", None),
]

# Frames timed beside the bare GLES2 program drawing the same quads and polygons in the same
# process (BareFrame.h): (program, figure, floor, label, goal). Both report their draw calls.
FRAME_PAIRS = [
    ("play_scene_bench", "BM_PlayFrameLargestLevel", "BM_BareFrameLargestLevel",
     "play frame, largest level (34 dots, 61 lines)", 1.3),
    ("play_scene_bench", "BM_PlayFrameWhileStrokingGles/1", "BM_BareFrameWhileStroking",
     "play frame while stroking", 1.3),
    ("engine_frame_bench", "BM_HeadlessFrame", "BM_BareHeadlessFrame", "headless frame, 40 sprites and 20 labels", 1.3),
]

# What the main menu loads at start-up: each button's picture with its pressed and disabled ones,
# both states of the three switches.
MENU_PICTURES = ["main_bg.png", "main_title.png"] + [
    name + variant + ".png"
    for name in ["start_normal", "start_master", "start_custom", "start_ranking", "speaker_off", "speaker_on",
                 "vibrator_off", "vibrator_on", "shapes_off", "shapes_on", "cloud_btn", "email_btn", "power"]
    for variant in ["", "_clicked", "_disabled"]]
# The game's font and its two fallbacks, by the family names fontconfig knows them by.
FONT_FAMILIES = ["DejaVu Sans", "NanumGothic", "Droid Sans Fallback"]
LARGEST_LEVEL = (3, 130)

def run_benchmark(program, pattern, core, min_time, repetitions=1):
    """Median real time (ns), bytes per second and CPU time (ns) of each benchmark matching the
    pattern."""
    command = ["taskset", "-c", str(core), program, "--benchmark_filter=" + pattern,
               "--benchmark_format=json", "--benchmark_min_time=%g" % min_time]
    if repetitions > 1:
        # The repetitions of every benchmark in the run in a random order, so that a figure and
        # its floor meet the same moments of a busy machine.
        command += ["--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true",
                    "--benchmark_enable_random_interleaving=true"]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0 or not done.stdout.strip():
        raise RuntimeError("%s failed: %s" % (os.path.basename(program), done.stderr.strip()[-300:]))
    results = {}
    counters = {}
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    for bench in json.loads(done.stdout)["benchmarks"]:
        if bench.get("error_occurred"):
            continue
        if repetitions > 1 and bench.get("aggregate_name") != "median":
            continue
        # The name without what the library appends: iterations:N, real_time, manual_time, ...
        name = "/".join(part for part in bench["run_name"].split("/")
                        if ":" not in part and not part.endswith("_time"))
        results[name] = (bench["real_time"] * scale[bench["time_unit"]], bench.get("bytes_per_second"),
                         bench["cpu_time"] * scale[bench["time_unit"]])
        counters[name] = bench
    run_benchmark.counters = counters
    return results


def run_reference(program, path, core):
    """The reference's MB/s for one file: compress wiped, compress kept, decompress wiped, kept."""
    done = subprocess.run(["taskset", "-c", str(core), program, "-r", "5", path], capture_output=True, text=True)
    lines = done.stdout.strip().splitlines()
    if done.returncode != 0 or len(lines) < 2:
        raise RuntimeError("reference failed on %s: %s" % (path, done.stderr.strip()[-300:]))
    return [float(value) for value in lines[1].split()[2:6]]


def load():
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])


def megabytes(speed):
    """MB/s in whole numbers, with three digits below 100 (a 1-byte call runs at under 1 MB/s)."""
    return "%.0f" % speed if speed >= 100 else "%.3g" % speed


def label_of(size):
    return size[:-2] + " " + size[-2:] if size.endswith(("KB", "MB")) else size[:-1] + " B"


def codec_rows(build, reference, core, passes):
    program = os.path.join(build, "bench", "codec_bench")
    rows = []
    with tempfile.TemporaryDirectory() as inputs:
        if reference:
            subprocess.run([program, "--write-inputs=" + inputs], check=True)
        for size in SIZES:
            for kind in KINDS:
                pattern = "^(Compress|Uncompress)/%s/%s/|^Floor/copy/%s/" % (kind, size, size)
                ours = {"Compress": [], "Uncompress": [], "Floor": []}
                theirs = []
                for _ in range(passes):
                    results = run_benchmark(program, pattern, core, 0.05)
                    ours["Compress"].append(results["Compress/%s/%s" % (kind, size)][1] / MEGA)
                    ours["Uncompress"].append(results["Uncompress/%s/%s" % (kind, size)][1] / MEGA)
                    ours["Floor"].append(results["Floor/copy/%s" % size][1] / MEGA)
                    if reference:
                        theirs.append(run_reference(reference, os.path.join(inputs, "%s_%s.in" % (kind, size)), core))
                floor = statistics.median(ours["Floor"])
                for column, operation in ((0, "Compress"), (2, "Uncompress")):
                    speed = statistics.median(ours[operation])
                    figure = "%s %s %s (MB/s)" % (operation.lower(), kind, label_of(size))
                    if reference:
                        wiped = statistics.median(values[column] for values in theirs)
                        kept = statistics.median(values[column + 1] for values in theirs)
                        rows.append((figure, megabytes(speed), "reference %s wiped / %s kept"
                                     % (megabytes(wiped), megabytes(kept)),
                                     "%.2f / %.2f" % (speed / wiped, speed / kept), "≥ 1.0 / ≥ 1.0"))
                    else:
                        rows.append((figure, megabytes(speed), "copy " + megabytes(floor), "%.2f" % (speed / floor), "—"))
    return rows


def timed_rows(build, core):
    rows = []
    by_program = {}
    for program, figure, floor, label, goal in TIMED_PAIRS:
        by_program.setdefault(program, []).append((figure, floor, label, goal))
    for program, pairs in by_program.items():
        names = sorted({name for figure, floor, _, _ in pairs for name in (figure, floor)})
        pattern = "^(" + "|".join(name.replace("/", "/") + "(/|$)" for name in names) + ")"
        try:
            results = run_benchmark(os.path.join(build, "bench", program), pattern, core, 0.2, repetitions=5)
        except RuntimeError as error:
            rows += [(label, "not run", str(error), "", "") for _, _, label, _ in pairs]
            continue
        for figure, floor, label, goal in pairs:
            if figure not in results or floor not in results:
                rows.append((label, "not run", "", "", ""))
                continue
            # Wall time, and the CPU time of the same runs: a disk's flush varies more than the work.
            for kind, index in (("time", 0), ("CPU", 2)):
                mine, base = results[figure][index], results[floor][index]
                rows.append((label + " (%s)" % kind, format_time(mine), "%s: %s" % (floor, format_time(base)),
                             "%.2f" % (mine / base), "≤ %.1f" % goal if goal else "—"))
    for program, figure, floor, label, goal in FRAME_PAIRS:
        pattern = "^(%s|%s)$" % (figure, floor)
        try:
            results = run_benchmark(os.path.join(build, "bench", program), pattern, core, 0.5, repetitions=3)
        except RuntimeError as error:
            rows.append((label, "not run", str(error), "", ""))
            continue
        if figure not in results or floor not in results:
            rows.append((label, "not run", "", "", ""))
            continue
        calls = {name: int(run_benchmark.counters[name].get("draw_calls", 0)) for name in (figure, floor)}
        mine, base = results[figure][0], results[floor][0]
        rows.append(("%s (time; draw calls)" % label, "%s; %d calls" % (format_time(mine), calls[figure]),
                     "bare GLES2, same quads: %s; %d calls" % (format_time(base), calls[floor]),
                     "%.2f" % (mine / base), "≤ %.1f" % goal))
    return rows


def run_process(command):
    """Wall seconds, CPU seconds and peak resident kilobytes of one run of a program."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        raise RuntimeError("%s exited with %d" % (os.path.basename(command[0]), status))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def play_script(build, source):
    """A script that draws the largest level's solution with a finger and waits for the result."""
    season, level = LARGEST_LEVEL
    shown = subprocess.run([os.path.join(build, "vorda-levels"), "show",
                            os.path.join(source, "assets", "res", "[level]rseason_%d.xml" % season), "--level", str(level)],
                           capture_output=True, text=True, check=True)
    data = [json.loads(line) for line in shown.stdout.splitlines() if line.startswith('{"level"')][0]
    cells = {dot[0]: dot[2] for dot in data["dots"]}
    points = [(30 + 35 * (cells[d] % 13), 685 - 35 * (cells[d] // 13)) for d in data["solution"]]
    lines = ["wait 1", "down %d %d" % points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        lines += ["move %.1f %.1f" % (x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4) for k in range(1, 5)]
        lines.append("wait 0.034")
    lines += ["up %d %d" % points[-1], "wait 3", "quit"]
    return "\n".join(lines) + "\n"


def process_rows(build, source, runs):
    fonts = FONT_FAMILIES
    bare = [os.path.join(build, "bench", "bare_startup")] + fonts + ["--"] + [
        os.path.join(source, "assets", "res", name) for name in MENU_PICTURES]
    game = os.path.join(build, "vorda")
    figures = {"bare": [], "quit": [], "play": []}
    with tempfile.TemporaryDirectory() as work:
        quit_script = os.path.join(work, "quit.txt")
        play_file = os.path.join(work, "play.txt")
        with open(quit_script, "w") as out:
            out.write("quit\n")
        with open(play_file, "w") as out:
            out.write(play_script(build, source))
        season, level = LARGEST_LEVEL
        for run in range(runs):
            data = os.path.join(work, "data-%d" % run)
            figures["bare"].append(run_process(bare))
            figures["quit"].append(run_process([game, "--headless", "--data-dir", data + "q", "--script", quit_script]))
            figures["play"].append(run_process([game, "--headless", "--data-dir", data + "p", "--scene",
                                                "play:normal:%d:%d" % (season, level), "--script", play_file]))
    median = {name: [statistics.median(run[k] for run in values) for k in range(3)] for name, values in figures.items()}
    bare_wall, bare_cpu, bare_rss = median["bare"]
    quit_wall, quit_cpu, quit_rss = median["quit"]
    _, _, play_rss = median["play"]
    floor = "bare_startup (EGL, GL ES 2, %d pictures, %d fonts)" % (len(MENU_PICTURES), len(fonts))
    return [
        ("start-up, headless start to quit (wall)", "%.0f ms" % (quit_wall * 1e3), "%s: %.0f ms" % (floor, bare_wall * 1e3),
         "%.2f" % (quit_wall / bare_wall), "≤ 1.1"),
        ("start-up, headless start to quit (CPU)", "%.0f ms" % (quit_cpu * 1e3), "%.0f ms" % (bare_cpu * 1e3),
         "%.2f" % (quit_cpu / bare_cpu), "≤ 1.1"),
        ("peak memory, start to quit", "%.1f MB" % (quit_rss / 1024), "%.1f MB" % (bare_rss / 1024),
         "%.2f" % (quit_rss / bare_rss), "—"),
        ("peak memory, largest level played", "%.1f MB" % (play_rss / 1024), "%.1f MB" % (bare_rss / 1024),
         "%.2f" % (play_rss / bare_rss), "≤ 1.3"),
    ]


def format_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--reference")
    parser.add_argument("--core", type=int, default=os.cpu_count() - 1)
    parser.add_argument("--passes", type=int, default=3)
    parser.add_argument("--process-runs", type=int, default=15)
    parser.add_argument("--only", choices=["codec", "timed", "process"], action="append",
                        help="only these groups of rows (all when not given)")
    args = parser.parse_args()

    started = datetime.datetime.now(datetime.timezone.utc)
    load_before = load()
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    groups = args.only or ["codec", "timed", "process"]
    rows = []
    if "codec" in groups:
        rows += codec_rows(args.build, args.reference, args.core, args.passes)
    if "timed" in groups:
        rows += timed_rows(args.build, args.core)
    if "process" in groups:
        rows += process_rows(args.build, source, args.process_runs)
    load_after = load()

    with open(args.out, "w") as out:
        out.write("# Benchmark report\n\n")
        out.write("- %s, %s, %d processors, pinned to processor %d\n"
                  % (started.strftime("%Y-%m-%d %H:%M UTC"), platform.processor() or platform.machine(),
                     os.cpu_count(), args.core))
        out.write("- load average (1, 5, 15 min): %s at the start, %s at the end\n" % (load_before, load_after))
        out.write("- medians of %d runs per codec input%s; ratios are speed over the reference's (codec) or "
                  "time over the floor's (the rest)\n\n"
                  % (args.passes, ", alternating with the reference" if args.reference else ""))
        out.write("| figure | vorda | floor or reference | ratio | goal |\n|---|---|---|---|---|\n")
        for row in rows:
            out.write("| " + " | ".join(row) + " |\n")
    print("wrote " + args.out)


if __name__ == "__main__":
    sys.exit(main())
