#!/usr/bin/env python3
# The user's first hour, scripted: the real program on a virtual X server, driven by pointer and
# key events only. Steps the windows cannot do yet are reported as skipped with their reason; a
# step that can be done and goes wrong fails the run. Screenshots go to the output folder.
import argparse
import filecmp
import functools
import os
import shutil
import struct
import subprocess
import sys
import time
import traceback
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from second_theme import program_with_second_theme  # noqa: E402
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
# The Sequencer tab of the docked pane below the stage.
SEQUENCER_TAB = (44, 708)
# The Publish page's Settings category and its first check box, a presentation option.
RIBBON_PUBLISH_SETTINGS_TAB = (811, 31)
INCLUDE_PLAYBACK_BUTTONS = (637, 66)
# Points that show a page's state: the "Select Theme" button lit while the theme page shows, the
# "Presentation" button's icon, grey until the tour has a theme, the "Publish" button lit on its
# page and the "Authoring" button lit while a tour is open.
SELECT_THEME_LIT = (338, 100)
# The "Select Theme" button's icon, white while the button can be chosen.
SELECT_THEME_ICON = (338, 71)
PRESENTATION_ICON = (482, 71)
PUBLISH_LIT = (526, 56)
AUTHORING_LIT = (85, 56)

# The shell's own points: the start page's first recent tour (its title strip under the movie,
# away from the movie's play button), and the Publish panel's movie and viewer-file buttons.
SHELL_RECENT_TOUR = (345, 388)
SHELL_PUBLISH_FLASH = (730, 76)
SHELL_PUBLISH_VIEWER = (880, 76)
# How long a publish may take to write its files.
SHELL_PUBLISH_SECONDS = 60
# The Publish page's Settings tab, reached by key tips: its tab shares the built-in tip "h" with
# the Publish tab, which keeps it, so it answers to "s".
SHELL_PUBLISH_SETTINGS_TAB = (811, 31)
# Placing media: the gallery's palette buttons, its first visible thumbnail cell and the down
# arrow of the palette's scroll bar (one click scrolls one row of two cells), the tour media's
# "Media" tab and, from a right-click, the context menu's "Import Asset" item.
PLACE_ACTORS_BUTTON = (12, 217)
PLACE_TOUR_MEDIA_BUTTON = (12, 273)
PLACE_CELL = (89, 525)
# The second visible cell (the Actors page lists "Point", then "Picture" and "Title").
PLACE_SECOND_CELL = (211, 525)
PLACE_SCROLL_DOWN = (291, 572)
PLACE_SCROLL_UP = (291, 467)
PLACE_MEDIA_TAB = (29, 449)
PLACE_IMPORT_ITEM = (65, 11)
# Points of the stage view are given as the view lays them out with no pane left of it; the run
# moves them by the view's shift, found from the stage toolbar (see acts_find_view).
# The stage as (left, top, right, bottom), and where things are dropped on it: the picture card
# and the title banner (the theme's text actor). The cells are, in order, "Point", "Picture" and
# "Title". A dropped actor lands centred on the drop point: the card at the top of the stage, its
# picture round PLACE_CARD_PICTURE (a box of PLACE_CARD_BOX either side), where the imported
# picture is dropped; the sound is dropped on an empty part of the stage.
PLACE_STAGE = (341, 213, 759, 527)
PLACE_PICTURE_AT = (561, 295)
PLACE_TITLE_AT = (669, 336)
PLACE_CARD_PICTURE = (561, 280)
PLACE_CARD_BOX = (60, 35)
PLACE_SOUND_AT = (419, 470)
# The tour media's "Sounds" tab, and how long the imported sound may take to convert.
PLACE_SOUNDS_TAB = (93, 449)
PLACE_CONVERT_SECONDS = 30
# Where the banner's title text then shows (a stage view point).
PLACE_TITLE_TEXT = (625, 321)
# The media the run imports, made in the home folder, and the actors the saved tour then holds.
PLACE_IMAGE_FILE = "harbour.png"
PLACE_SOUND_FILE = "bell.wav"
# The act map and the stop strip, in the frame laid out for a new tour (the stop strip docked
# below the stage): the stage toolbar's buttons, the add-next-act zone right of the root act and
# the act added there, a spot of the view beside the stage, the centres of the first three stop
# panes, a point of the view's background that playback washes over. All but the stop panes and
# the Current Page tab are stage view points.
ACTS_EDIT_MODE_BUTTON = (722, 556)
ACTS_EDIT_MODE_LIT = (710, 545)
ACTS_GO_TO_BEGINNING = (376, 556)
ACTS_PLAY_BUTTON = (502, 556)
ACTS_PLAY_LIT = (487, 545)
ACTS_GO_TO_PREVIOUS_ACT = (417, 556)
ACTS_GO_TO_NEXT_ACT = (583, 556)
ACTS_GO_TO_PREVIOUS_STOP = (459, 556)
ACTS_GO_TO_NEXT_STOP = (544, 556)
ACTS_ROOT_NEXT_ZONE = (720, 386)
ACTS_NEW_ACT = (778, 386)
ACTS_BESIDE_STAGE = (300, 300)
ACTS_STOP_PANES = ((48, 646), (138, 646), (228, 646))
ACTS_VIEW_BACKGROUND = (290, 450)
# How long a press of Play may take to show on a loaded machine.
ACTS_PLAY_SECONDS = 15
ACTS_CURRENT_PAGE_TAB = (139, 708)
# The strip between the bottom pane's content and its tabs (a horizontal scroll bar's place).
SEQUENCER_BOTTOM_STRIP = (0, 684, 1090, 13)
# The stage toolbar's right edge on the row of ACTS_PLAY_LIT with no pane left of the stage; a
# pane docked there (the Gallery) moves the view and every stage view point with it. Right of the
# toolbar only the view's background lies, whatever the panes left of it show.
ACTS_TOOLBAR_RIGHT = 749
# The sample theme brings three acts; the one added is named after its place.
ACTS_NEW_ACT_NAME = "Act 4"
# The Sequencer's rows below its ruler, where action bars are looked for, and how far a retiming
# drag moves one (the timeline draws 100 pixels a second); the ribbon's Undo and Redo.
ACTS_TIMELINE_ROWS = (250, 612, 840, 70)
ACTS_RETIME_PIXELS = 100
ACTS_RIBBON_UNDO = (742, 73)
ACTS_RIBBON_REDO = (782, 73)
ACTS_SAVED_COPY = "acts.kvos"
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
TEXT_UNDO = ACTS_RIBBON_UNDO
TEXT_REDO = ACTS_RIBBON_REDO
TEXT_STAGE_EMPTY = (359, 510)
TEXT_TYPED = "Harbour Walk"
# How long the program may take to show a text edit, its undo or redo, and a drop-down or palette.
TEXT_WAIT_SECONDS = 15
TEXT_POPUP_SECONDS = 2
# A video made by the run (uncompressed frames, a white square moving right), its tour media tab,
# where it is dropped on the stage (a stage view point away from the other actors), and the text
# beyond the 8-bit range typed after the title's text.
EDIT_VIDEO_FILE = "harbour-video.avi"
EDIT_VIDEOS_TAB = (159, 449)
EDIT_VIDEO_AT = (700, 470)
EDIT_VIDEO_BOX = 60
EDIT_WIDE_TEXT = " \u2013 \u6771\u4eac"
# Half the width and height of the screen box around the text that the step looks at.
TEXT_BOX = (180, 45)
# How far the undo sequence drags the pasted title banner, and how many stage pixels an edit
# must change to count as shown.
UNDO_DRAG = (-150, 100)
UNDO_CHANGED_PIXELS = 400
# How many pixels may differ between two pictures of one state (a redrawn thumbnail's edge).
UNDO_SAME_PIXELS = 200
# How long an edit, an undo or a redo may take to show on a loaded machine, and how long the
# screen is given to stop changing after one.
UNDO_WAIT_SECONDS = 20
UNDO_STILL_SECONDS = 5
# The stop strip's panes, a fourth after ACTS_STOP_PANES, and the strip they lie in.
UNDO_STOP_PANES = ACTS_STOP_PANES + ((318, 646),)
UNDO_STOP_STRIP = (0, 612, 700, 682)
# Half a stop pane's width.
UNDO_PANE_HALF = 43


def reddish(colour):
    """The Font Color button's red, as the stage draws it."""
    return colour[0] > 170 and colour[1] < 90 and colour[2] < 90

PLACE_SAVED_MARKS = ("SamplePicture", "SampleTitle", "harbour.png", "bell.wav", "KVAddSound")

# The middle of the stage, where the first actor of a new tour is dropped (a stage view point).
FIRST_ACTOR_AT = ((PLACE_STAGE[0] + PLACE_STAGE[2]) // 2, (PLACE_STAGE[1] + PLACE_STAGE[3]) // 2)
# The theme page's card area around the Apply button: a page that shows its themes differs from
# a blank one there.
THEME_CARD_AREA = (APPLY_THEME[0] - 200, APPLY_THEME[1] - 250, 400, 300)
# How loud (16-bit peak) the published movie's sound must come out of swfplay --wav.
AUDIBLE_PEAK = 2000

# How long the theme page may take to come up, and a theme to be applied from it: its cards read
# and show every installed theme's file and preview, and a loaded machine takes its time with two.
THEME_PAGE_SECONDS = 90

# The second theme installed for the run: the sample's actors on a light blue canvas. Its card
# comes second on the theme page, its preview's canvas round this point.
SECOND_THEME_NAME = "Lagoon"
SECOND_THEME_CANVAS = "CFE3EC"
SECOND_THEME_PREVIEW = (300, 640)
# The second card's Apply button, one card step below the first one's.
SECOND_THEME_APPLY = (APPLY_THEME[0], APPLY_THEME[1] + 256)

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
        self.acts_shift = 0

    # ---- bookkeeping ----

    def step(self, name, action):
        if self.args.only and action.__name__ not in self.args.only.split(","):
            return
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
        """Home > Save As through the ribbon's key tips: Alt, "h" for Home, "a" for Save As."""
        s = self.session
        s.focus(s.frame)
        s.keys("alt", "h", "a")
        dialog = s.wait_window("^Save As$")
        self.answer_save_prompt(dialog, path)
        if not os.path.exists(path):
            raise AssertionError(f"Save As wrote no {path}")
        s.settle(0.5)

    def answer_save_prompt(self, dialog, path, timeout=20):
        """Types the path into the toolkit's save dialog and waits for the file to appear."""
        s = self.session
        s.focus(dialog)
        s.keys("ctrl+a")
        s.type(path)
        s.keys("Return")
        s.wait_gone(dialog)
        deadline = time.monotonic() + timeout
        while not os.path.exists(path) and time.monotonic() < deadline:
            s.check_alive()
            time.sleep(0.1)

    def save_in_place(self, keys=None):
        """The quick-access Save (or the keys given): the open tour written over its own file,
        its auto-save copies dropped. The page shown is saved with the tour, so the page is left
        as it is."""
        s = self.session
        before = os.stat(self.tour).st_mtime_ns
        s.focus(s.frame)
        if keys:
            s.keys(keys)
        else:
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

    def answer_message_box(self, shot, key, missing, timeout=20):
        """Waits for a message box, records it and answers it with a key; `missing` is the failure
        when none comes."""
        s = self.session
        box = self.wait_message_box(timeout=timeout)
        if not box:
            raise AssertionError(missing)
        s.shot(shot)
        s.focus(box)
        s.keys(key)
        return box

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
        prompt = None
        for attempt in range(3):
            # A key that comes before the menu has opened is lost, and Exit is never chosen: the
            # menu is asked for again while the frame stays up with no prompt.
            if attempt:
                s.keys("Escape")
            s.menu("f", "x")
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and s.alive() and not prompt:
                prompt = self.wait_message_box(timeout=0.5)
                if s.frame not in dict(s.windows("^Ostrand Walk$")):
                    break
            if prompt or not s.alive() or s.frame not in dict(s.windows("^Ostrand Walk$")):
                break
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
        if not s.wait_pixel(*SELECT_THEME_LIT, lit, timeout=THEME_PAGE_SECONDS):
            raise AssertionError("New Tour did not bring up the theme page")
        s.settle(1.0)
        self.theme_page = s.shot("theme-selection")
        s.click(*APPLY_THEME)
        if not s.wait_pixel(*PRESENTATION_ICON, bright, timeout=THEME_PAGE_SECONDS):
            raise AssertionError("Apply Theme did not give the tour its theme")
        s.click(*CAPTION_PRESENTATION)
        s.settle(1.5)
        s.shot("new-tour")
        s.check_alive()

    def first_actor(self, undo=True):
        """The Gallery shows from the first run, and the new tour opens on a scene that takes the
        first actor dropped on it; with `undo`, one undo takes it back off the stage."""
        s = self.session
        self.acts_dismiss_warning()
        s.click(*PLACE_ACTORS_BUTTON)
        s.settle(0.5)
        s.wait_still()
        self.acts_find_view()
        gallery = s.shot("gallery-shown")
        if place_colours(gallery, PLACE_CELL) < 20:
            raise AssertionError("the Gallery shows no actors on a new tour (it is hidden or empty)")
        before = s.shot("before-first-actor")
        self.place_drag(self.acts_at(FIRST_ACTOR_AT), "the first actor")
        if undo:
            s.click(*RIBBON_HOME_TAB)
            s.click(*ACTS_RIBBON_UNDO)
            # A loaded machine may take a while to redraw the stage.
            deadline = time.monotonic() + 10
            while place_stage_difference(before, s.shot("first-actor-undone"), self.stage()) > 200:
                if time.monotonic() > deadline:
                    raise AssertionError("one undo did not take the first actor off the stage")
                s.settle(1.0)

    def acts_dismiss_warning(self):
        """An optional warning of the program (the auto-save one comes while the tour is unsaved)."""
        s = self.session
        for window, _ in s.windows("^Warning$"):
            print("note     a warning came up over the stage and was answered OK")
            s.shot("warning")
            s.focus(window)
            s.keys("Return")
            s.wait_gone(window)

    def acts_at(self, point):
        """A point of the stage view, moved with the view."""
        return point[0] + self.acts_shift, point[1]

    def acts_find_view(self):
        """Where the stage view lies now: the stage toolbar's right edge, the last of its dark
        pixels on its row (left of it the panes may show dark pictures of their own)."""
        s = self.session
        y = ACTS_PLAY_LIT[1]
        out = subprocess.run(["import", "-display", s.display.name, "-window", "root", "-crop", f"1100x1+0+{y}",
                              "-depth", "8", "txt:-"], env=s.env, capture_output=True, text=True, timeout=30).stdout
        right = None
        for line in out.splitlines()[1:]:
            where, colour = line.split(":", 1)
            r, g, b = (int(float(v)) for v in colour.split("(", 1)[1].split(")", 1)[0].split(",")[:3])
            if r < 80 and b < 100 and b > r:
                right = int(where.split(",")[0])
        if right is None:
            s.shot("no-stage-toolbar")
            raise AssertionError("the stage toolbar is not where the stage view shows it")
        self.acts_shift = right - ACTS_TOOLBAR_RIGHT

    def stage(self):
        """The stage's (left, top, right, bottom) on the screen."""
        x0, y0, x1, y1 = PLACE_STAGE
        return x0 + self.acts_shift, y0, x1 + self.acts_shift, y1

    def acts_stage_menu(self, from_end):
        """The stage's menu of an empty spot, its item `from_end` places from the bottom chosen."""
        s = self.session
        self.acts_dismiss_warning()
        s.click(*self.acts_at(ACTS_BESIDE_STAGE), button=3)
        s.settle(0.5)
        s.keys(*(["Up"] * from_end), "Return")
        s.settle(1.0)

    def acts_pane_colours(self):
        return [self.session.pixel(*at) for at in ACTS_STOP_PANES]

    def add_act_and_stops(self):
        s = self.session
        self.acts_dismiss_warning()
        self.acts_find_view()
        at = self.acts_at
        # The stage toolbar's edit-mode button turns the stage into the act map.
        s.click(*at(ACTS_EDIT_MODE_BUTTON))
        if not s.wait_pixel(*at(ACTS_EDIT_MODE_LIT), lit, timeout=5):
            raise AssertionError("the edit-mode button did not bring up the act map")
        if s.pixel(*at(ACTS_NEW_ACT)) != s.pixel(*at(ACTS_VIEW_BACKGROUND)):
            raise AssertionError("the act map of a new tour shows something where no act is yet")
        s.shot("act-map")
        # Right of the root act: "Insert New Act", the first item of the map's menu.
        s.move(*at(ACTS_ROOT_NEXT_ZONE))
        s.click(*at(ACTS_ROOT_NEXT_ZONE), button=3)
        s.settle(0.5)
        s.shot("act-map-menu")
        s.keys("Down", "Return")
        s.settle(1.0)
        if s.pixel(*at(ACTS_NEW_ACT)) == s.pixel(*at(ACTS_VIEW_BACKGROUND)):
            raise AssertionError("Insert New Act drew no new act beside the root act")
        s.shot("act-added")
        # The new act becomes current, and the stage comes back.
        s.click(*at(ACTS_NEW_ACT))
        s.click(*at(ACTS_EDIT_MODE_BUTTON))
        if not s.wait_pixel(*at(ACTS_EDIT_MODE_LIT), lambda c: not lit(c), timeout=5):
            raise AssertionError("the edit-mode button did not bring the stage back")
        s.click(*ACTS_CURRENT_PAGE_TAB)
        s.settle(0.5)
        # The new act has only its own stop: one pane in the stop strip.
        background = s.pixel(*at(ACTS_VIEW_BACKGROUND))
        if self.acts_pane_colours()[1] != background:
            raise AssertionError("the stop strip does not show the new act, which has no stop of its own yet")
        # "Add Point" twice, second from the bottom of the stage's menu.
        for _ in range(2):
            self.acts_stage_menu(2)
        s.shot("two-stops")
        own, first, second = self.acts_pane_colours()
        if own == background or first != background or not second[2] > second[0] + 20:
            raise AssertionError(f"the stop strip does not show the act's own stop, a new stop and the new "
                                 f"current stop (pane colours {own}, {first}, {second})")
        # The act is in the tour's file.
        path = os.path.join(self.home, ACTS_SAVED_COPY)
        self.save_as(path)
        presentation = self.stream_bytes(path, "KVPresentation") or b""
        if ACTS_NEW_ACT_NAME.encode("utf-16-le") not in presentation:
            raise AssertionError(f"the saved tour's KVPresentation stream has no act named {ACTS_NEW_ACT_NAME!r}")

    def place_media(self):
        s = self.session
        s.click(*PLACE_ACTORS_BUTTON)
        s.settle(1.0)
        self.acts_find_view()
        at = self.acts_at
        gallery = s.shot("gallery-pane")
        if place_colours(gallery, PLACE_CELL) < 20:
            raise AssertionError("the gallery's first actor cell shows no picture")
        image, sound = place_make_media(self.home)
        # The media come in through the tour media's import, each into its category.
        s.click(*PLACE_TOUR_MEDIA_BUTTON)
        s.click(*PLACE_MEDIA_TAB)
        empty = s.shot("tour-media")
        self.place_import(PLACE_MEDIA_TAB, image)
        if not place_cell_changed(empty, s.shot("imported-picture")):
            raise AssertionError("the imported picture shows no cell in the tour media")
        stops = [r for r in self.results if r[0] == "add an act and two stops"]
        if not stops or stops[0][1] != "ok":
            raise StepSkipped("the gallery shows its actors and the imports, but actors go on a stop and "
                              "the run added none (the stage refuses drops on the act itself)")
        # Actors from the gallery: the picture card (first cell) and the title banner (third).
        s.click(*PLACE_ACTORS_BUTTON)
        self.place_drag(at(PLACE_PICTURE_AT), "the picture card", PLACE_SECOND_CELL)
        s.click(*PLACE_SCROLL_DOWN)
        self.place_drag(at(PLACE_TITLE_AT), "the title banner")
        self.text_point = at(PLACE_TITLE_TEXT)
        # The imported picture dropped on the card's picture goes into it.
        s.click(*PLACE_TOUR_MEDIA_BUTTON)
        s.click(*PLACE_MEDIA_TAB)
        before = place_checker_share(s.shot("before-picture-drop"), at(PLACE_CARD_PICTURE))
        # A loaded machine may take a while to draw the card again; one too busy to follow the
        # quick drag takes it for a click on the card (it shows selected), and the person drags
        # once more.
        for attempt in ("picture-in-card", "picture-in-card-again"):
            s.drag(PLACE_CELL, at(PLACE_CARD_PICTURE))
            deadline = time.monotonic() + TEXT_WAIT_SECONDS
            while True:
                s.check_alive()
                after = place_checker_share(s.shot(attempt), at(PLACE_CARD_PICTURE))
                if (after >= 0.5 and after >= before + 0.3) or time.monotonic() > deadline:
                    break
                s.settle(1.0)
            if after >= 0.5 and after >= before + 0.3:
                break
            print("note     the picture dragged onto the card did not go into it; dragged again")
        if after < 0.5 or after < before + 0.3:
            raise AssertionError(f"the picture dropped on the card's picture does not show in it (its share of "
                                 f"the card's picture {before:.2f} before, {after:.2f} after)")
        # The sound converts in the background and joins its category; dropped on the stage it
        # becomes a sound actor of the stop.
        s.click(*PLACE_SOUNDS_TAB)
        empty = s.shot("tour-sounds")
        self.place_import(PLACE_SOUNDS_TAB, sound)
        deadline = time.monotonic() + PLACE_CONVERT_SECONDS
        while not place_cell_changed(empty, s.shot("imported-sound")):
            if time.monotonic() > deadline:
                raise AssertionError("the imported sound shows no cell in the tour media")
            s.settle(1.0)
        s.drag(PLACE_CELL, at(PLACE_SOUND_AT))
        s.settle(1.0)
        s.check_alive()
        s.shot("placed-sound")
        # The save step looks for these in the saved tour's streams.
        self.placed = PLACE_SAVED_MARKS
        # The title banner selected again, as placing it left it for the text step.
        s.click(*self.text_point)
        s.settle(0.5)

    def place_import(self, tab, path):
        """A file imported into a tour media category through its tab's menu."""
        s = self.session
        s.click(*tab)
        s.click(*tab, button=3)
        s.click(tab[0] + PLACE_IMPORT_ITEM[0], tab[1] + PLACE_IMPORT_ITEM[1])
        dialog = s.wait_window("^Import$")
        s.focus(dialog)
        s.keys("ctrl+a")
        s.type(path)
        s.keys("Return")
        s.wait_gone(dialog)
        s.settle(1.0)

    def place_drag(self, to, what, cell=PLACE_CELL):
        """A visible cell (the first unless told) dragged onto the stage; the stage must show the drop."""
        s = self.session
        before = s.shot("before-drop")
        s.drag(cell, to)
        s.settle(1.0)
        s.check_alive()
        after = s.shot("placed-" + what.split()[-1])
        x0, y0, x1, y1 = PLACE_STAGE
        # The sample's cards are filled with its canvas colour: their outline, shadow and text show.
        if place_stage_difference(before, after, self.stage()) < (x1 - x0) * (y1 - y0) // 100:
            raise AssertionError(f"{what} dropped on the stage does not show there")

    def place_check_saved(self, path):
        """The actors and media placed are in the saved tour's streams."""
        placed = getattr(self, "placed", ())
        if not placed:
            return
        held = b"".join(self.stream_bytes(path, name) or b"" for name in self.streams(path))
        missing = [m for m in placed if m.encode() not in held and m.encode("utf-16-le") not in held]
        if missing:
            raise AssertionError(f"the saved tour's streams lack {missing}")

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
        tab, click beside it; one undo takes the edit back, redo brings it again, and a save holds it.
        Each action waits for the program to show the one before, not for a fixed time."""
        # The stage point of the text that placing it left; set by the placing step.
        if not getattr(self, "text_point", None):
            raise StepSkipped("no text actor is on the stage (the placing step could not place one)")
        s = self.session
        x, y = self.text_point
        before_tab = s.pixel(*TEXT_FORMAT_TAB)
        before = self.text_box("text-before")
        s.move(x, y)
        s.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        if not s.wait_pixel(*TEXT_FORMAT_TAB, lambda c: c != before_tab, timeout=TEXT_WAIT_SECONDS):
            raise AssertionError("a double click on the text did not start editing it (no Format tab)")
        s.type(TEXT_TYPED)
        s.keys("shift+Home")
        for item in (TEXT_GROW_FONT, TEXT_GROW_FONT, TEXT_BOLD, TEXT_FONT_COLOR):
            # The collapsed panel drops its items over the stage: the item is clicked once it shows,
            # and the next panel click waits until the drop-down has closed again.
            under = s.pixel(*item)
            s.click(*TEXT_FONT_PANEL)
            s.wait_pixel(*item, lambda c: c != under, timeout=TEXT_POPUP_SECONDS)
            shown = s.pixel(*item)
            s.click(*item)
            if item != TEXT_FONT_COLOR:
                s.wait_pixel(*item, lambda c: c != shown, timeout=TEXT_POPUP_SECONDS)
        s.wait_pixel(*TEXT_PALETTE_RED, reddish, timeout=TEXT_POPUP_SECONDS)
        s.shot("text-palette")
        s.click(*TEXT_PALETTE_RED)
        s.shot("text-formatted")
        s.click(*self.acts_at(TEXT_STAGE_EMPTY))
        edited = self.text_box_until("text-edited", lambda box: box != before and any(reddish(p) for p in box))
        if edited == before:
            raise AssertionError("the stage shows the text as it was before typing and formatting")
        if not any(reddish(p) for p in edited):
            raise AssertionError("the stage does not keep the typed text red once editing ends")
        s.check_alive()

        # Saved, the tour holds the typed text.
        saved = os.path.join(self.home, "text-check.kvos")
        self.save_as(saved)
        held = {name: self.stream_bytes(saved, name) or b"" for name in self.streams(saved)}
        if not any(TEXT_TYPED.encode(e) in data for data in held.values() for e in ("utf-16-le", "utf-8")):
            raise AssertionError("the saved tour does not hold the typed text")

        # The whole edit is one undo step.
        self.ribbon_home()
        redo_greyed = self.ribbon_redo_look()
        undone = lambda box: not any(reddish(p) for p in box)  # noqa: E731
        s.click(*TEXT_UNDO)
        box = self.text_box_until("text-undone", undone)
        if not undone(box) and self.ribbon_redo_look() == redo_greyed:
            # Redo still greyed: the click came while the program took no input (the end of the
            # save), so nothing was undone; the person clicks again.
            print("note     the Undo click was not taken (Redo stayed greyed); clicked again")
            s.click(*TEXT_UNDO)
            box = self.text_box_until("text-undone-again", undone)
        if not undone(box):
            raise AssertionError("one undo did not take the text edit back")
        s.click(*TEXT_REDO)
        if not any(reddish(p) for p in self.text_box_until("text-redone", lambda box: any(reddish(p) for p in box))):
            raise AssertionError("redo did not bring the text edit back on the stage")

    def text_box_until(self, name, test):
        """The box round the placed text once it passes the test, or as it is after the wait."""
        deadline = time.monotonic() + TEXT_WAIT_SECONDS
        while True:
            self.session.check_alive()
            box = self.text_box(name)
            if test(box) or time.monotonic() > deadline:
                return box
            self.session.settle(0.5)

    def ribbon_redo_look(self):
        """The pixels of the Home tab's Redo button, which change when it becomes enabled."""
        s = self.session
        x, y = TEXT_REDO
        return subprocess.run(["import", "-display", s.display.name, "-window", "root", "-crop", f"24x24+{x - 12}+{y - 12}",
                               "-depth", "8", "rgb:-"], env=s.env, capture_output=True, timeout=30).stdout

    def ribbon_home(self):
        """The ribbon's Home tab, waited for: while another tab shows, its collapsed Font panel
        lies where the Home tab's Undo and Redo come."""
        s = self.session
        other = s.pixel(*TEXT_FONT_PANEL)
        s.click(*RIBBON_HOME_TAB)
        s.wait_pixel(*TEXT_FONT_PANEL, lambda c: c != other, timeout=TEXT_POPUP_SECONDS)
        s.wait_still(timeout=TEXT_POPUP_SECONDS)

    def edit_video_placed_and_played(self):
        """A video imported into the tour media and dropped on the stage plays with the tour; one
        undo takes the actor off again."""
        s = self.session
        stops = [r for r in self.results if r[0] == "add an act and two stops"]
        if not stops or stops[0][1] != "ok":
            raise StepSkipped("no stop to place the video on (the run added none)")
        self.acts_find_view()
        at = self.acts_at
        video = edit_make_video(self.home)
        s.click(*PLACE_TOUR_MEDIA_BUTTON)
        empty = s.shot("tour-videos")
        self.place_import(EDIT_VIDEOS_TAB, video)
        deadline = time.monotonic() + PLACE_CONVERT_SECONDS
        while not place_cell_changed(empty, s.shot("imported-video")):
            if time.monotonic() > deadline:
                raise AssertionError("the imported video shows no cell in the tour media")
            s.settle(1.0)
        before = s.shot("before-video-drop")
        s.drag(PLACE_CELL, at(EDIT_VIDEO_AT))
        s.settle(1.5)
        s.check_alive()
        placed = s.shot("video-placed")
        if place_stage_difference(before, placed, self.stage()) < 400:
            raise AssertionError("the video dropped on the stage does not show there (refused)")
        # Played, the video's frames change under the pointer's drop point. The toolbar is a
        # movie: its buttons answer once the pointer has come over them, which a loaded machine
        # may see late.
        if not self.acts_start_playing():
            raise AssertionError("the play button did not start the tour")
        x, y = at(EDIT_VIDEO_AT)
        box = (x - 4 * EDIT_VIDEO_BOX, y - 3 * EDIT_VIDEO_BOX, x + 4 * EDIT_VIDEO_BOX, y + 2 * EDIT_VIDEO_BOX)
        s.settle(1.5)
        first = s.shot("video-playing")
        s.settle(0.8)
        later = s.shot("video-playing-later")
        s.click(*at(ACTS_PLAY_BUTTON))
        s.wait_pixel(*at(ACTS_PLAY_LIT), lambda c: not lit(c), timeout=5)
        if place_stage_difference(first, later, box) < 20:
            raise AssertionError("the placed video does not play: its pictures stay the same")
        s.click(*RIBBON_HOME_TAB)
        s.click(*ACTS_RIBBON_UNDO)
        s.settle(1.0)

    def edit_text_beyond_latin1(self):
        """A dash and two ideographs typed after the title's text are drawn on the stage (from the
        installed fonts, or as visible boxes where none has them); one undo takes them back."""
        if not getattr(self, "text_point", None):
            raise StepSkipped("no text actor is on the stage (the placing step could not place one)")
        s = self.session
        x, y = self.text_point
        before = self.text_box("wide-text-before")
        s.move(x, y)
        s.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        s.settle(1.0)
        s.keys("ctrl+End")
        s.type(EDIT_WIDE_TEXT)
        s.click(*self.acts_at(TEXT_STAGE_EMPTY))
        s.settle(1.0)
        after = self.text_box("wide-text-typed")
        changed = sum(1 for a, b in zip(before, after) if a != b)
        if changed < 60:
            raise AssertionError(f"the typed \"{EDIT_WIDE_TEXT.strip()}\" does not show on the stage ({changed} pixels changed)")
        s.click(*RIBBON_HOME_TAB)
        s.click(*TEXT_UNDO)
        s.settle(1.0)

    def theme_sample_shown(self):
        """The tour made from the theme's sample shows the theme's light canvas round its actors,
        not a black stage."""
        s = self.session
        self.acts_dismiss_warning()
        self.acts_find_view()
        x0, y0, x1, y1 = self.stage()
        s.shot("theme-canvas")
        colours = [s.pixel(x, y) for x, y in ((x0 + 6, y0 + 6), (x1 - 6, y1 - 6))]
        if any(max(c) < 120 for c in colours):
            raise AssertionError(f"the stage's corners are dark {colours}: the sample's canvas does not show")

    def theme_page_over_tour(self, shot):
        """Select Theme over the tour with content: it can be chosen and brings up the theme page."""
        s = self.session
        if not bright(s.pixel(*SELECT_THEME_ICON)):
            raise AssertionError("Select Theme cannot be chosen on a tour with a theme")
        s.click(*SELECT_THEME_ICON)
        if not s.wait_pixel(*SELECT_THEME_LIT, lit, timeout=THEME_PAGE_SECONDS):
            raise AssertionError("Select Theme did not bring up the theme page over the tour")
        s.settle(1.0)
        s.shot(shot)

    def apply_second_theme(self, shot, key):
        """Apply Theme on the second theme's card; the question that must come first is answered
        with the key."""
        s = self.session
        s.click(*SECOND_THEME_APPLY)
        question = self.answer_message_box(shot, key, "Apply Theme replaced a tour holding work without a question")
        s.wait_gone(question)
        s.settle(1.5)

    def theme_keeps_tour_with_content(self):
        """With a second theme installed, a tour holding work is not emptied by a theme unasked:
        Apply Theme on the other theme's card asks first and Escape keeps the tour as it was; File >
        New, the way to a tour on another theme, asks about the tour first; Cancel keeps it too."""
        s = self.session
        if self.second_theme:
            shown = screenshot_pixel(self.theme_page, SECOND_THEME_PREVIEW)
            wanted = bytes.fromhex(SECOND_THEME_CANVAS)
            if sum(abs(a - b) for a, b in zip(shown, wanted)) > 30:
                raise AssertionError(f"the theme page does not show the second theme's card (its preview is {shown})")
        self.acts_dismiss_warning()
        self.acts_find_view()
        before = s.shot("theme-tour-with-content")
        modified = s.xdotool("getwindowname", s.frame).strip().endswith("*")
        if self.second_theme:
            self.theme_page_over_tour("theme-page-over-content")
            self.apply_second_theme("theme-apply-question", "Escape")
            if not lit(s.pixel(*SELECT_THEME_LIT)):
                raise AssertionError("Escape on the question left the theme page")
            s.click(*CAPTION_PRESENTATION)
            s.settle(1.5)
            differing = place_stage_difference(before, s.shot("theme-apply-cancelled"), self.stage())
            if differing > 200:
                raise AssertionError(f"the tour's stage changed after Escape on the question ({differing} pixels)")
            if s.xdotool("getwindowname", s.frame).strip().endswith("*") != modified:
                raise AssertionError("Escape on the question changed the tour's modified mark")
        if not modified:
            # A saved tour is replaced by New without a word, and loses nothing.
            print("note     the tour holds no unsaved change: File > New is not tried over it")
            return
        s.menu("f", "n")
        question = self.answer_message_box("theme-new-question", "Escape",
                                           "File > New replaced a tour holding unsaved work without a question")
        s.wait_gone(question)
        s.settle(1.5)
        if lit(s.pixel(*SELECT_THEME_LIT)) or not s.wait_pixel(*AUTHORING_LIT, lit, timeout=5):
            raise AssertionError("Cancel on the question did not keep the tour open")
        differing = place_stage_difference(before, s.shot("theme-new-cancelled"), self.stage())
        if differing > 200:
            raise AssertionError(f"the tour's stage changed after Cancel ({differing} pixels differ)")

    def theme_replaces_tour_when_agreed(self):
        """Yes on the question applies the second theme: its sample takes the tour's place and the
        stage shows the theme's own canvas, not a black stage."""
        if not self.second_theme:
            raise StepSkipped("no second theme is installed (the run was not given the theme tools)")
        s = self.session
        self.acts_dismiss_warning()
        self.theme_page_over_tour("theme-page-before-yes")
        self.apply_second_theme("theme-apply-question-yes", "Return")
        if not s.wait_pixel(*PRESENTATION_ICON, bright, timeout=THEME_PAGE_SECONDS):
            raise AssertionError("Yes on the question did not give the tour the second theme")
        s.click(*CAPTION_PRESENTATION)
        s.settle(2.0)
        self.acts_dismiss_warning()
        self.acts_find_view()
        x0, y0, x1, y1 = self.stage()
        s.shot("theme-applied")
        wanted = bytes.fromhex(SECOND_THEME_CANVAS)
        colours = [s.pixel(x, y) for x, y in ((x0 + 6, y0 + 6), (x1 - 6, y1 - 6))]
        if any(sum(abs(a - b) for a, b in zip(c, wanted)) > 30 for c in colours):
            raise AssertionError(f"the stage's corners {colours} do not show the second theme's canvas")
        if not s.xdotool("getwindowname", s.frame).strip().endswith("*"):
            raise AssertionError("the tour replaced by the theme's sample is not marked modified")

    def acts_action_bar(self, row=None):
        """The left end (x, y) of the first green (Add Actor) bar in the Sequencer's rows, or of
        the bar on the given row; None without one."""
        s = self.session
        left, top, width, height = ACTS_TIMELINE_ROWS
        if row is not None:
            top, height = row, 1
        out = subprocess.run(["import", "-display", s.display.name, "-window", "root", "-crop",
                              f"{width}x{height}+{left}+{top}", "-depth", "8", "txt:-"],
                             env=s.env, capture_output=True, text=True, timeout=30).stdout
        found = None
        for line in out.splitlines()[1:]:
            where, colour = line.split(":", 1)
            x, y = (int(v) for v in where.split(","))
            r, g, b = (int(float(v)) for v in colour.split("(", 1)[1].split(")", 1)[0].split(",")[:3])
            if g > r + 40 and g > b + 40 and (found is None or (y, x) < (found[1], found[0])):
                found = (left + x, top + y)
        return found

    def retime_action(self):
        s = self.session
        self.acts_dismiss_warning()
        s.click(*SEQUENCER_TAB)
        s.settle(0.5)
        s.shot("sequencer-pane")
        bar = self.acts_action_bar()
        if not bar:
            raise StepSkipped("the Sequencer pane shows no action on the current stop while no actor can be placed")
        # A drag along the bar moves the action's start one second later, in one undo step.
        x, y = bar
        s.drag((x + 20, y), (x + 20 + ACTS_RETIME_PIXELS, y))
        s.settle(0.5)
        s.shot("retimed")
        moved = self.acts_action_bar(y)
        if not moved or abs(moved[0] - (x + ACTS_RETIME_PIXELS)) > 3:
            raise AssertionError(f"the dragged bar starts at {moved}, not {ACTS_RETIME_PIXELS} pixels after {bar}")
        s.click(*RIBBON_HOME_TAB)
        for button, expected, what in ((ACTS_RIBBON_UNDO, x, "Undo"), (ACTS_RIBBON_REDO, x + ACTS_RETIME_PIXELS, "Redo")):
            s.click(*button)
            s.settle(0.5)
            now = self.acts_action_bar(y)
            if not now or abs(now[0] - expected) > 3:
                s.shot("retime-" + what.lower())
                raise AssertionError(f"one {what} left the retimed bar at {now}, not at x {expected}")

    def paste_drag_delete_undo_redo(self):
        """The title banner copied from the stop holding it onto the stop before it, which holds
        none, pasted there, dragged and deleted, then a stop added and deleted: each edit one undo
        step, so undoing them all walks the tour back through every earlier state (the stage and
        the stop strip; the deleted banner comes back where it was dragged) and redoing walks it
        forward. A last undo of all leaves the tour as it was, and the run goes back to the stop
        holding the edits."""
        if not getattr(self, "text_point", None):
            raise StepSkipped("no title banner is on the stage to copy (the placing step could not place one)")
        s = self.session
        self.acts_dismiss_warning()
        s.click(*ACTS_CURRENT_PAGE_TAB)
        s.settle(0.5)
        self.acts_find_view()
        at = self.acts_at
        # The stop as it looks unselected, to compare with once the sequence is undone.
        s.click(*at(TEXT_STAGE_EMPTY))
        s.wait_still(timeout=UNDO_STILL_SECONDS)
        holding = s.shot("undo-sequence-holding")
        s.click(*self.text_point)
        s.settle(0.5)
        s.keys("ctrl+c")
        self.acts_press(ACTS_GO_TO_PREVIOUS_STOP, settle=1.5)
        s.click(*at(TEXT_STAGE_EMPTY))
        s.settle(0.5)
        # The stop before shows neither the banner nor the card: the stage changed much.
        if place_stage_difference(holding, s.shot("undo-sequence-previous-stop"), self.stage()) < UNDO_CHANGED_PIXELS:
            raise AssertionError("Go To Previous Scene did not leave the stop holding the title banner")
        x, y = self.text_point
        moved = (x + UNDO_DRAG[0], y + UNDO_DRAG[1])

        def paste():
            s.click(*at(TEXT_STAGE_EMPTY))
            s.keys("ctrl+v")

        def drag():
            s.drag(self.text_point, moved)

        def delete():
            s.click(*moved)
            s.keys("ctrl+Delete")

        def add_stop():
            self.acts_stage_menu(2)

        def delete_stop():
            # The stop added is the current one, its pane lit blue; its menu's second item.
            panes = UNDO_STOP_PANES
            colours = [s.pixel(*pane) for pane in panes]
            current = [pane for pane, c in zip(panes, colours) if c[2] > c[0] + 20]
            if not current:
                raise AssertionError(f"no stop pane shows the current stop (pane colours {colours})")
            s.click(*current[-1], button=3)
            s.settle(0.5)
            s.keys("Down", "Down", "Return")

        def unselected(name):
            # Selection handles come and go with the edits; the pictures compared are without them.
            s.click(*at(TEXT_STAGE_EMPTY))
            s.settle(0.5)
            return s.shot(name)

        def differing(before, after):
            # A new stop's pane shows a placeholder until its snapshot is taken, which may come
            # between two pictures of one state: such a pane is left out, the rest of the strip
            # (the other stops, shifted when one is added or removed) still counts.
            left_out = sorted(set(undo_placeholder_panes(before)) | set(undo_placeholder_panes(after)))
            return sum(undo_difference(before, after, box) for box in (self.stage(),) + undo_strip_boxes(left_out))

        def settled(name):
            # The stage and the stop strip as they stay once the program has drawn the edit (the
            # strip's thumbnails follow the stage).
            s.click(*at(TEXT_STAGE_EMPTY))
            s.wait_still(timeout=UNDO_STILL_SECONDS)
            return s.shot(name)

        edits = (("paste", paste), ("drag", drag), ("delete", delete), ("add-stop", add_stop),
                 ("delete-stop", delete_stop))
        states = [settled("undo-sequence-start")]
        for name, edit in edits:
            edit()
            s.check_alive()
            self.acts_dismiss_warning()
            deadline = time.monotonic() + UNDO_WAIT_SECONDS
            while differing(states[-1], shot := settled("undo-sequence-" + name)) < UNDO_CHANGED_PIXELS:
                if time.monotonic() > deadline:
                    raise AssertionError(f"the {name} did not change the stage or the stop strip")
                s.settle(1.0)
            states.append(shot)

        def walk(key, expected, what):
            for number, state in enumerate(expected, 1):
                s.keys(key)
                deadline = time.monotonic() + UNDO_WAIT_SECONDS
                while (count := differing(state, unselected(f"{what}-{number}"))) > UNDO_SAME_PIXELS:
                    if time.monotonic() > deadline:
                        raise AssertionError(f"{what} {number} of {len(expected)} left the tour unlike the state it "
                                             f"should return to ({count} pixels differ)")
                    s.settle(1.0)

        walk("ctrl+z", states[-2::-1], "undo")
        walk("ctrl+y", states[1:], "redo")
        walk("ctrl+z", states[-2::-1], "undo-again")
        self.acts_press(ACTS_GO_TO_NEXT_STOP, settle=1.5)
        if differing(holding, unselected("undo-sequence-back")) > UNDO_SAME_PIXELS:
            raise AssertionError("the stop holding the banner does not look as before the sequence")

    def publish_view_leaves_no_ghost(self):
        """Visiting the Publish workspace and coming back leaves nothing of its player bar (and no
        black band) in the strip between the Sequencer and the bottom tabs."""
        s = self.session
        self.acts_dismiss_warning()
        s.click(*CAPTION_PUBLISH)
        s.settle(3.0)
        s.shot("publish-view")
        s.click(*CAPTION_PRESENTATION)
        s.settle(2.0)
        s.click(*SEQUENCER_TAB)
        s.settle(1.0)
        s.shot("back-from-publish")
        left, top, width, height = SEQUENCER_BOTTOM_STRIP
        out = subprocess.run(["import", "-display", s.display.name, "-window", "root", "-crop",
                              f"{width}x{height}+{left}+{top}", "-depth", "8", "txt:-"],
                             env=s.env, capture_output=True, text=True, timeout=30).stdout
        dark = 0
        for line in out.splitlines()[1:]:
            colour = line.split(":", 1)[1]
            if max(int(float(v)) for v in colour.split("(", 1)[1].split(")", 1)[0].split(",")[:3]) < 90:
                dark += 1
        # Row labels may put a few dark letters there; a ghost or a band is hundreds of pixels.
        if dark > 200:
            raise AssertionError(f"{dark} dark pixels above the bottom tabs after the Publish workspace")

    def preview(self):
        s = self.session
        self.acts_dismiss_warning()
        self.acts_find_view()
        at = self.acts_at
        s.click(*ACTS_CURRENT_PAGE_TAB)
        # Playback from the first stop: the stage's menu, last item.
        self.acts_stage_menu(1)
        if not s.wait_pixel(*at(ACTS_PLAY_LIT), lit, timeout=5):
            raise AssertionError("Play Presentation From Beginning did not start the preview")
        s.settle(1.0)
        s.shot("preview-playing")
        washed = s.pixel(*at(ACTS_VIEW_BACKGROUND))
        if min(washed) > 225:
            raise AssertionError(f"the stage is not washed over while the tour plays ({washed})")
        # The first act has one stop to show: the new act's panes are gone from the strip.
        panes = self.acts_pane_colours()
        strip = s.pixel(ACTS_STOP_PANES[2][0] + 60, ACTS_STOP_PANES[2][1])
        if panes[1] != strip or panes[2] != strip:
            raise AssertionError(f"the preview does not play in the tour's first act (pane colours {panes})")
        # The toolbar's play button stops it again.
        s.click(*at(ACTS_PLAY_BUTTON))
        if not s.wait_pixel(*at(ACTS_PLAY_LIT), lambda c: not lit(c), timeout=5):
            raise AssertionError("the play button did not stop the preview")
        s.settle(0.5)
        if min(s.pixel(*at(ACTS_VIEW_BACKGROUND))) <= 225:
            raise AssertionError("the stage stays washed over after the preview stopped")
        # Navigation: "Go To Next Act" reaches the act added, whose three stops the strip shows.
        # The toolbar is a movie: its buttons answer once the pointer has come over them.
        s.move(*at(ACTS_GO_TO_NEXT_ACT))
        s.settle(0.5)
        s.click(*at(ACTS_GO_TO_NEXT_ACT))
        strip = s.pixel(ACTS_STOP_PANES[2][0] + 60, ACTS_STOP_PANES[2][1])
        reached = s.wait_pixel(*ACTS_STOP_PANES[2], lambda c: c != strip, timeout=5)
        s.shot("preview-next-act")
        if not reached:
            raise AssertionError(f"Go To Next Act did not bring the added act's stops ({self.acts_pane_colours()})")

    def play_shows_edits(self):
        """With media imported and an act added, Play on the stop holding the edits shows them
        (the imported picture in its card); the tour's first scene then takes the card with the
        imported picture in it, and Go To Beginning and Play show that edit, not the card's stock
        picture or a blank stage."""
        if not getattr(self, "placed", ()):
            raise StepSkipped("no media were placed to play")
        s = self.session
        self.acts_dismiss_warning()
        self.acts_find_view()
        at = self.acts_at

        def play(name):
            if not self.acts_start_playing():
                raise AssertionError(f"Play did not start the tour ({name})")
            s.settle(4.0)
            shot = s.shot(name)
            s.click(*at(ACTS_PLAY_BUTTON))
            if not s.wait_pixel(*at(ACTS_PLAY_LIT), lambda c: not lit(c), timeout=5):
                raise AssertionError(f"the play button did not stop the tour ({name})")
            s.settle(0.5)
            return shot

        shown = place_checker_share(play("play-edited-stop"), at(PLACE_CARD_PICTURE))
        if shown < 0.5:
            raise AssertionError(f"playing the stop holding the edits does not show the imported picture in its card "
                                 f"(its share of the card's picture {shown:.2f})")
        # The tour's first scene, after its act's own stop, takes the card and the picture.
        self.acts_press(ACTS_GO_TO_BEGINNING)
        self.acts_press(ACTS_GO_TO_NEXT_STOP)
        s.click(*PLACE_ACTORS_BUTTON)
        s.settle(1.0)
        s.click(*PLACE_SCROLL_UP)  # placing the title banner scrolled the actors down a row
        self.acts_find_view()
        self.place_drag(at(PLACE_PICTURE_AT), "the first scene's picture card", PLACE_SECOND_CELL)
        s.click(*PLACE_TOUR_MEDIA_BUTTON)
        s.click(*PLACE_MEDIA_TAB)
        s.drag(PLACE_CELL, at(PLACE_CARD_PICTURE))
        s.settle(1.0)
        edited = place_checker_share(s.shot("first-scene-edited"), at(PLACE_CARD_PICTURE))
        if edited < 0.5:
            raise AssertionError(f"the picture dropped on the first scene's card does not show in it ({edited:.2f})")
        self.acts_press(ACTS_GO_TO_BEGINNING)
        shown = place_checker_share(play("play-from-beginning"), at(PLACE_CARD_PICTURE))
        if shown < 0.5:
            raise AssertionError(f"playing from the beginning does not show the imported picture in the first scene's "
                                 f"card (its share of the card's picture {shown:.2f})")

    def acts_press(self, button, settle=1.0):
        """A button of the stage toolbar, a movie whose buttons answer once the pointer came over them."""
        s = self.session
        s.move(*self.acts_at(button))
        s.settle(0.5)
        s.click(*self.acts_at(button))
        s.settle(settle)

    def acts_start_playing(self):
        """Play pressed until the button shows the tour playing; false when two presses did not.
        The toolbar movie may not have taken the pointer yet on a loaded machine, so a press can
        be lost; but Play pressed while playing stops, so a second press only comes once the
        first has had time to show."""
        s = self.session
        for attempt in range(2):
            if attempt:
                print("note     Play did not show the tour playing; the run presses it again")
            self.acts_press(ACTS_PLAY_BUTTON, settle=0)
            if s.wait_pixel(*self.acts_at(ACTS_PLAY_LIT), lit, timeout=ACTS_PLAY_SECONDS):
                return True
        return False

    def acts_button_enabled(self, button):
        """Whether a stage toolbar button shows its white icon (a disabled one is grey)."""
        x, y = self.acts_at(button)
        return any(bright(self.session.pixel(x + dx, y)) for dx in range(-6, 7, 2))

    def reopen_from_start_page(self):
        """Started again without a file, the tour is opened through the start page's Open Tour
        button (the Authoring workspace follows, by itself or by its button)."""
        s = self.session
        self.quit()
        s.start()
        s.settle(1.0)
        self.open_tour(self.tour, button=START_PAGE_OPEN)
        s.settle(2.0)
        s.shot("reopened-from-start-page")

    def reopened_stop_as_drawn(self):
        """The reopened tour's stage shows its stop as going to a neighbouring stop and back draws
        it: no actor of another stop stays on it."""
        s = self.session
        self.acts_dismiss_warning()
        self.acts_find_view()
        there, back = ACTS_GO_TO_NEXT_STOP, ACTS_GO_TO_PREVIOUS_STOP
        if not self.acts_button_enabled(there):
            there, back = back, there
        if not self.acts_button_enabled(there):
            raise StepSkipped("the reopened tour has no stop to go to and come back from")
        opened = s.shot("reopened-stop")
        self.acts_press(there, settle=1.5)
        self.acts_press(back, settle=1.5)
        again = s.shot("reopened-stop-again")
        differing = place_stage_difference(opened, again, self.stage())
        if differing > 400:
            raise AssertionError(f"the reopened tour's stop looked otherwise before going to another stop and back "
                                 f"({differing} pixels differ); see reopened-stop.png and reopened-stop-again.png")

    def save(self):
        self.tour = os.path.join(self.home, "Harbour Tour.kvos")
        self.save_as(self.tour)
        names = self.streams(self.tour)
        self.place_check_saved(self.tour)
        for stream in ("KVVersion", "KVPresentation", "KVPresentationAsset", "KVPresentationTheme"):
            if stream not in names:
                raise AssertionError(f"the saved tour lacks the stream {stream}")
        # Ctrl+S writes the tour over its file again.
        time.sleep(1.1)  # a later modification time than Save As gave
        self.save_in_place(keys="ctrl+s")
        self.session.shot("saved")

    def quit_and_restart(self):
        self.quit()
        self.session.start()
        self.session.shot("restarted")

    def reopen(self):
        """The start page lists the saved tour first; a click on its button opens it in the
        Authoring workspace."""
        s = self.session
        self.saved_copy = os.path.join(self.home, "saved.kvos")
        shutil.copyfile(self.tour, self.saved_copy)
        s.settle(1.0)
        s.click(*SHELL_RECENT_TOUR)
        if not s.wait_pixel(*AUTHORING_LIT, lit, timeout=15):
            print("note     the start page's recent tour did not open: reopening through its Open button")
            self.open_tour(self.tour, button=START_PAGE_OPEN)
        s.settle(2.0)
        s.shot("reopened")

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
        base = os.path.join(self.home, "Harbour Tour")
        swf, html, viewer = base + ".swf", base + ".html", base + ".kvov"
        # The movie's page is written after the movie: both must be there.
        self.publish_file(SHELL_PUBLISH_FLASH, swf, also=html)
        self.publish_file(SHELL_PUBLISH_VIEWER, viewer)
        check_published(swf, html, viewer)
        self.published = {"swf": swf, "html": html, "viewer": viewer}
        # A person can look at what was published beside the screenshots: the page plays the
        # movie with the web player folder beside it, so that goes along (the run's home, where
        # the program wrote them, is removed at the end).
        folder = os.path.join(self.args.out, "published")
        os.makedirs(folder, exist_ok=True)
        for path in (swf, html, viewer):
            shutil.copy(path, folder)
        player = os.path.join(os.path.dirname(html), "webplayer")
        shutil.copytree(player, os.path.join(folder, "webplayer"), dirs_exist_ok=True)
        s.shot("published")
        # Each tab of the page answers to a key tip of its own: Alt, "s" opens Settings, Alt, "h"
        # goes back to Publish (Escape twice leaves the tips of the tab's controls).
        s.focus(s.frame)
        publish_tab = s.pixel(*SHELL_PUBLISH_SETTINGS_TAB)
        s.keys("alt", "s", "Escape", "Escape")
        s.shot("publish-settings-by-key-tip")
        if s.pixel(*SHELL_PUBLISH_SETTINGS_TAB) == publish_tab:
            raise AssertionError("Alt, s did not open the Publish page's Settings tab")
        s.keys("alt", "h", "Escape", "Escape")
        if s.pixel(*SHELL_PUBLISH_SETTINGS_TAB) != publish_tab:
            raise AssertionError("Alt, h did not bring the Publish tab back")

    def publish_file(self, button, path, also=None):
        """A Publish panel button, its save prompt answered with the path; waits until the
        files are written and no longer growing."""
        s = self.session
        s.focus(s.frame)
        s.click(*button)
        dialog = s.wait_window("^Save As$")
        self.answer_save_prompt(dialog, path, timeout=SHELL_PUBLISH_SECONDS)
        deadline = time.monotonic() + SHELL_PUBLISH_SECONDS
        sizes = None
        while time.monotonic() < deadline:
            s.check_alive()
            present = [p for p in (path, also) if p]
            if all(os.path.exists(p) for p in present):
                now = [os.path.getsize(p) for p in present]
                if now == sizes and all(now):
                    break
                sizes = now
            time.sleep(0.5)
        else:
            s.shot("publish-failed")
            raise AssertionError(f"publishing wrote no complete {path}" + (f" and {also}" if also else ""))
        # A publish that worked says what it wrote where.
        report = self.wait_message_box(timeout=SHELL_PUBLISH_SECONDS)
        if not report:
            raise AssertionError(f"publishing {path} said nothing of what it wrote")
        s.shot("publish-report")
        s.focus(report)
        s.keys("Return")
        s.wait_gone(report)

    def published_sound(self):
        """The published movie plays the sound placed on the tour."""
        if not self.published:
            raise StepSkipped("nothing was published to play")
        if not getattr(self, "placed", ()):
            raise StepSkipped("no sound was placed on the tour")
        heard = os.path.join(self.args.out, "published", "heard.wav")
        os.makedirs(os.path.dirname(heard), exist_ok=True)
        out = subprocess.run([self.args.swfplay, self.published["swf"], "--frames", str(PLAY_FRAMES), "--wav", heard],
                             capture_output=True, text=True, timeout=120)
        if out.returncode != 0:
            raise AssertionError(f"swfplay could not play {self.published['swf']}: {out.stderr.strip()}")
        if "KVAddSound" not in out.stdout:
            # The movie waits for a click at each stop; the sound lies on a later stop.
            raise StepSkipped("the published movie does not reach the stop holding the sound without a click "
                              "(publish_tests checks a sound placed on the first stop)")
        peak = wave_peak(heard)
        if peak < AUDIBLE_PEAK:
            raise AssertionError(f"the published movie is silent (loudest sample {peak}); see {heard}")

    def served_page_plays(self):
        """The published page served over http plays the tour by itself in headless Chromium with
        the browser's own autoplay policy, and its texts keep the weight the tour gave them."""
        if not self.published:
            raise StepSkipped("nothing was published to serve")
        folder = os.path.join(self.args.out, "published")
        own_png = os.path.join(folder, "page-own.png")
        own = subprocess.run([self.args.swfplay, self.published["swf"], "--frames", str(PLAY_FRAMES), "--png", own_png],
                             capture_output=True, text=True, timeout=120)
        if own.returncode != 0:
            raise AssertionError(f"swfplay could not play {self.published['swf']}: {own.stderr.strip()}")
        with open(own_png, "rb") as f:
            width, height = struct.unpack(">II", f.read(24)[16:24])
        server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                   "--directory", folder], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                  env={k: v for k, v in os.environ.items() if "proxy" not in k.lower()})
        try:
            port = int(server.stdout.readline().split(" port ")[1].split()[0])
            page = f"http://127.0.0.1:{port}/" + os.path.basename(self.published["html"]).replace(" ", "%20")
            page_png = os.path.join(folder, "page-browser.png")
            shot = subprocess.run([sys.executable, SERVED_PAGE_SHOT, page, page_png, "--size", f"{width}x{height}",
                                   "--timeout", "90", "--renderer", "canvas"], capture_output=True, text=True, timeout=180)
        finally:
            server.kill()
            server.wait()
        if shot.returncode == SKIPPED:
            raise StepSkipped(f"the served page: {shot.stderr.strip()}")
        if shot.returncode != 0:
            raise AssertionError(f"the served page did not play the tour without a click: {shot.stderr.strip()[-500:]}")
        metric = subprocess.run(["compare", "-metric", "RMSE", own_png, page_png, os.path.join(folder, "page-difference.png")],
                                capture_output=True, text=True, timeout=60)
        try:
            difference = float(metric.stderr.split("(")[1].split(")")[0])
        except (IndexError, ValueError):
            raise AssertionError(f"the page's picture could not be compared: {metric.stderr.strip()}") from None
        if difference > PICTURE_TOLERANCE:
            raise AssertionError(f"the served page's picture differs from swfplay's by {difference:.3f}; see {folder}")
        # Where the stop shows the title made bold and red, a page that loses the bold shows far
        # fewer red pixels.
        own_red, page_red = red_pixels(own_png), red_pixels(page_png)
        if own_red and not 0.8 < page_red / own_red < 1.25:
            raise AssertionError(f"the page draws the bold red title with {page_red} red pixels where swfplay draws "
                                 f"{own_red}: its text lost its weight; see {folder}")

    def compare_players(self):
        if not self.published:
            raise StepSkipped("nothing was published to play")
        compare_players(self.published["swf"], self.args, os.path.join(self.args.out, "players"))

    def gallery_cell_drawn(self, name, timeout=10):
        """Whether the gallery's first cell shows a picture; the cells are drawn in the background,
        so a tour just opened may take a moment."""
        deadline = time.monotonic() + timeout
        while True:
            self.session.settle(0.5)
            if place_colours(self.session.shot(name), PLACE_CELL) >= 20:
                return True
            if time.monotonic() > deadline:
                return False

    def answer_save_prompt_no(self):
        """A save prompt of the program, when one comes, answered No."""
        s = self.session
        prompt = self.wait_message_box(timeout=3)
        if prompt:
            s.shot("save-prompt")
            s.focus(prompt)
            s.keys("n")
            s.wait_gone(prompt)

    def open_over(self, path, prompt=True):
        """File > Open Tour with the path typed into the dialog, the tour's changes dropped (when
        prompt: a file that cannot open is refused before any save question)."""
        s = self.session
        s.menu("f", "o")
        dialog = s.wait_window("^Open")
        s.focus(dialog)
        s.type(path)
        s.keys("Return")
        s.wait_gone(dialog)
        if prompt:
            self.answer_save_prompt_no()

    def stop_strip_after_act_change(self, button):
        """Go To Previous or Next Act on the stage's toolbar; whether the stop strip changed."""
        s = self.session
        self.acts_find_view()
        s.click(*ACTS_CURRENT_PAGE_TAB)
        s.settle(0.5)
        before = self.acts_pane_colours()
        s.move(*self.acts_at(button))
        s.settle(0.5)
        s.click(*self.acts_at(button))
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            if self.acts_pane_colours() != before:
                return True
            time.sleep(0.2)
        return False

    def replace_tours(self):
        """File > New over the open tour: the theme page shows the themes, the new tour takes its
        first actor; File > Open of the saved tour over that one: its panes show and the act
        buttons move between acts; a damaged tour opened over it says so and the open tour stays open and
        working; Close File then leaves the program running."""
        s = self.session
        s.menu("f", "n")
        self.answer_save_prompt_no()
        if not s.wait_pixel(*SELECT_THEME_LIT, lit, timeout=THEME_PAGE_SECONDS):
            raise AssertionError("New Tour over an open tour did not bring up the theme page")
        s.settle(1.0)
        page = s.shot("theme-page-over-a-tour")
        x, y, w, h = THEME_CARD_AREA
        crop = f"{w}x{h}+{x}+{y}"
        out = subprocess.run(["compare", "-metric", "AE", f"{self.theme_page}[{crop}]", f"{page}[{crop}]", "null:"],
                             capture_output=True, text=True, timeout=60)
        if int(float(out.stderr.split()[0])) > w * h // 10:
            raise AssertionError("the theme page of a tour made over another does not show the installed themes")
        s.click(*APPLY_THEME)
        if not s.wait_pixel(*PRESENTATION_ICON, bright, timeout=THEME_PAGE_SECONDS):
            raise AssertionError("Apply Theme did not give the tour made over another its theme")
        s.click(*CAPTION_PRESENTATION)
        s.settle(1.5)
        self.first_actor(undo=False)

        self.open_over(self.tour)
        if not s.wait_pixel(*AUTHORING_LIT, lit, timeout=15):
            raise AssertionError("the saved tour opened over another did not come up in Authoring")
        s.settle(2.0)
        s.click(*PLACE_ACTORS_BUTTON)
        if not self.gallery_cell_drawn("opened-over-gallery"):
            raise AssertionError("the Gallery of a tour opened over another stays empty")
        # The tour was saved on its added act, the last: it opens there, so the way is back.
        if not self.stop_strip_after_act_change(ACTS_GO_TO_PREVIOUS_ACT):
            s.shot("opened-over-previous-act")
            raise AssertionError("Go To Previous Act does nothing in a tour opened over another")
        s.check_alive()

        # Damaged tours: a message each, and the open tour stays open and working.
        damaged = place_damaged_tours(self.home, self.tour)
        for path in damaged:
            self.open_over(path, prompt=False)
            message = self.wait_message_box(timeout=20)
            if not message:
                raise AssertionError(f"opening the damaged {os.path.basename(path)} showed no message")
            # A file that passes the first check brings the save question (No), then its message.
            answered = 0
            while message and answered < 2:
                s.shot("damaged-" + os.path.basename(path))
                s.focus(message)
                s.keys("n")
                s.settle(0.5)
                if message in [w for w, _ in s.windows("^Ostrand Walk$")]:
                    s.focus(message)
                    s.keys("Return")
                s.wait_gone(message)
                answered += 1
                message = self.wait_message_box(timeout=3)
            s.settle(1.0)
            if not s.wait_pixel(*AUTHORING_LIT, lit, timeout=5):
                raise AssertionError(f"the open tour did not stay open when {os.path.basename(path)} failed")
        s.click(*PLACE_ACTORS_BUTTON)
        if not self.gallery_cell_drawn("after-damaged"):
            raise AssertionError("the open tour's Gallery emptied when a damaged tour failed to open")
        if not self.stop_strip_after_act_change(ACTS_GO_TO_NEXT_ACT):
            raise AssertionError("Go To Next Act stopped working when a damaged tour failed to open")

        # Close File, and the program goes on (the replaced tours' windows tick no more).
        s.menu("f", "c")
        self.answer_save_prompt_no()
        s.settle(3.0)
        s.check_alive()
        s.shot("closed")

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
        self.edit_until_auto_saved("edited-before-crash")
        s.kill()
        crashed = os.path.join(self.home, "crashed.kvos")
        shutil.copyfile(self.tour, crashed)

        # Recovered and left unsaved past a few auto-save ticks, the copies stay for the next
        # start; recovered again, the tour is saved.
        for attempt in ("first", "second"):
            s.start()
            self.open_tour(self.tour, loaded=False)
            offer = self.answer_message_box("recovery-offer", "Return",  # Yes, the default
                                            f"opening the tour after the crash offered no auto-saved state ({attempt} time)")
            s.wait_gone(offer)
            self.answer_message_box("recovery-done", "Return",
                                    "recovering gave no word that the auto-saved state was restored", timeout=10)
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

    def edit_until_auto_saved(self, shot):
        """Edits the open tour (Publish > Settings > "Include Playback Buttons", an option saved
        with the tour) and waits until an auto-save of the edit reaches the tour's file."""
        s = self.session
        s.click(*CAPTION_PUBLISH)
        if not s.wait_pixel(*PUBLISH_LIT, lit):
            raise AssertionError("the Publish page did not come up")
        s.click(*RIBBON_PUBLISH_SETTINGS_TAB)
        s.click(*INCLUDE_PLAYBACK_BUTTONS)
        s.shot(shot)
        saved = self.streams(self.tour)["KVPresentation"]
        deadline = time.monotonic() + 20
        while self.streams(self.tour).get("KVASPresentation", saved)[1] == saved[1]:
            if time.monotonic() > deadline:
                raise AssertionError("no auto-save of the edit reached the tour's file")
            time.sleep(0.2)

    def terminate_keeps_auto_saved_work(self):
        """A SIGTERM with an edited tour open ends the program within a few seconds, asking
        nothing; the work auto-saved stays in the tour's file for the next start to recover."""
        s = self.session
        s.start()
        self.open_tour(self.tour)
        self.edit_until_auto_saved("edited-before-sigterm")
        if s.terminate(timeout=5) is None:
            s.shot("sigterm-ignored")
            raise AssertionError("the program did not end within 5 seconds of a SIGTERM")
        if "KVASPresentation" not in self.streams(self.tour):
            raise AssertionError("the auto-saved copies went with the program on a SIGTERM")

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
        program = os.path.join(self.args.out, "program")
        self.second_theme = bool(self.args.themebuilder and self.args.themepackage)
        try:
            if self.second_theme:
                try:
                    self.args.program = program_with_second_theme(
                        self.args.program, program, self.args.themebuilder, self.args.themepackage,
                        SECOND_THEME_NAME, SECOND_THEME_CANVAS)
                except (AssertionError, OSError, subprocess.SubprocessError) as error:
                    print(f"FAILED   installing a second theme: {error}", flush=True)
                    raise
            with Display(1280, 1024) as display:
                self.session = Session(display, self.args.program, self.home, self.args.out)
                try:
                    self.step("start", self.start)
                    self.step("create a tour from the sample theme", self.create_tour)
                    self.step("place the first actor on the new tour's first stop", self.first_actor)
                    self.step("add an act and two stops", self.add_act_and_stops)
                    self.step("place an image, a text and a sound", self.place_media)
                    self.step("type and format the text", self.format_text)
                    self.step("characters beyond Latin-1 are drawn on the stage", self.edit_text_beyond_latin1)
                    self.step("the tour shows the theme's canvas, not a black stage", self.theme_sample_shown)
                    self.step("another theme is applied to a tour with content only when asked; Escape keeps it",
                              self.theme_keeps_tour_with_content)
                    self.step("place a video and play it", self.edit_video_placed_and_played)
                    self.step("retime an action on the timeline", self.retime_action)
                    self.step("paste, drag, delete, add and delete a stop, each one undo step",
                              self.paste_drag_delete_undo_redo)
                    self.step("the Publish workspace leaves no ghost over the Sequencer", self.publish_view_leaves_no_ghost)
                    self.step("play shows the edits, from the beginning too", self.play_shows_edits)
                    self.step("preview", self.preview)
                    self.step("save", self.save)
                    self.step("quit and start again", self.quit_and_restart)
                    self.step("reopen the tour", self.reopen)
                    self.step("the reopened tour saves byte-identical", self.resave_identical)
                    self.step("open the tour through the start page's Open button", self.reopen_from_start_page)
                    self.step("the reopened stop shows only its own actors", self.reopened_stop_as_drawn)
                    self.step("publish as SWF with HTML page and as viewer file", self.publish)
                    self.step("the published movie plays alike in both players", self.compare_players)
                    self.step("the published movie plays the placed sound", self.published_sound)
                    self.step("the served page plays by itself with bold texts", self.served_page_plays)
                    self.step("Yes on the question applies the other theme and shows its canvas",
                              self.theme_replaces_tour_when_agreed)
                    self.step("replace the tour by New and by Open, open damaged tours, close", self.replace_tours)
                    self.step("a crash after an edit loses nothing auto-saved", self.crash_and_recover)
                    self.step("a SIGTERM ends the program and keeps the auto-saved work",
                              self.terminate_keeps_auto_saved_work)
                    self.step("the program reported no memory or undefined-behaviour error", self.sanitizer_reports)
                finally:
                    if self.session.alive():
                        self.session.kill()
        except Exception:
            return 1
        finally:
            shutil.rmtree(program, ignore_errors=True)
            if not self.args.keep:
                remove_home(self.home)
        skipped = [r for r in self.results if r[1] == "SKIPPED"]
        print(f"\n{len(self.results) - len(skipped)} steps done, {len(skipped)} skipped; screenshots in {self.args.out}")
        return 0


# The browser tool of the page tests: it waits for the web player to play and hold still.
SERVED_PAGE_SHOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "document", "web_page_shot.py")


def red_pixels(png):
    """The number of pixels of a picture in the Font Color button's red."""
    out = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True, timeout=30).stdout
    return sum(1 for i in range(0, len(out) - 2, 3) if reddish(out[i:i + 3]))


def screenshot_pixel(shot, point):
    """The (r, g, b) of a saved screenshot at a point."""
    out = subprocess.run(["convert", f"{shot}[1x1+{point[0]}+{point[1]}]", "-depth", "8", "rgb:-"],
                         capture_output=True, timeout=30).stdout
    return tuple(out[:3])


@functools.lru_cache(maxsize=None)
def undo_placeholder_panes(shot):
    """The stop panes of a screenshot that show no snapshot yet: the flat button face of the
    strip's palette, grey or, on the current stop, light blue (a stage's own canvas, flat too,
    has the theme's tint)."""
    x0, y0, x1, y1 = UNDO_STOP_STRIP
    width = x1 - x0
    out = subprocess.run(["convert", f"{shot}[{width}x{y1 - y0}+{x0}+{y0}]", "-depth", "8", "rgb:-"],
                         capture_output=True, timeout=30).stdout

    def colour(x, y):
        at = ((y - y0) * width + x - x0) * 3
        return tuple(out[at:at + 3])

    found = []
    for x, y in UNDO_STOP_PANES:
        seen = {colour(x + dx, y + dy) for dx, dy in ((0, 0), (-UNDO_PANE_HALF + 6, -14), (UNDO_PANE_HALF - 6, 14))}
        # Framed: an empty place of the strip is as flat and grey as a placeholder, but has no frame.
        framed = colour(x - UNDO_PANE_HALF + 1, y) not in seen
        if framed and len(seen) == 1 and len(c := seen.pop()) == 3 and min(c) > 150 and (
                c[0] == c[1] == c[2] or c[2] > c[0] + 20):
            found.append((x, y))
    return tuple(found)


@functools.lru_cache(maxsize=256)
def undo_box_pixels(shot, box):
    """The RGB bytes of a box (left, top, right, bottom) of a screenshot: each picture of the
    sequence is compared many times, so it is read once."""
    x0, y0, x1, y1 = box
    return subprocess.run(["convert", f"{shot}[{x1 - x0}x{y1 - y0}+{x0}+{y0}]", "-depth", "8", "rgb:-"],
                          capture_output=True, timeout=30).stdout


def undo_difference(before, after, box):
    """The number of pixels of the box that differ between two screenshots."""
    a, b = undo_box_pixels(before, box), undo_box_pixels(after, box)
    x0, y0, x1, y1 = box
    if len(a) != len(b) or len(a) != 3 * (x1 - x0) * (y1 - y0):
        raise AssertionError(f"the pictures {before} and {after} could not be compared")
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def undo_strip_boxes(left_out):
    """The stop strip as boxes that leave out the given panes."""
    x0, y0, x1, y1 = UNDO_STOP_STRIP
    boxes = []
    for x, _ in left_out:
        if x - UNDO_PANE_HALF > x0:
            boxes.append((x0, y0, x - UNDO_PANE_HALF, y1))
        x0 = max(x0, x + UNDO_PANE_HALF)
    if x1 > x0:
        boxes.append((x0, y0, x1, y1))
    return tuple(boxes)


def place_damaged_tours(home, tour):
    """A file of random bytes named as a tour and the saved tour cut in half; their paths."""
    noise = os.path.join(home, "noise.kvos")
    with open(noise, "wb") as f:
        f.write(os.urandom(9000))
    cut = os.path.join(home, "cut.kvos")
    with open(tour, "rb") as f:
        data = f.read()
    with open(cut, "wb") as f:
        f.write(data[:len(data) // 2])
    return [noise, cut]


def place_make_media(home):
    """A small picture (PNG) and sound (WAV) made in the home folder; their paths."""
    import math
    import struct
    import wave
    import zlib
    image = os.path.join(home, PLACE_IMAGE_FILE)
    width, height = 160, 120
    rows = b"".join(b"\x00" + b"".join(bytes((200, 120, 40) if (x // 8 + y // 8) % 2 else (30, 120, 40))
                                      for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(image, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    sound = os.path.join(home, PLACE_SOUND_FILE)
    with wave.open(sound, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(22050)
        f.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / 22050)))
                               for i in range(22050)))
    return image, sound


def edit_make_video(home):
    """A small uncompressed AVI (a white square moving right over two colours); its path."""
    width, height, frames, fps = 96, 64, 20, 10

    def chunk(fourcc, data):
        return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")

    def lst(kind, data):
        return b"LIST" + struct.pack("<I", len(data) + 4) + kind + data
    row = (width * 3 + 3) & ~3
    size = row * height
    pictures = []
    for f in range(frames):
        lines = []
        for y in range(height):
            line = bytearray()
            for x in range(width):
                inside = abs(x - (8 + f * 4)) < 8 and abs(y - height // 2) < 8
                line += bytes((255, 255, 255)) if inside else bytes((30, 60, 200) if x < width // 2 else (200, 40, 40))
            lines.append(bytes(line) + b"\0" * (row - width * 3))
        pictures.append(b"".join(lines))
    avih = struct.pack("<IIIIIIIIII4I", 1000000 // fps, size * fps, 0, 0x10, frames, 0, 1, size, width, height,
                       0, 0, 0, 0)
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, fps, 0, frames, size, 0xFFFFFFFF, 0,
                                           0, 0, width, height)
    strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size, 0, 0, 0, 0)
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi, index = b"", b""
    for picture in pictures:
        index += b"00db" + struct.pack("<III", 0x10, 4 + len(movi), len(picture))
        movi += chunk(b"00db", picture)
    body = b"AVI " + hdrl + lst(b"movi", movi) + chunk(b"idx1", index)
    path = os.path.join(home, EDIT_VIDEO_FILE)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    return path


def wave_peak(path):
    """The loudest sample of a 16-bit WAVE file; 0 without sound."""
    import wave
    with wave.open(path, "rb") as f:
        width = f.getsampwidth()
        frames = f.readframes(f.getnframes())
    if not frames:
        return 0
    if width == 1:
        return max(abs(v - 128) for v in frames) * 256
    return max(abs(v) for (v,) in struct.iter_unpack("<h", frames[:len(frames) // 2 * 2]))


def place_cell_changed(before, after, size=60):
    """Whether the square around the first cell differs between two screenshots."""
    crop = f"{size}x{size}+{PLACE_CELL[0] - size // 2}+{PLACE_CELL[1] - size // 2}"
    out = subprocess.run(["compare", "-metric", "AE", f"{before}[{crop}]", f"{after}[{crop}]", "null:"],
                         capture_output=True, text=True, timeout=60)
    try:
        return int(float(out.stderr.split()[0])) > size * size // 4
    except (IndexError, ValueError):
        raise AssertionError(f"the cell pictures could not be compared: {out.stderr.strip()}") from None


def place_checker_share(shot, picture):
    """The share of the card's picture box round the screen point `picture` showing the imported
    picture's two colours."""
    x, y = picture
    w, h = PLACE_CARD_BOX
    out = subprocess.run(["convert", f"{shot}[{2 * w}x{2 * h}+{x - w}+{y - h}]", "-depth", "8", "rgb:-"],
                         capture_output=True, timeout=30).stdout
    pixels = [out[i:i + 3] for i in range(0, len(out) - 2, 3)]
    near = sum(1 for p in pixels if any(abs(p[0] - c[0]) + abs(p[1] - c[1]) + abs(p[2] - c[2]) < 60
                                        for c in ((200, 120, 40), (30, 120, 40))))
    return near / max(len(pixels), 1)


def place_colours(shot, point, size=60):
    """The number of colours in a square of a screenshot around a point: a blank cell has few."""
    crop = f"{size}x{size}+{point[0] - size // 2}+{point[1] - size // 2}"
    out = subprocess.run(["identify", "-format", "%k", f"{shot}[{crop}]"], capture_output=True, text=True, timeout=30)
    return int(out.stdout.strip() or 0)


def place_stage_difference(before, after, stage):
    """The number of pixels of the stage area (left, top, right, bottom on the screen) that differ
    between two screenshots."""
    x0, y0, x1, y1 = stage
    crop = f"{x1 - x0}x{y1 - y0}+{x0}+{y0}"
    out = subprocess.run(["compare", "-metric", "AE", f"{before}[{crop}]", f"{after}[{crop}]", "null:"],
                         capture_output=True, text=True, timeout=60)
    try:
        return int(float(out.stderr.split()[0]))
    except (IndexError, ValueError):
        raise AssertionError(f"the stage pictures could not be compared: {out.stderr.strip()}") from None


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


# A viewer file opens with its tag, the archive string "kvov" (a wide-string marker, the length and
# UTF-16 characters), and the record's version 1.
VIEWER_FILE_START = b"\xff\xfe\xff\x04k\x00v\x00o\x00v\x00\x01\x00\x00\x00"


def check_published(swf, html, viewer):
    """The published files: an SWF, a page that embeds it and a viewer file whose payload has
    the sizes its header gives."""
    with open(swf, "rb") as f:
        if f.read(3) not in (b"FWS", b"CWS"):
            raise AssertionError(f"{swf} is not an SWF movie")
    # The page names the movie as a relative address: a space is written %20.
    reference = "./" + os.path.basename(swf).replace("%", "%25").replace(" ", "%20")
    with open(html, encoding="utf-8", errors="replace") as f:
        if reference not in f.read():
            raise AssertionError(f"{html} does not embed {reference}")
    # The web player the page loads, with its licence texts, from the folder beside it.
    for name in ("ruffle.js", "LICENSE_MIT", "LICENSE_APACHE"):
        if not os.path.isfile(os.path.join(os.path.dirname(html), "webplayer", name)):
            raise AssertionError(f"webplayer/{name} is missing beside {html}")
    with open(viewer, "rb") as f:
        data = f.read()
    if not data.startswith(VIEWER_FILE_START):
        raise AssertionError(f"{viewer} is not a viewer file (it starts {data[:16].hex()})")
    header = len(VIEWER_FILE_START)
    raw, stored = struct.unpack_from("<II", data, header)
    payload = data[header + 8:]
    if len(payload) != stored or not raw:
        raise AssertionError(f"{viewer} holds {len(payload)} payload bytes; its header gives {stored} (raw {raw})")
    if raw != stored and len(zlib.decompress(payload)) != raw:
        raise AssertionError(f"{viewer}'s payload does not inflate to its raw size {raw}")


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
    parser.add_argument("--themebuilder", default="", help="with --themepackage: the tools that make the second theme")
    parser.add_argument("--themepackage", default="")
    parser.add_argument("--peer-player", default="", help="ruffle-run.mjs of an installed peer player")
    parser.add_argument("--keep", action="store_true", help="keep the run's home folder")
    parser.add_argument("--only", default="", metavar="STEPS",
                        help="run only these steps (their method names, comma-separated, with the steps they need)")
    parser.add_argument("--players-only", metavar="SWF", help="only compare this movie in both players")
    args = parser.parse_args()
    for name in ("program", "swfplay", "storage_tool", "out", "themebuilder", "themepackage"):
        if getattr(args, name):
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
