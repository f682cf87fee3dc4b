#!/usr/bin/env python3
"""Runs every ActionScript conformance case through swfplay and compares its trace output.

A case passes when its trace lines equal output.txt (a final newline ignored). Cases listed in
expected-failures.txt (name, then a one-line reason) must fail; the run fails when an unlisted
case fails or a listed one passes. Without the cases folder the test is skipped.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys

SKIP = 77


def read_expected(path):
    expected = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, reason = line.partition(" ")
            if not reason.strip():
                sys.exit(f"{path}:{number}: {name} has no reason")
            expected[name] = reason.strip()
    return expected


def read_count(case_dir):
    frames = None
    with open(os.path.join(case_dir, "test.toml"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.partition("=")
            key = key.strip()
            if key in ("num_frames", "num_ticks"):
                frames = int(value.strip())
                break
    return frames if frames is not None else 1


def run_case(swfplay, case_dir, timeout):
    frames = read_count(case_dir)
    try:
        # The player's own script limit counts wall time: under a loaded machine it would stop
        # slow scripts that finish in any real run, so it is held to the case's time limit.
        result = subprocess.run([swfplay, "test.swf", "--frames", str(frames),
                                 "--script-timeout", str(timeout)], cwd=case_dir,
                                capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return False, "timed out"
    if result.returncode != 0:
        return False, f"exit {result.returncode}: {result.stderr.decode('utf-8', 'replace')[-300:]}"
    with open(os.path.join(case_dir, "output.txt"), "rb") as f:
        expected = f.read().decode("utf-8", "replace").replace("\r\n", "\n")
    # The recorded logs end a line at a lone carriage return as well.
    # Our own lines end in "\n" alone: a "\r" before one is a traced character of its own.
    actual = result.stdout.decode("utf-8", "replace").replace("\r", "\n")
    if actual.rstrip("\n") == expected.rstrip("\n"):
        return True, ""
    want, got = expected.rstrip("\n").split("\n"), actual.rstrip("\n").split("\n")
    for i in range(max(len(want), len(got))):
        w = want[i] if i < len(want) else "<end>"
        g = got[i] if i < len(got) else "<end>"
        if w != g:
            return False, f"line {i + 1}: expected {w!r}, got {g!r}"
    return False, "differs"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--swfplay", required=True)
    parser.add_argument("--cases", required=True)
    parser.add_argument("--expected", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("only", nargs="*", help="run only these cases")
    args = parser.parse_args()
    args.swfplay = os.path.abspath(args.swfplay)

    if not os.path.isdir(args.cases):
        print(f"skipped: the conformance cases are not here ({args.cases})")
        return SKIP
    expected = read_expected(args.expected)
    cases = sorted(name for name in os.listdir(args.cases)
                   if os.path.isfile(os.path.join(args.cases, name, "test.swf")))
    if args.only:
        cases = [c for c in cases if c in args.only]

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(args.jobs, 1)) as pool:
        results = dict(zip(cases, pool.map(
            lambda c: run_case(args.swfplay, os.path.join(args.cases, c), args.timeout), cases)))

    passed = [c for c in cases if results[c][0]]
    failed = [c for c in cases if not results[c][0]]
    unexpected = [c for c in failed if c not in expected]
    fixed = [c for c in passed if c in expected]
    stale = [c for c in expected if c not in results and not args.only]
    for case in unexpected:
        print(f"FAIL {case}: {results[case][1]}")
    for case in fixed:
        print(f"PASS {case}: listed as an expected failure; take it off the list")
    for case in stale:
        print(f"LIST {case}: listed but no such case")
    if args.verbose:
        for case in failed:
            if case in expected:
                print(f"expected failure {case}: {results[case][1]}")
    print(f"{len(passed)} passed, {len(failed)} failed")
    return 1 if unexpected or fixed or stale else 0


if __name__ == "__main__":
    sys.exit(main())
