#!/usr/bin/env python3
"""Opens a page in headless Chromium, waits for the web player on it to show a still picture of
its movie and saves that picture (the player's box only) as PNG.

    web_page_shot.py URL OUT.png [--size WxH] [--timeout SEC] [--renderer NAME] [--chromium PATH]
    web_page_shot.py URL OUT.txt --text [--timeout SEC] [--chromium PATH]

The browser keeps its default autoplay policy, as a person has it: sound waits for a click, so a
page that plays by itself must start the movie muted. The player's state line (with --verbose)
tells whether the movie plays. With --text the page's words are saved instead, once it is loaded.

Chromium is driven over its DevTools pipe (file descriptors 3 and 4), so nothing but Python's
standard library is needed. --renderer sets the player's preferred renderer before the page's
scripts run (a machine without a GPU draws WebGL in software, which costs the player seconds to
set up; "canvas" draws the same picture at once). Exit status: 0 picture saved, 1 the page never showed a still,
playing movie (the reason on stderr, the last picture saved anyway when there was one), 2 usage,
77 Chromium cannot start here.
"""

import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

CANNOT_START = 77

# The player's element and its box; null until the player has its movie.
PLAYER_STATE = """(() => {
    const player = document.querySelector("ruffle-embed, ruffle-object, ruffle-player");
    if (!player) return null;
    const box = player.getBoundingClientRect();
    // The unmute control lies over the whole movie while the browser holds sound back: it is
    // noted, then set aside so that the picture shows the movie itself.
    const overlay = player.shadowRoot && player.shadowRoot.getElementById("unmute-overlay");
    const muted = !!overlay && getComputedStyle(overlay).display !== "none";
    if (overlay)
        overlay.style.visibility = "hidden";
    return {ready: player.readyState === 2 || !!player.metadata,
            playing: !!player.isPlaying, muted: muted,
            x: box.x, y: box.y, width: box.width, height: box.height};
})()"""


class ChromiumGone(Exception):
    pass


class Chromium:
    def __init__(self, executable, width, height):
        self.profile = tempfile.mkdtemp(prefix="ow-chromium-")
        # A file, not a pipe: a chatty browser must never wait for us to read its messages.
        self.log = tempfile.TemporaryFile()
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def wire_pipe():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.process = subprocess.Popen(
            [executable, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + self.profile, "--no-proxy-server", "--remote-debugging-pipe",
             "--hide-scrollbars", "--enable-unsafe-swiftshader",
             "--window-size=%d,%d" % (width, height), "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.log,
            pass_fds=(3, 4), preexec_fn=wire_pipe)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        try:
            os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        except OSError as error:
            raise ChromiumGone(str(error))
        while True:
            reply = self.read()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})

    def read(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise ChromiumGone("Chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except (ChromiumGone, RuntimeError):
            pass
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def error_text(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-2000:]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("url")
    parser.add_argument("out")
    parser.add_argument("--size", default="816x616")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--renderer", default=None)
    parser.add_argument("--chromium", default=None)
    parser.add_argument("--verbose", action="store_true", help="report each step on stderr")
    parser.add_argument("--text", action="store_true", help="save the page's words, not the player's picture")
    args = parser.parse_args()
    try:
        width, height = (int(v) for v in args.size.split("x"))
    except ValueError:
        parser.error("bad --size")

    executable = args.chromium or shutil.which("chromium") or shutil.which("chromium-browser")
    if not executable:
        print("Chromium is not installed (scripts/setup installs it)", file=sys.stderr)
        return CANNOT_START
    started = time.monotonic()

    def report(step):
        if args.verbose:
            print("%.2f s: %s" % (time.monotonic() - started, step), file=sys.stderr)

    try:
        browser = Chromium(executable, width, height)
    except OSError as error:
        print("Chromium cannot start: %s" % error, file=sys.stderr)
        return CANNOT_START
    try:
        try:
            target = browser.send("Target.createTarget", {"url": "about:blank"})
        except ChromiumGone as error:
            browser.process.wait()
            print("Chromium cannot start (%s): %s" % (error, browser.error_text()), file=sys.stderr)
            return CANNOT_START
        report("browser started")
        attached = browser.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})
        browser.session = attached["sessionId"]
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        if args.renderer:
            # Scripts for new documents run only with the page's events on.
            browser.send("Page.enable")
            browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": "window.RufflePlayer = {config: %s};"
                         % json.dumps({"preferredRenderer": args.renderer})})
        browser.send("Page.navigate", {"url": args.url})
        report("page opened")
        return page_text(browser, args) if args.text else capture(browser, args)
    except (ChromiumGone, RuntimeError) as error:
        print("the browser failed: %s %s" % (error, browser.error_text()), file=sys.stderr)
        return 1
    finally:
        browser.close()
        report("browser closed")


def page_text(browser, args):
    """Waits for the page to load and saves the words it shows."""
    deadline = time.monotonic() + args.timeout
    while time.monotonic() < deadline:
        time.sleep(0.25)
        result = browser.send("Runtime.evaluate", {"expression": "document.readyState == 'complete' ? "
                                                   "document.body.innerText : null", "returnByValue": True})
        text = result.get("result", {}).get("value")
        if text is not None:
            with open(args.out, "w", encoding="utf-8") as out:
                out.write(text)
            return 0
    print("the page did not load within %g s" % args.timeout, file=sys.stderr)
    return 1


def capture(browser, args):
    """Waits for the player to load its movie, then for its picture to hold still."""
    start = time.monotonic()
    deadline = start + args.timeout
    last = None
    still = 0
    state = None
    while time.monotonic() < deadline:
        time.sleep(0.25)
        result = browser.send("Runtime.evaluate", {"expression": PLAYER_STATE, "returnByValue": True})
        state = result.get("result", {}).get("value")
        if args.verbose:
            print("%.2f s: %s" % (time.monotonic() - start, state), file=sys.stderr)
        # A movie held at the player's play button has not started: it is no picture of the tour.
        if not state or not state["ready"] or not state["playing"] or state["width"] < 1 or state["height"] < 1:
            continue
        clip = {"x": state["x"], "y": state["y"], "width": state["width"], "height": state["height"], "scale": 1}
        shot = base64.b64decode(browser.send("Page.captureScreenshot", {"format": "png", "clip": clip})["data"])
        still = still + 1 if shot == last else 0
        last = shot
        # Half a second without a change: the movie waits at its stop.
        if still >= 2:
            with open(args.out, "wb") as out:
                out.write(shot)
            return 0
    if last:
        with open(args.out, "wb") as out:
            out.write(last)
    print("the page never showed a still movie within %g s (player: %s)" % (args.timeout, state), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
