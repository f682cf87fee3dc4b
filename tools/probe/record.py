#!/usr/bin/env python3
"""Records the peer player's trace lines for the differential probes.

Writes the probe sources with probegen.py into FIXTURES, compiles each with as2c for SWF
versions 5 to 8 and plays it once in the peer player (headless, slow; never run by ctest).
Where peer-differences.txt gives the real player's result for a label, that result replaces
the peer's line, so the recording holds the real player's rule.

    record.py --as2c AS2C --peer RUN.mjs --fixtures DIR [GROUP...]

A description that drives the pointer ("pointer" statements) is played on its own with the
schedule as --pointer; the peer runner needs peer-pointer.patch (beside this file) for that.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import memberprobes  # noqa: E402
import probegen  # noqa: E402
import timelinemovie  # noqa: E402

TIMELINE_VERSIONS = probegen.ALL_VERSIONS
# Descriptions of the untyped actions and of paths are recorded for version-4 movies too.
EXTRA_TIMELINE_VERSIONS = {"forms_untyped": (4,), "forms_pathversions": (4,), "forms_slashcalls": (4,)}
# Clip pointer events exist from version 6; the version-9 recordings add nothing to them.
ONLY_TIMELINE_VERSIONS = {"scenes_pointerenabled": (6, 7, 8), "scenes_pointerbuttons": (6, 7, 8),
                          "scenes_pointerdrag": (6, 7, 8), "scenes_pointermouse": (6, 7, 8)}
# Families of timeline descriptions (NAME.tl, FAMILY_NAME.tl); other descriptions are movies the
# probes load.
TIMELINE_FAMILIES = ("timeline", "forms", "scenes", "builtins")


def read_overrides(path):
    """(probe-vN or probe, label) -> the real player's result."""
    overrides = {}
    if not os.path.exists(path):
        return overrides
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) >= 4:
                overrides[(parts[0], parts[1])] = parts[2]
    return overrides


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--as2c", required=True)
    parser.add_argument("--peer", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--versions", help="comma-separated SWF versions to record (all by default)")
    parser.add_argument("groups", nargs="*")
    args = parser.parse_args()
    groups = args.groups or list(probegen.GROUPS) + list(TIMELINE_FAMILIES)
    # The timeline families: one movie over several frames for each NAME.tl.
    timeline = sorted(f[:-3] for f in os.listdir(args.fixtures)
                      if f.endswith(".tl") and f.split("_")[0] in TIMELINE_FAMILIES
                      and (f[:-3] in groups or f.split("_")[0] in groups))
    # A family's name stands for its probes (members for members_string, ...).
    groups = [p for g in groups for p in probegen.GROUPS if p == g or p.startswith(g + "_")]
    chosen = set(int(v) for v in args.versions.split(",")) if args.versions else None
    probegen.write_sources(args.fixtures, groups)
    overrides = read_overrides(os.path.join(args.fixtures, "peer-differences.txt"))
    left_out = memberprobes.read_left_out(args.fixtures)

    work = tempfile.mkdtemp(prefix="probe-record-")
    jobs = []
    for group in groups:
        for version in probegen.VERSIONS[group]:
            if chosen and version not in chosen:
                continue
            movie = os.path.join(work, f"{group}-v{version}.swf")
            subprocess.run([args.as2c, os.path.join(args.fixtures, group + ".as"), "-o", movie,
                            "--swf-version", str(version)], check=True)
            jobs.append((group, version, movie, os.path.join(work, f"{group}-v{version}.txt"), 1))
    for name in timeline:
        versions = ONLY_TIMELINE_VERSIONS.get(name, EXTRA_TIMELINE_VERSIONS.get(name, ()) + TIMELINE_VERSIONS)
        for version in versions:
            if chosen and version not in chosen:
                continue
            # Each in its own folder, with the files it loads beside it.
            os.makedirs(os.path.join(work, f"{name}-v{version}"), exist_ok=True)
            movie = os.path.join(work, f"{name}-v{version}", "movie.swf")
            frames = timelinemovie.build(args.as2c, version, os.path.join(args.fixtures, name + ".tl"), movie)
            jobs.append((name, version, movie, os.path.join(work, f"{name}-v{version}.txt"), frames))
    pointers = {name: timelinemovie.pointer_schedule(os.path.join(args.fixtures, name + ".tl")) for name in timeline}
    table = os.path.join(work, "jobs.tsv")
    with open(table, "w") as f:
        for name, _, movie, out, frames in jobs:
            if not pointers.get(name):
                f.write(f"{movie}\t{frames}\t{out}\n")
    done = subprocess.run(["node", args.peer, "--batch", table, "--jobs", str(args.jobs)],
                          capture_output=True, text=True)
    statuses = done.stdout.splitlines()
    for name, _, movie, out, frames in jobs:
        if pointers.get(name):
            played = subprocess.run(["node", args.peer, movie, "--frames", str(frames), "--pointer", pointers[name]],
                                    capture_output=True, text=True)
            if played.returncode == 0:
                with open(out, "w", encoding="utf-8") as f:
                    f.write(played.stdout)
            else:
                statuses.append(f"fail\t{movie}\t{played.stderr.strip()[-200:]}")
    # One status line a job: a movie the peer could not play keeps its old recording.
    failed = set()
    for line in statuses:
        fields = line.split("\t")
        if len(fields) >= 2 and fields[0] != "ok":
            failed.add(os.path.abspath(fields[1]))
            print("peer failed: " + line, file=sys.stderr)

    for group, version, movie, out, _ in jobs:
        name = f"{group}-v{version}"
        if os.path.abspath(movie) in failed or not os.path.exists(out):
            continue
        with open(out, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for i, line in enumerate(lines):
            label, sep, _ = line.partition(" => ")
            for key in ((name, label), (group, label)):
                if sep and key in overrides:
                    lines[i] = f"{label} => {overrides[key]}"
                    break
        text = "\n".join(lines)
        if group in memberprobes.PROBES:
            text = memberprobes.keep_lines(text, version, left_out)
        elif group in probegen.GROUPS:
            text = memberprobes.keep_lines(text, version, left_out, group)
        with open(os.path.join(args.fixtures, name + ".txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(f"recorded {name}")


if __name__ == "__main__":
    main()
