#!/usr/bin/env python3
"""Plays the conformance movies at other SWF versions in swfplay and in the peer player.

Each case of version 5 or later is copied once per target version with only the header's
version byte changed (it sits before the compressed body, so FWS and CWS movies keep every
other byte). Each copy lives in a folder beside copies of the case's other files, so movies it
loads are found, and runs for the case's frame count in swfplay and in the peer. No real
recording exists for a copy: the peer's trace is the reference. Prints, per case and version,
whether the traces agree and the first differing lines, then a table per version.

    variants.py --swfplay SWFPLAY --peer RUN.mjs --cases DIR [--work DIR] [CASE...]
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys

TARGET_VERSIONS = (5, 6, 7, 8, 10)
SIGNATURES = (b"FWS", b"CWS", b"ZWS")


def read_count(case_dir):
    with open(os.path.join(case_dir, "test.toml"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.partition("=")
            if key.strip() in ("num_frames", "num_ticks"):
                return int(value.strip())
    return 1


def lifted(movie, version):
    """The movie's bytes with the header version set; None when it is no SWF."""
    if len(movie) < 8 or movie[:3] not in SIGNATURES:
        return None
    return movie[:3] + bytes([version]) + movie[4:]


def prepare(case_dir, work, version):
    """Writes the copy at VERSION into its own folder; returns its path, or None."""
    with open(os.path.join(case_dir, "test.swf"), "rb") as f:
        movie = f.read()
    if len(movie) < 8 or movie[3] < 5 or movie[3] == version:
        return None
    copy = lifted(movie, version)
    if copy is None:
        return None
    folder = os.path.join(work, os.path.basename(case_dir), f"v{version}")
    os.makedirs(folder, exist_ok=True)
    # Copies, not links: swfplay loads nothing from outside the movie's folder.
    for name in os.listdir(case_dir):
        source, copy_path = os.path.join(case_dir, name), os.path.join(folder, name)
        if name == "test.swf" or os.path.lexists(copy_path):
            continue
        if os.path.isdir(source):
            shutil.copytree(source, copy_path)
        else:
            shutil.copyfile(source, copy_path)
    target = os.path.join(folder, "test.swf")
    with open(target, "wb") as f:
        f.write(copy)
    return target


def lines_of(data):
    # A traced carriage return ends a line, as in the recorded logs.
    return data.replace("\r", "\n").rstrip("\n").split("\n")


def run_swfplay(swfplay, movie, frames, timeout):
    try:
        result = subprocess.run([swfplay, "test.swf", "--frames", str(frames),
                                 "--script-timeout", str(timeout)], cwd=os.path.dirname(movie),
                                capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, "timed out"
    if result.returncode != 0:
        return None, f"exit {result.returncode}"
    return lines_of(result.stdout.decode("utf-8", "replace")), ""


def run_peer(peer, work, jobs, count, timeout):
    """Plays every (movie, frames) in one peer batch; returns movie -> lines or None."""
    table = os.path.join(work, f"peer-jobs-{os.getpid()}.tsv")
    with open(table, "w", encoding="utf-8") as f:
        for movie, frames in jobs:
            f.write(f"{movie}\t{frames}\t{movie[:-4]}.peer.txt\n")
    done = subprocess.run(["node", peer, "--batch", table, "--jobs", str(count),
                           "--movie-timeout", str(int(timeout))], capture_output=True, text=True)
    failed = set()
    for line in done.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) >= 2 and fields[0] != "ok":
            failed.add(os.path.abspath(fields[1]))
    traces = {}
    for movie, _ in jobs:
        out = movie[:-4] + ".peer.txt"
        if os.path.abspath(movie) in failed or not os.path.exists(out):
            traces[movie] = None
            continue
        with open(out, "rb") as f:
            traces[movie] = lines_of(f.read().decode("utf-8", "replace"))
    return traces


def first_difference(ours, peers):
    for i in range(max(len(ours), len(peers))):
        a = ours[i] if i < len(ours) else "<end>"
        b = peers[i] if i < len(peers) else "<end>"
        if a != b:
            return i + 1, a, b
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--swfplay")
    parser.add_argument("--peer", required=True)
    parser.add_argument("--cases", required=True)
    parser.add_argument("--work", default="/tmp/variants")
    parser.add_argument("--versions", default=",".join(map(str, TARGET_VERSIONS)))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--reuse-peer", action="store_true",
                        help="keep peer traces from an earlier run of the same work folder")
    parser.add_argument("--peer-only", action="store_true",
                        help="only record the peer traces (for a later --reuse-peer run)")
    parser.add_argument("--recorded-only", action="store_true",
                        help="compare only the copies the peer has already played")
    parser.add_argument("--quiet", action="store_true", help="print disagreements and the table only")
    parser.add_argument("only", nargs="*", help="run only these cases")
    args = parser.parse_args()
    if not args.swfplay and not args.peer_only:
        parser.error("--swfplay is needed unless --peer-only")
    swfplay = os.path.abspath(args.swfplay or ".")
    versions = [int(v) for v in args.versions.split(",")]
    work = os.path.abspath(args.work)

    cases = sorted(name for name in os.listdir(args.cases)
                   if os.path.isfile(os.path.join(args.cases, name, "test.swf")))
    if args.only:
        cases = [c for c in cases if c in args.only]
    copies = []  # (case, version, movie, frames)
    for case in cases:
        case_dir = os.path.join(args.cases, case)
        for version in versions:
            movie = prepare(case_dir, work, version)
            if movie:
                copies.append((case, version, movie, read_count(case_dir)))
    if not copies:
        print("no copies to play")
        return 1

    if args.recorded_only:
        copies = [c for c in copies if os.path.exists(c[2][:-4] + ".peer.txt")]
        args.reuse_peer = True
    peer_jobs = [(m, n) for _, _, m, n in copies
                 if not (args.reuse_peer and os.path.exists(m[:-4] + ".peer.txt"))]
    peer = run_peer(os.path.abspath(args.peer), work, peer_jobs, args.jobs, args.timeout) if peer_jobs else {}
    if args.peer_only:
        return 0
    for _, _, movie, _ in copies:
        if movie not in peer:
            with open(movie[:-4] + ".peer.txt", "rb") as f:
                peer[movie] = lines_of(f.read().decode("utf-8", "replace"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(args.jobs, 1)) as pool:
        ours = list(pool.map(lambda c: run_swfplay(swfplay, c[2], c[3], args.timeout), copies))

    table = {v: [0, 0, 0] for v in versions}  # agree, differ, peer failed
    for (case, version, movie, _), (lines, why) in zip(copies, ours):
        reference = peer[movie]
        if reference is None:
            table[version][2] += 1
            print(f"{case} v{version}: peer failed")
            continue
        if lines is None:
            table[version][1] += 1
            print(f"{case} v{version}: DIFFER swfplay {why}")
            continue
        found = first_difference(lines, reference)
        if found is None:
            table[version][0] += 1
            if not args.quiet:
                print(f"{case} v{version}: agree")
            continue
        table[version][1] += 1
        line, a, b = found
        print(f"{case} v{version}: DIFFER line {line}\n    swfplay: {a[:160]!r}\n    peer:    {b[:160]!r}")

    print("version  agree  differ  peer-failed")
    for version in versions:
        agree, differ, failed = table[version]
        print(f"{version:7}  {agree:5}  {differ:6}  {failed:11}")
    total = [sum(t[i] for t in table.values()) for i in range(3)]
    print(f"{'all':>7}  {total[0]:5}  {total[1]:6}  {total[2]:11}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
