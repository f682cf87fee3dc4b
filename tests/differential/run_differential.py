#!/usr/bin/env python3
"""Compares the engine's trace lines for the differential probe movies with the recorded ones.

Each probe source (FIXTURES/NAME.as, or a timeline description NAME.tl) is compiled with as2c for
every SWF version that has a recording (FIXTURES/NAME-vN.txt), all in one as2c run, played with
swfplay, and compared line by line by label (the
text before " => "). Lines listed in known-differences.txt ("NAME-vN<TAB>label<TAB>reason") must
differ; the run fails when an unlisted line differs or a listed one matches.

    run_differential.py --as2c AS2C --swfplay SWFPLAY --fixtures DIR [--work DIR] [--write-known]
                        [--summary] [PROBE-vN...]
"""
import argparse
import collections
import concurrent.futures
import fnmatch
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "probe"))
import timelinemovie  # noqa: E402

ARROW = " => "


def parse_lines(text):
    """Label -> list of results, in order; a line without the arrow continues the previous result."""
    results = collections.OrderedDict()
    last = None
    for line in text.replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        label, sep, value = line.partition(ARROW)
        if sep:
            results.setdefault(label, []).append(value)
            last = label
        elif last is not None and line:
            results[last][-1] += "\n" + line
        elif line:
            results.setdefault(line, []).append("")
    return results


def in_order(text):
    """Labels each line of a timeline probe by the line before it as well, so that the order of
    lines is compared and a missing line disturbs only its neighbours."""
    out = []
    previous = "start"
    for line in text.replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        if not line:
            continue
        label, sep, value = line.partition(ARROW)
        out.append(f"{label} (after {previous}){ARROW}{value}")
        previous = label
    return "\n".join(out)


def read_known(path):
    known = {}
    if not os.path.exists(path):
        return known
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) < 3 or not parts[2].strip():
                sys.exit(f"{path}:{number}: expected probe, label and reason separated by tabs")
            known[(parts[0], parts[1])] = parts[2]
    return known


def build_movies(args, recordings, work):
    """Builds the movie of every recording (PROBE-vN) with one as2c run for the script probes and
    one for the timeline probes; returns {recording: (movie, frames, error)}."""
    built = {}
    scripts, timelines = [], []
    for recording in recordings:
        probe, version = recording.rsplit("-v", 1)
        description = os.path.join(args.fixtures, probe + ".tl")
        if os.path.exists(description):
            # A movie over several frames, assembled around scripts compiled by as2c, in its own
            # folder with the files it loads.
            folder = os.path.join(work, recording)
            os.makedirs(folder, exist_ok=True)
            timelines.append((recording, (int(version), description, os.path.join(folder, "movie.swf"))))
        else:
            movie = os.path.join(work, recording + ".swf")
            if os.path.exists(movie):
                os.remove(movie)
            scripts.append((recording, os.path.join(args.fixtures, probe + ".as"), movie, version))
    if scripts:
        lines = ["\t".join([source, "-o", movie, "--swf-version", version]) for _, source, movie, version in scripts]
        errors = timelinemovie.compile_batch(args.as2c, lines, work)
        for recording, source, movie, _ in scripts:
            built[recording] = (movie, 1, "as2c: " + errors[source] if source in errors else "")
    if timelines:
        try:
            plays = timelinemovie.build_many(args.as2c, [job for _, job in timelines])
            for (recording, job), play in zip(timelines, plays):
                built[recording] = (job[2], play, "")
        except timelinemovie.DescriptionError as e:
            for recording, job in timelines:
                built[recording] = (job[2], 0, f"timelinemovie: {e}")
    return built


def play_movie(args, movie, frames, pointer=""):
    try:
        # The probes run thousands of lines in one frame; a sanitizer build is slow, so the
        # frame's script time limit is lifted to the run's own timeout.
        command = [args.swfplay, movie, "--frames", str(frames), "--script-timeout", str(args.timeout)]
        if pointer:
            command += ["--pointer", pointer]
        played = subprocess.run(command, capture_output=True, timeout=args.timeout)
    except subprocess.TimeoutExpired:
        return None, "swfplay timed out"
    # A script stopped for its time is the run's fault; one stopped by a rule (calls nested too
    # deeply, say) is the engine's answer and its lines are compared.
    if played.returncode != 0 or b"ran too long" in played.stderr:
        return None, f"swfplay exit {played.returncode}: " + played.stderr.decode("utf-8", "replace")[-300:]
    return played.stdout.decode("utf-8", "replace"), ""


# Where each player loaded the probe movie from: the peer serves it over http from a port of its
# own, swfplay reads the file. A result naming it is compared with the place replaced.
PEER_MOVIE = re.compile(r"http://127\.0\.0\.1:\d+/\S*?\.swf")
OWN_MOVIE = re.compile(r"file://\S*?\.swf")


def compare(expected, actual):
    """Yields (label, expected, actual) for every result that differs."""
    for label, values in expected.items():
        got = actual.get(label, [])
        for i, value in enumerate(values):
            mine = got[i] if i < len(got) else "<missing>"
            if OWN_MOVIE.sub("MOVIE", mine) != PEER_MOVIE.sub("MOVIE", value):
                yield label if i == 0 else f"{label} #{i + 1}", value, mine


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--as2c", required=True)
    parser.add_argument("--swfplay", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--work")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 2))
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--write-known", action="store_true",
                        help="rewrite known-differences.txt from this run, keeping given reasons")
    parser.add_argument("--summary", action="store_true", help="print every difference")
    parser.add_argument("only", nargs="*")
    args = parser.parse_args()

    recordings = sorted(f[:-4] for f in os.listdir(args.fixtures)
                        if f.endswith(".txt") and "-v" in f and f[:-4].rsplit("-v", 1)[1].isdigit())
    every = set(recordings)
    if args.only:
        # A family is a probe's name up to the first "_" (timeline_goto belongs to timeline); a
        # pattern such as scenes_[a-f]* takes part of a family, so that a long one can be split.
        def chosen(recording):
            probe = recording.rsplit("-v", 1)[0]
            return (recording in args.only or probe in args.only or probe.split("_")[0] in args.only
                    or any(fnmatch.fnmatchcase(probe, pattern) for pattern in args.only))
        recordings = [r for r in recordings if chosen(r)]
    known_path = os.path.join(args.fixtures, "known-differences.txt")
    known = read_known(known_path)

    work = args.work or tempfile.mkdtemp(prefix="differential-")
    os.makedirs(work, exist_ok=True)

    built = build_movies(args, recordings, work)

    def one(recording):
        probe = recording.rsplit("-v", 1)[0]
        ordered = os.path.exists(os.path.join(args.fixtures, probe + ".tl"))
        arrange = in_order if ordered else (lambda text: text)
        with open(os.path.join(args.fixtures, recording + ".txt"), encoding="utf-8") as f:
            expected = parse_lines(arrange(f.read()))
        movie, frames, error = built[recording]
        if error:
            return recording, expected, None, error
        pointer = timelinemovie.pointer_schedule(os.path.join(args.fixtures, probe + ".tl")) if ordered else ""
        output, error = play_movie(args, movie, frames, pointer)
        if output is None:
            return recording, expected, None, error
        return recording, expected, parse_lines(arrange(output)), ""

    failures = []
    found = {}
    totals = [0, 0]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for recording, expected, actual, error in pool.map(one, recordings):
            count = sum(len(v) for v in expected.values())
            totals[0] += count
            if actual is None:
                failures.append(f"{recording}: {error}")
                continue
            differing = list(compare(expected, actual))
            totals[1] += count - len(differing)
            print(f"{recording}: {count - len(differing)}/{count} lines agree")
            for label, want, got in differing:
                found[(recording, label)] = (want, got)

    def listed(key):
        """The listed reason for a difference. A movie whose header says 9 or more runs the rules
        of version 8, so a difference listed for version 8 stands for it when both players give
        the same lines there as in version 8."""
        return known.get(key) or as_version_8(key)

    def as_version_8(key):
        probe, version = key[0].rsplit("-v", 1)
        same = (f"{probe}-v8", key[1])
        if int(version) >= 9 and same in known and found.get(same) == found[key]:
            return known[same]
        return None

    for key in sorted(found):
        want, got = found[key]
        if listed(key) is None:
            failures.append(f"{key[0]}: {key[1]}: expected {want!r}, got {got!r}")
        elif args.summary:
            print(f"  known {key[0]}: {key[1]}: expected {want!r}, got {got!r}")
    for key, reason in known.items():
        if key[0] in recordings and key not in found:
            failures.append(f"{key[0]}: {key[1]}: listed as a known difference ({reason}) but agrees now")
    print(f"total: {totals[1]}/{totals[0]} lines agree")

    if args.write_known:
        # Entries of recordings not run are kept; those of recordings that are gone are not.
        kept = {key: reason for key, reason in known.items() if key[0] not in recordings and key[0] in every}
        for key in found:
            if as_version_8(key) is not None:
                continue  # stands by its version-8 line
            kept[key] = known.get(key, "not yet explained")
        with open(known_path, "w", encoding="utf-8") as f:
            f.write("# Probe results where the engine still differs from the recording: probe, label, reason.\n")
            for key in sorted(kept):
                f.write(f"{key[0]}\t{key[1]}\t{kept[key]}\n")
        print(f"wrote {len(kept)} known differences")
        return 0
    limit = len(failures) if args.summary else 200
    for line in failures[:limit]:
        print(line)
    if len(failures) > limit:
        print(f"... and {len(failures) - limit} more")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
