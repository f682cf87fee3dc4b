#!/usr/bin/env python3
"""Prints the coverage map of the differential probes.

The map's rows come from the code: every action of the interpreter's opcode table with each of
its forms, and every member of the built-ins' tables. A row is marked, for each version group
(5, 6, 7, 8 and 9 or more), with the probe families that exercise it in a recorded movie of that
version: action forms are read from the compiled probe movies' bytes (or, for what only a run
decides, from the family's declaration); members from the families' declarations.

    coverage.py --as2c AS2C [--fixtures DIR] [--unmarked] [--write | --check]

--write stores the map as FIXTURES/coverage-map.txt; --check fails when the stored map is not
what the code and the probes give now (a new action form or member, a family gone).
"""
import argparse
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import actionscan  # noqa: E402
import codetables  # noqa: E402
import probegen  # noqa: E402
import timelinemovie  # noqa: E402

GROUPS = ["5", "6", "7", "8", "9+"]

# The forms each action has besides its plain use. Forms in the bytes are found by actionscan;
# RUN_FORMS are decided by what the action is given when it runs, and families declare them.
BYTE_FORMS = {
    "Push": list(actionscan.PUSH_TYPES.values()),
    "DefineFunction2": [text for _, text in actionscan.FUNCTION2_FLAGS] +
                       ["no this, arguments or super flags", "parameter in register", "parameter by name"],
    "DefineFunction": ["with parameters", "without parameters"],
    "Try": ["catch into variable", "catch into register", "with finally", "without finally",
            "finally without catch"],
    "GetURL2": ["url to window", "load into target", "variables into level", "variables into target",
                "no variables sent", "method GET", "method POST"],
    "GetURL": ["to a window", "into a level", "into a target clip", "empty url", "fscommand"],
    "GotoFrame2": ["and play", "and stop", "scene bias"],
    "If": ["forward", "backward"],
    "Jump": ["forward", "backward"],
    "StoreRegister": ["register 0-3", "register 4 and up"],
}
RUN_FORMS = {
    "With": ["object", "clip", "primitive", "null"],
    "Enumerate": ["object", "clip", "primitive"],
    "Enumerate2": ["object", "clip", "primitive"],
    "Call": ["frame number", "frame label", "path and frame", "missing target"],
    "SetTarget": ["clip", "missing target", "back to the timeline"],
    "SetTarget2": ["clip", "missing target", "back to the timeline"],
    "GetVariable": ["slash path", "dot path"],
    "SetVariable": ["slash path", "dot path"],
}


def version_group(version):
    return "9+" if version >= 9 else str(version)


def recordings(fixtures):
    """{family probe name: [versions]} of the recorded probes."""
    found = {}
    for name in sorted(os.listdir(fixtures)):
        match = re.fullmatch(r"(.+)-v(\d+)\.txt", name)
        if match:
            found.setdefault(match.group(1), []).append(int(match.group(2)))
    return found


def declared_timeline(path):
    """The '# covers:' entries of a timeline description."""
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# covers:"):
                entries += [e.strip() for e in line[len("# covers:"):].split(";") if e.strip()]
    return entries


FAMILIES = ("timeline", "members", "scenes", "forms", "builtins")


def family(probe):
    """A probe's family: members for members_string, timeline for timeline_goto, ..."""
    head = probe.split("_")[0]
    return head if head in FAMILIES else probe


def compile_probes(as2c, fixtures, jobs, work):
    """Compiles every (probe, version) with one as2c run per kind of probe; {job: movie}."""
    movies, scripts, timelines = {}, [], []
    for probe, version in jobs:
        folder = os.path.join(work, f"{probe}-v{version}")
        os.makedirs(folder)
        movies[(probe, version)] = os.path.join(folder, "movie.swf")
        description = os.path.join(fixtures, probe + ".tl")
        if os.path.exists(description):
            timelines.append((version, description, movies[(probe, version)]))
        else:
            scripts.append("\t".join([os.path.join(fixtures, probe + ".as"), "-o", movies[(probe, version)],
                                      "--swf-version", str(version)]))
    if timelines:
        timelinemovie.build_many(as2c, timelines)
    if scripts:
        errors = timelinemovie.compile_batch(as2c, scripts, work)
        if errors:
            raise SystemExit("as2c: " + "\n".join(errors.values()))
    return movies


def build_map(as2c, fixtures):
    opcodes = codetables.opcodes()
    names = {code: name for code, name in opcodes}
    rows = {}  # entry -> {group: set(probe)}
    order = []

    def row(entry):
        if entry not in rows:
            rows[entry] = {g: set() for g in GROUPS}
            order.append(entry)
        return rows[entry]

    for code, name in opcodes:
        row(f"action {name}")
        for form in BYTE_FORMS.get(name, []) + RUN_FORMS.get(name, []):
            row(f"action {name}/{form}")
    tables = codetables.member_tables()
    for owner, members in tables.items():
        for member, kind in members:
            row(f"{kind} {owner}.{member}")
    for cls in codetables.constructors():
        row(f"constructor {cls}")

    unknown = []
    with tempfile.TemporaryDirectory(prefix="coverage-") as work:
        recorded = recordings(fixtures)
        jobs = [(probe, version) for probe, versions in recorded.items() for version in versions]

        movies = compile_probes(as2c, fixtures, jobs, work)
        scanned = {job: actionscan.scan_movie(movies[job], names) for job in jobs}
        for probe, versions in recorded.items():
            timeline = []
            if os.path.exists(os.path.join(fixtures, probe + ".tl")):
                timeline = declared_timeline(os.path.join(fixtures, probe + ".tl"))
            for version in versions:
                if version < 5:
                    continue  # the map's groups start at version 5
                group = version_group(version)
                declared = probegen.declared(probe, version, fixtures) + timeline
                for entry in scanned[(probe, version)]:
                    key = f"action {entry}"
                    if key in rows:
                        rows[key][group].add(family(probe))
                for entry in declared:
                    if entry not in rows:
                        unknown.append(f"{probe}: declares {entry!r}, which the code has no row for")
                        continue
                    if entry.startswith("action "):
                        # A run form counts where the movie holds the action itself.
                        base = entry.split("/")[0]
                        if not rows[base][group]:
                            continue
                    rows[entry][group].add(family(probe))
    return [(entry, rows[entry]) for entry in order], sorted(set(unknown))


def render(table):
    lines = ["# The differential probes' coverage map: entry, then the families that exercise it in",
             "# versions 5, 6, 7, 8 and 9+ ('-' where none). Written by tools/probe/coverage.py."]
    for entry, marks in table:
        lines.append(entry + "\t" + "\t".join(",".join(sorted(marks[g])) or "-" for g in GROUPS))
    return "\n".join(lines) + "\n"


def summary(table):
    total = len(table)
    parts = []
    for g in GROUPS:
        marked = sum(1 for _, marks in table if marks[g])
        parts.append(f"v{g}: {marked}/{total}")
    return "marked " + ", ".join(parts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--as2c", required=True)
    parser.add_argument("--fixtures", default=os.path.join(codetables.ROOT, "tests", "fixtures", "differential"))
    parser.add_argument("--unmarked", action="store_true", help="print only the rows unmarked in some group")
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    table, unknown = build_map(args.as2c, args.fixtures)
    text = render(table)
    stored = os.path.join(args.fixtures, "coverage-map.txt")
    for line in unknown:
        print(line)
    if args.write:
        with open(stored, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    elif args.check:
        with open(stored, encoding="utf-8") as f:
            if f.read() != text:
                print("the stored coverage map differs from the code and the probes; rewrite it with --write")
                return 1
    elif args.unmarked:
        for entry, marks in table:
            missing = [g for g in GROUPS if not marks[g]]
            if missing:
                print(f"{entry}\tunmarked in {' '.join(missing)}")
    else:
        sys.stdout.write(text)
    print(summary(table))
    return 1 if unknown else 0


if __name__ == "__main__":
    sys.exit(main())
