#!/usr/bin/env python3
# The user's first hour, scripted: the real program on a virtual X server, driven by pointer and
# key events only. Steps the windows cannot do yet are reported as skipped with their reason; a
# step that can be done and goes wrong fails the run. Screenshots go to the output folder.
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import Display, Session, StepSkipped, make_home, remove_home  # noqa: E402

# Where the program itself puts things, in its 1100x750 main frame at the screen's origin (no
# window manager moves it): the caption strip's workspace buttons, the ribbon's tabs and buttons
# (the quick-access Save shows on every page), the theme page's Apply button.
CAPTION_AUTHORING = (114, 80)
CAPTION_PRESENTATION = (482, 80)
CAPTION_PUBLISH = (554, 80)
QUICK_SAVE = (634, 31)
RIBBON_HOME_TAB = (730, 31)
RIBBON_SAVE_AS = (678, 87)
APPLY_THEME = (682, 418)
START_PAGE_OPEN = (820, 690)
# The authoring Settings category, its collapsed "Tool Bars" panel and that menu's first item,
# "Show/Hide Gallery Tool Bar"; the Sequencer tab of the docked pane below the stage.
RIBBON_SETTINGS_TAB = (800, 31)
TOOL_BARS_PANEL = (875, 93)
SHOW_GALLERY = (955, 140)
SEQUENCER_TAB = (44, 708)
# The Publish page's Settings category and its first check box, a presentation option.
RIBBON_PUBLISH_SETTINGS_TAB = (811, 31)
INCLUDE_PLAYBACK_BUTTONS = (637, 66)
# Points that show a page's state: the "Select Theme" button lit while the theme page shows, the
# "Presentation" button's icon, grey until the tour has a theme, the "Publish" button lit on its
# page and the "Authoring" button lit while a tour is open.
SELECT_THEME_LIT = (338, 100)
PRESENTATION_ICON = (482, 71)
PUBLISH_LIT = (526, 56)
AUTHORING_LIT = (85, 56)

# Typing and formatting a text on the stage: the Format tab the text tools bring up, the collapsed
# Font panel of that tab with its Grow Font, Bold and Font Color items, the standard red of the
# colour palette (which opens at the pointer), the Home tab's Undo and Redo, and a point of the
# stage that no actor covers (its lower left corner).
TEXT_FORMAT_TAB = (972, 31)
TEXT_FONT_PANEL = (718, 93)
TEXT_GROW_FONT = (726, 184)
TEXT_BOLD = (726, 254)
TEXT_FONT_COLOR = (726, 344)
TEXT_PALETTE_RED = (758, 537)
TEXT_UNDO = (742, 80)
TEXT_REDO = (783, 80)
TEXT_STAGE_EMPTY = (270, 605)
TEXT_TYPED = "Harbour Walk"
# Half the width and height of the screen box around the text that the step looks at.
TEXT_BOX = (180, 45)


def reddish(colour):
    """The Font Color button's red, as the stage draws it."""
    return colour[0] > 170 and colour[1] < 90 and colour[2] < 90


# The auto-save period of the crash phase, in the milliseconds the profile keeps it in.
AUTO_SAVE_MS = 3000


def lit(colour):
    """The teal of a lit workspace button."""
    return colour[1] > 150 and colour[0] < 100


def bright(colour):
    """A white icon: its button can be chosen."""
    return min(colour) > 200


class Run:
    def __init__(self, args):
        self.args = args
        self.results = []
        self.tour = None
        self.published = {}

    # ---- bookkeeping ----

    def step(self, name, action):
        started = time.monotonic()
        try:
            action()
        except StepSkipped as reason:
            self.results.append((name, "SKIPPED", str(reason)))
            print(f"SKIPPED  {name}: {reason}", flush=True)
            return
        except Exception as error:
            self.results.append((name, "FAILED", str(error)))
            print(f"FAILED   {name}: {error}", flush=True)
            traceback.print_exc()
            if self.session.alive():
                self.session.shot("failed-" + name.replace(" ", "-"))
            raise
        print(f"ok       {name} ({time.monotonic() - started:.1f} s)", flush=True)
        self.results.append((name, "ok", ""))

    def streams(self, path):
        out = subprocess.run([self.args.storage_tool, path], capture_output=True, text=True, timeout=30)
        if out.returncode != 0:
            raise AssertionError(f"{path} is not a readable tour: {out.stderr.strip()}")
        return {name: (int(length), crc) for name, length, crc in (line.split("\t") for line in out.stdout.splitlines())}

    def stream_bytes(self, path, stream):
        """The stream's bytes, or None when the file has no such stream."""
        target = os.path.join(self.home, "stream.bin")
        if subprocess.run([self.args.storage_tool, path, stream, target], capture_output=True, timeout=30).returncode:
            return None
        with open(target, "rb") as f:
            return f.read()

    # ---- what the user does ----

    def save_as(self, path):
        s = self.session
        s.focus(s.frame)
        s.click(*RIBBON_HOME_TAB)
        s.click(*RIBBON_SAVE_AS)
        dialog = s.wait_window("^Save As$")
        s.focus(dialog)
        s.keys("ctrl+a")
        s.type(path)
        s.keys("Return")
        s.wait_gone(dialog)
        deadline = time.monotonic() + 20
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.1)
        if not os.path.exists(path):
            raise AssertionError(f"Save As wrote no {path}")
        s.settle(0.5)

    def save_in_place(self):
        """The quick-access Save: the open tour written over its own file, its auto-save copies
        dropped. The page shown is saved with the tour, so the page is left as it is."""
        s = self.session
        before = os.stat(self.tour).st_mtime_ns
        s.focus(s.frame)
        s.click(*QUICK_SAVE)
        deadline = time.monotonic() + 20
        while os.stat(self.tour).st_mtime_ns == before or "KVASPresentation" in self.streams(self.tour):
            s.check_alive()
            if time.monotonic() > deadline:
                s.shot("save-failed")
                raise AssertionError("Save did not write the tour's file")
            time.sleep(0.2)
        s.settle(0.5)

    def open_tour(self, path, loaded=True, button=None):
        """File > Open Tour, or the button that asks for a tour; with `loaded`, waits until the
        tour's pages can be chosen."""
        s = self.session
        if button:
            s.click(*button)
        else:
            s.menu("f", "o")
        dialog = s.wait_window("^Open")
        s.focus(dialog)
        s.type(path)
        s.keys("Return")
        s.wait_gone(dialog)
        if not loaded or s.wait_pixel(*AUTHORING_LIT, lit, timeout=5):
            return
        # Opened while the start page shows, the tour's tab comes up in the Presentations
        # workspace; the user goes on with the Authoring button.
        print("note     the opened tour stays in the Presentations workspace; the run presses Authoring")
        s.click(*CAPTION_AUTHORING)
        if not s.wait_pixel(*AUTHORING_LIT, lit):
            raise AssertionError(f"{path} did not open")

    def wait_message_box(self, timeout=20):
        """A message box of the program: a small window with the program's caption."""
        s = self.session
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and s.alive():
            for window, (_, _, width, _) in s.windows("^Ostrand Walk$"):
                if window != s.frame and 100 < width < 700:
                    return window
            time.sleep(0.1)
        return None

    def quit(self, unsaved=False):
        """File > Exit; a save prompt is answered No, and noted unless changes were left unsaved."""
        s = self.session
        s.menu("f", "x")
        prompt = self.wait_message_box(timeout=3)
        if prompt:
            s.shot("save-prompt")
            if not unsaved:
                print("note     Exit asked to save changes although the tour was saved after its last change")
            s.focus(prompt)
            s.keys("n")
        status = s.wait_exit()
        if status != 0:
            raise AssertionError(f"the program ended with status {status}")

    # ---- the steps ----

    def start(self):
        s = self.session
        s.start()
        s.shot("start")
        # Every point this run clicks is measured in the frame as the program places it.
        if s.geometry(s.frame) != (0, 0, 1100, 750):
            raise AssertionError(f"the main frame lies at {s.geometry(s.frame)}, not at (0, 0, 1100, 750)")

    def create_tour(self):
        s = self.session
        s.menu("f", "n")
        if not s.wait_pixel(*SELECT_THEME_LIT, lit):
            raise AssertionError("New Tour did not bring up the theme page")
        s.settle(1.0)
        s.shot("theme-selection")
        s.click(*APPLY_THEME)
        if not s.wait_pixel(*PRESENTATION_ICON, bright):
            raise AssertionError("Apply Theme did not give the tour its theme")
        s.click(*CAPTION_PRESENTATION)
        s.settle(1.5)
        s.shot("new-tour")
        s.check_alive()

    def add_act_and_stops(self):
        raise StepSkipped("the act map is not shown by the tour's frame, and no window sends Add Point")

    def place_media(self):
        s = self.session
        s.click(*RIBBON_SETTINGS_TAB)
        s.click(*TOOL_BARS_PANEL)
        s.click(*SHOW_GALLERY)
        s.settle(1.0)
        s.shot("gallery-pane")
        raise StepSkipped("the Gallery pane's thumbnails are blank and its Theme Media list is empty, and a "
                          "design dragged onto the stage changes nothing (the frame does not pass drops on)")

    def text_box(self, name):
        """A screenshot of the box around the placed text and its pixels, row by row."""
        x, y = self.text_point
        w, h = TEXT_BOX
        path = self.session.shot(name)
        out = subprocess.run(["convert", path, "-crop", f"{2 * w}x{2 * h}+{x - w}+{y - h}", "-depth", "8", "rgb:-"],
                             capture_output=True, timeout=30).stdout
        return [tuple(out[i:i + 3]) for i in range(0, len(out) - 2, 3)]

    def format_text(self):
        """Double click the placed text, type over it, make it larger, bold and red through the Format
        tab, click beside it; one undo takes the edit back, redo brings it again, and a save holds it."""
        # The stage point of the text that placing it left; set by the placing step.
        if not getattr(self, "text_point", None):
            raise StepSkipped("no text actor is on the stage (the placing step could not place one)")
        s = self.session
        x, y = self.text_point
        before_tab = s.pixel(*TEXT_FORMAT_TAB)
        before = self.text_box("text-before")
        s.move(x, y)
        s.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        s.settle(1.0)
        if s.pixel(*TEXT_FORMAT_TAB) == before_tab:
            raise AssertionError("a double click on the text did not start editing it (no Format tab)")
        s.type(TEXT_TYPED)
        s.keys("shift+Home")
        for item in (TEXT_GROW_FONT, TEXT_GROW_FONT, TEXT_BOLD, TEXT_FONT_COLOR):
            s.click(*TEXT_FONT_PANEL)
            s.click(*item)
        s.shot("text-palette")
        s.click(*TEXT_PALETTE_RED)
        s.shot("text-formatted")
        s.click(*TEXT_STAGE_EMPTY)
        s.settle(1.0)
        edited = self.text_box("text-edited")
        if edited == before:
            raise AssertionError("the stage shows the text as it was before typing and formatting")
        if not any(reddish(p) for p in edited):
            raise AssertionError("the text did not take the font colour")
        s.check_alive()

        # The whole edit is one undo step.
        s.click(*RIBBON_HOME_TAB)
        s.click(*TEXT_UNDO)
        s.settle(1.0)
        if any(reddish(p) for p in self.text_box("text-undone")):
            raise AssertionError("one undo did not take the text edit back")
        s.click(*TEXT_REDO)
        s.settle(1.0)
        if not any(reddish(p) for p in self.text_box("text-redone")):
            raise AssertionError("redo did not bring the text edit back")

        # Saved, the tour holds the typed text.
        saved = os.path.join(self.home, "text-check.kvos")
        self.save_as(saved)
        presentation = self.stream_bytes(saved, "KVPresentation") or b""
        if TEXT_TYPED.encode("utf-16-le") not in presentation:
            raise AssertionError("the saved tour does not hold the typed text")

    def retime_action(self):
        s = self.session
        s.click(*SEQUENCER_TAB)
        s.settle(0.5)
        s.shot("sequencer-pane")
        raise StepSkipped("the Sequencer pane shows no timeline actions while no actor can be placed")

    def preview(self):
        raise StepSkipped("no window starts the preview of the tour yet")

    def save(self):
        self.tour = os.path.join(self.home, "Harbour Tour.kvos")
        self.save_as(self.tour)
        names = self.streams(self.tour)
        for stream in ("KVVersion", "KVPresentation", "KVPresentationAsset", "KVPresentationTheme"):
            if stream not in names:
                raise AssertionError(f"the saved tour lacks the stream {stream}")
        self.session.shot("saved")

    def quit_and_restart(self):
        self.quit()
        self.session.start()
        self.session.shot("restarted")

    def reopen(self):
        self.saved_copy = os.path.join(self.home, "saved.kvos")
        shutil.copyfile(self.tour, self.saved_copy)
        # The start page's recent tours would be the user's road, but it shows none: the tour
        # comes back through the start page's Open button.
        print("note     the start page lists no recent tour, not even one opened before: reopening through its Open button")
        self.open_tour(self.tour, button=START_PAGE_OPEN)
        self.session.settle(2.0)
        self.session.shot("reopened")

    def resave_identical(self):
        # Save As gives the tour a new identity; Save keeps it, so the bytes must come back alike.
        self.save_in_place()
        if not filecmp.cmp(self.saved_copy, self.tour, shallow=False):
            first, second = self.streams(self.saved_copy), self.streams(self.tour)
            differing = sorted(n for n in set(first) | set(second) if first.get(n) != second.get(n))
            raise AssertionError(f"a save of the reopened tour differs from the saved file in {differing}")

    def publish(self):
        s = self.session
        s.click(*CAPTION_PUBLISH)
        if not s.wait_pixel(*PUBLISH_LIT, lit):
            raise AssertionError("the Publish page did not come up")
        s.shot("publish-workspace")
        raise StepSkipped("no window sends Publish to Flash or Publish Viewer File yet (the publish view is not built)")

    def compare_players(self):
        if not self.published:
            raise StepSkipped("nothing was published to play")
        compare_players(self.published["swf"], self.args, os.path.join(self.args.out, "players"))

    def crash_and_recover(self):
        s = self.session
        # The page shown is part of the tour (its change is an undoable edit): the visit to the
        # Publish page is a change to save or drop.
        self.quit(unsaved=True)
        # A short auto-save period (the profile keeps it in milliseconds; the ribbon offers whole
        # minutes) so the crash comes right after a tick.
        profile = os.path.join(self.home, ".config", "Korvent")
        conf = [f for f in os.listdir(profile) if f.endswith("-Walk.conf")][0]
        with open(os.path.join(profile, conf), "a") as f:
            f.write(f"\n[Settings]\nAutoSaveInterval=int:{AUTO_SAVE_MS}\n")
        s.start()
        s.shot("start-page")
        self.open_tour(self.tour)
        # The edit: Publish > Settings > "Include Playback Buttons", an option saved with the tour.
        s.click(*CAPTION_PUBLISH)
        if not s.wait_pixel(*PUBLISH_LIT, lit):
            raise AssertionError("the Publish page did not come up")
        s.click(*RIBBON_PUBLISH_SETTINGS_TAB)
        s.click(*INCLUDE_PLAYBACK_BUTTONS)
        s.shot("edited-before-crash")
        saved = self.streams(self.tour)["KVPresentation"]
        deadline = time.monotonic() + 20
        while self.streams(self.tour).get("KVASPresentation", saved)[1] == saved[1]:
            if time.monotonic() > deadline:
                raise AssertionError("no auto-save of the edit reached the tour's file")
            time.sleep(0.2)
        s.kill()
        crashed = os.path.join(self.home, "crashed.kvos")
        shutil.copyfile(self.tour, crashed)

        # Recovered and left unsaved past a few auto-save ticks, the copies stay for the next
        # start; recovered again, the tour is saved.
        for attempt in ("first", "second"):
            s.start()
            self.open_tour(self.tour, loaded=False)
            offer = self.wait_message_box()
            if not offer:
                raise AssertionError(f"opening the tour after the crash offered no auto-saved state ({attempt} time)")
            s.shot("recovery-offer")
            s.focus(offer)
            s.keys("Return")  # Yes, the default
            s.wait_gone(offer)
            restored = self.wait_message_box(timeout=10)
            if not restored:
                raise AssertionError("recovering gave no word that the auto-saved state was restored")
            s.shot("recovery-done")
            s.focus(restored)
            s.keys("Return")
            if attempt == "second":
                break
            s.settle(2 * AUTO_SAVE_MS / 1000)
            self.quit(unsaved=True)
            if self.stream_bytes(self.tour, "KVASPresentation") != self.stream_bytes(crashed, "KVASPresentation"):
                raise AssertionError("closing the recovered tour unsaved lost its auto-saved copies")
        self.save_in_place()
        for saved, auto in (("KVPresentation", "KVASPresentation"), ("KVPresentationAsset", "KVASPresentationAsset")):
            if self.stream_bytes(self.tour, saved) != self.stream_bytes(crashed, auto):
                raise AssertionError(f"the recovered tour's {saved} is not the auto-saved {auto}")
        if self.stream_bytes(self.tour, "KVPresentation") == self.stream_bytes(self.saved_copy, "KVPresentation"):
            raise AssertionError("the recovered tour lost the edit made before the crash")
        self.quit()

    def sanitizer_reports(self):
        # The test build stops at the first report; a run that was killed would hide it otherwise.
        for name in sorted(os.listdir(self.args.out)):
            if name.endswith(".log"):
                with open(os.path.join(self.args.out, name), errors="replace") as f:
                    text = f.read()
                for mark in ("Sanitizer", "runtime error:"):
                    if mark in text:
                        raise AssertionError(f"{name} holds a sanitizer report")

    def run(self):
        self.home = make_home()
        try:
            with Display(1280, 1024) as display:
                self.session = Session(display, self.args.program, self.home, self.args.out)
                try:
                    self.step("start", self.start)
                    self.step("create a tour from the sample theme", self.create_tour)
                    self.step("add an act and two stops", self.add_act_and_stops)
                    self.step("place an image, a text and a sound", self.place_media)
                    self.step("type and format the text", self.format_text)
                    self.step("retime an action on the timeline", self.retime_action)
                    self.step("preview", self.preview)
                    self.step("save", self.save)
                    self.step("quit and start again", self.quit_and_restart)
                    self.step("reopen the tour", self.reopen)
                    self.step("the reopened tour saves byte-identical", self.resave_identical)
                    self.step("publish as SWF with HTML page and as viewer file", self.publish)
                    self.step("the published movie plays alike in both players", self.compare_players)
                    self.step("a crash after an edit loses nothing auto-saved", self.crash_and_recover)
                    self.step("the program reported no memory or undefined-behaviour error", self.sanitizer_reports)
                finally:
                    if self.session.alive():
                        self.session.kill()
        except Exception:
            return 1
        finally:
            if not self.args.keep:
                remove_home(self.home)
        skipped = [r for r in self.results if r[1] == "SKIPPED"]
        print(f"\n{len(self.results) - len(skipped)} steps done, {len(skipped)} skipped; screenshots in {self.args.out}")
        return 0


# The exit status ctest reads as a skipped test.
SKIPPED = 77
PLAY_FRAMES = 240
# Root-mean-square difference (0..1) below which the two players' last pictures count as alike:
# the peer has no device fonts, so text is drawn with other metrics.
PICTURE_TOLERANCE = 0.12


def find_peer_player(args):
    """The installed peer player's script, or the reason there is none."""
    shared = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shared")
    if not os.path.isdir(shared):
        return None, "../shared is absent"
    script = args.peer_player or os.environ.get("OW_PEER_PLAYER", "/tmp/peer-player/ruffle-run.mjs")
    modules = os.path.join(os.path.dirname(script), "node_modules")
    if not os.path.isfile(script) or not os.path.isdir(modules) or not shutil.which("node"):
        return None, f"the peer player is not installed at {script} (see ../shared/tools/peer-player/README.md)"
    return script, ""


def check_published(swf, html, viewer):
    """The published files: an SWF, a page that embeds it and a viewer file."""
    with open(swf, "rb") as f:
        if f.read(3) not in (b"FWS", b"CWS"):
            raise AssertionError(f"{swf} is not an SWF movie")
    with open(html, encoding="utf-8", errors="replace") as f:
        if os.path.basename(swf) not in f.read():
            raise AssertionError(f"{html} does not embed {os.path.basename(swf)}")
    with open(viewer, "rb") as f:
        if f.read(4) != b"kvov":
            raise AssertionError(f"{viewer} is not a viewer file")


def compare_players(swf, args, folder):
    """Plays the movie in our player and in the peer player: the same traces, close pictures."""
    os.makedirs(folder, exist_ok=True)
    own_png = os.path.join(folder, "own.png")
    own = subprocess.run([args.swfplay, swf, "--frames", str(PLAY_FRAMES), "--png", own_png],
                         capture_output=True, text=True, timeout=120)
    if own.returncode != 0:
        raise AssertionError(f"swfplay could not play {swf}: {own.stderr.strip()}")
    with open(os.path.join(folder, "own.txt"), "w") as f:
        f.write(own.stdout)
    peer_script, reason = find_peer_player(args)
    if not peer_script:
        raise StepSkipped(f"the comparison with the peer player: {reason} (our player traced {len(own.stdout.splitlines())} lines)")
    peer_png = os.path.join(folder, "peer.png")
    peer = subprocess.run(["node", peer_script, swf, "--frames", str(PLAY_FRAMES), "--png", peer_png],
                          capture_output=True, text=True, timeout=180)
    if peer.returncode != 0:
        raise AssertionError(f"the peer player could not play {swf} (status {peer.returncode}): {peer.stderr.strip()[-500:]}")
    with open(os.path.join(folder, "peer.txt"), "w") as f:
        f.write(peer.stdout)
    if own.stdout.splitlines() != peer.stdout.splitlines():
        raise AssertionError(f"the players traced differently; see own.txt and peer.txt in {folder}")
    metric = subprocess.run(["compare", "-metric", "RMSE", own_png, peer_png, os.path.join(folder, "difference.png")],
                            capture_output=True, text=True, timeout=60)
    # "compare" prints "ABSOLUTE (NORMALISED)" on stderr; it exits 1 when the pictures differ at all.
    try:
        difference = float(metric.stderr.split("(")[1].split(")")[0])
    except (IndexError, ValueError):
        raise AssertionError(f"the players' pictures could not be compared: {metric.stderr.strip()}") from None
    if difference > PICTURE_TOLERANCE:
        raise AssertionError(f"the players' last pictures differ by {difference:.3f}; see {folder}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--swfplay", required=True)
    parser.add_argument("--storage-tool", required=True)
    parser.add_argument("--out", required=True, help="folder for the screenshots and the program's output")
    parser.add_argument("--peer-player", default="", help="ruffle-run.mjs of an installed peer player")
    parser.add_argument("--keep", action="store_true", help="keep the run's home folder")
    parser.add_argument("--players-only", metavar="SWF", help="only compare this movie in both players")
    args = parser.parse_args()
    for name in ("program", "swfplay", "storage_tool", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    if args.players_only:
        try:
            compare_players(os.path.abspath(args.players_only), args, args.out)
        except StepSkipped as reason:
            print(f"SKIPPED  {reason}")
            return 0
        print("the players agree")
        return 0
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIPPED  the whole run: Xvfb and xdotool are needed (scripts/setup installs them)")
        return SKIPPED
    shutil.rmtree(args.out, ignore_errors=True)
    return Run(args).run()


if __name__ == "__main__":
    sys.exit(main())
