#!/usr/bin/env python3
"""Resident memory of the program while a person edits and plays a tour, through its real windows.

The program runs on a virtual X server (as the end-to-end run drives it): a tour is made from the
sample theme, then each cycle drops an actor from the Gallery on the stage, moves it, undoes both,
plays the tour for a while and stops it. The resident size is read after every cycle; after the
warm-up cycles it must stay flat. Outside ctest: it runs for as long as it is told.

    bench/memory/edit_play_memory.py --program build/run/app/OstrandWalk --minutes 20 [--display 76]

On a shared machine, --display keeps the X server on a number of one's own.
"""
import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import end_to_end as e2e  # noqa: E402
from xsession import Display, Session, make_home, remove_home  # noqa: E402


class FixedDisplay(Display):
    """An X server on a display number of the caller's choosing, for a shared machine where each
    person keeps to their own number."""

    def __init__(self, number, width, height):
        super().__init__(width, height)
        self.number = number

    def __enter__(self):
        self.name = f":{self.number}"
        if os.path.exists(f"/tmp/.X11-unix/X{self.number}"):
            raise RuntimeError(f"display {self.name} is already in use")
        self.server = subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 15
        while not os.path.exists(f"/tmp/.X11-unix/X{self.number}"):
            if self.server.poll() is not None or time.monotonic() > deadline:
                self.server.kill()
                raise RuntimeError(f"Xvfb did not start on {self.name}")
            time.sleep(0.1)
        return self


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def cycle(run):
    """One round of ordinary work: a drop, a move, two undos, a few seconds of play."""
    s = run.session
    at = run.acts_at
    run.acts_dismiss_warning()
    s.click(*e2e.PLACE_ACTORS_BUTTON)
    s.settle(0.3)
    x, y = at(e2e.FIRST_ACTOR_AT)
    s.drag(e2e.PLACE_CELL, (x, y))
    s.settle(0.5)
    s.drag((x, y), (x + 40, y + 30))
    s.settle(0.3)
    s.click(*e2e.RIBBON_HOME_TAB)
    s.click(*e2e.ACTS_RIBBON_UNDO)
    s.click(*e2e.ACTS_RIBBON_UNDO)
    s.settle(0.3)
    s.click(*at(e2e.ACTS_PLAY_BUTTON))
    s.settle(3.0)
    s.click(*at(e2e.ACTS_PLAY_BUTTON))
    s.settle(0.5)
    s.check_alive()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--minutes", type=float, default=20)
    parser.add_argument("--warm-up", type=int, default=10, help="cycles before the flat line is judged")
    parser.add_argument("--out", default="/tmp/ow-memory-bench")
    parser.add_argument("--display", type=int, help="X display number to start the server on (default: a free one)")
    args = parser.parse_args()
    home = make_home()
    run = e2e.Run(argparse.Namespace(out=args.out, program=os.path.abspath(args.program)))
    run.home = home
    samples = []
    try:
        display = FixedDisplay(args.display, 1280, 1024) if args.display is not None else Display(1280, 1024)
        with display:
            run.session = Session(display, run.args.program, home, args.out)
            try:
                run.start()
                run.create_tour()
                run.first_actor(undo=False)
                pid = run.session.process.pid
                started = time.monotonic()
                print(f"tour open: {resident_mb(pid):.0f} MB", flush=True)
                while time.monotonic() - started < args.minutes * 60:
                    cycle(run)
                    samples.append((time.monotonic() - started, resident_mb(pid)))
                    print(f"cycle {len(samples):4d}  {samples[-1][0] / 60:5.1f} min  {samples[-1][1]:7.1f} MB", flush=True)
            finally:
                if run.session.alive():
                    run.session.kill()
    finally:
        remove_home(home)
    if len(samples) <= args.warm_up + 1:
        print("too few cycles to judge")
        return 1
    settled = samples[args.warm_up:]
    first, last = settled[0][1], settled[-1][1]
    peak = max(mb for _, mb in settled)
    per_cycle = (last - first) / (len(settled) - 1)
    print(f"\nafter {args.warm_up} warm-up cycles: {first:.0f} MB -> {last:.0f} MB over {len(settled) - 1} cycles "
          f"({per_cycle * 1024:+.0f} KB a cycle), peak {peak:.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
