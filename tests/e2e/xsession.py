# A virtual X server, the program started on it, and the pointer and key events of a user
# (xdotool through the XTest extension), with screenshots of the screen.
import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time


class StepSkipped(Exception):
    """A step the program's windows cannot do yet; the message says why."""


class Display:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.server = None
        self.name = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.width}x{self.height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while select.select([read_end], [], [], 15)[0]:
            c = os.read(read_end, 1)
            if not c or c == b"\n":
                break
            number += c
        os.close(read_end)
        if not number.isdigit():
            self.server.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode()
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(10)


class Session:
    """The user's side: a home folder, the program's processes, input and screenshots."""

    # Leaks the toolkit's X11 platform and the browser engine keep until exit: not the program's.
    LEAK_SUPPRESSIONS = "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libQt6WebEngineCore.so\nleak:libudev.so\n"
    # The suppression by library name needs the engine in the allocation's stack: the unwinder that
    # reads unwind tables finds it, the default one (frame pointers, which the engine and the
    # graphics libraries do not keep) names a stray library instead on some machines
    # (tests/support/WebEngineSanitizer.h).
    SANITIZER_OPTIONS = "fast_unwind_on_malloc=0"

    def __init__(self, display, program, home, shots):
        self.display = display
        self.program = program
        self.home = home
        self.shots = shots
        self.process = None
        self.shot_number = 0
        self.log_number = 0
        os.makedirs(shots, exist_ok=True)
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        suppressions = os.path.join(home, "lsan.supp")
        with open(suppressions, "w") as f:
            f.write(self.LEAK_SUPPRESSIONS)
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": display.name, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_RUNTIME_DIR": runtime, "QT_QPA_PLATFORM": "xcb", "SDL_AUDIODRIVER": "dummy",
            "LSAN_OPTIONS": f"suppressions={suppressions}:print_suppressions=0",
            "ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), self.SANITIZER_OPTIONS])),
        })
        self.env.pop("SESSION_MANAGER", None)

    # ---- the program ----

    def start(self, *args):
        self.log_number += 1
        log = open(os.path.join(self.shots, f"program-{self.log_number}.log"), "w")
        self.process = subprocess.Popen([self.program, *args], env=self.env, cwd=self.home,
                                        stdout=log, stderr=subprocess.STDOUT)
        self.frame = self.wait_window("^Ostrand Walk$", timeout=60, min_width=500)
        self.wait_splash_gone()
        self.focus(self.frame)
        self.settle(1.0)

    def wait_splash_gone(self, timeout=60):
        """The frame shows before the program has finished starting: the splash, a window of the
        program's name centred on the screen, goes when it has. Keys sent before then are lost
        on a loaded machine."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.check_alive()
            splash = [w for w, (x, y, width, height) in self.windows("^Ostrand Walk$")
                      if w != self.frame and abs(2 * x + width - self.display.width) <= 2
                      and abs(2 * y + height - self.display.height) <= 2]
            if not splash:
                return
            time.sleep(0.2)
        raise AssertionError("the splash stayed up: the program did not finish starting")

    def wait_exit(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end") from None

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def terminate(self, timeout):
        """SIGTERM, as a person's kill or a logout sends it; the exit status, or None if the
        program is still running after timeout seconds."""
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def check_alive(self):
        if not self.alive():
            raise AssertionError(f"the program ended (status {self.process.returncode}); see {self.shots}")

    # ---- windows ----

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def windows(self, title):
        found = []
        for line in self.xdotool("search", "--onlyvisible", "--name", title, check=False).split():
            geometry = self.geometry(line)
            if geometry:
                found.append((line, geometry))
        return found

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window, check=False)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        try:
            return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        except KeyError:
            return None

    def wait_window(self, title, timeout=20, min_width=50):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.check_alive()
            for window, geometry in self.windows(title):
                if geometry[2] >= min_width:
                    return window
            time.sleep(0.1)
        raise AssertionError(f"no window titled {title!r} came up")

    def wait_gone(self, window, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.xdotool("search", "--onlyvisible", "--name", ".", check=False).split().count(window):
                return
            time.sleep(0.1)
        raise AssertionError(f"window {window} stayed open")

    def focus(self, window):
        # No window manager runs: the program gets the keyboard only when the focus is set on it.
        self.xdotool("windowfocus", "--sync", window, check=False)

    def origin(self, window):
        x, y, _, _ = self.geometry(window)
        return x, y

    # ---- input ----

    def keys(self, *keys, pause=0.25):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)
            time.sleep(pause)

    def type(self, text):
        self.bind_keysyms(text)
        self.xdotool("type", "--delay", "8", text)
        time.sleep(0.2)

    def bind_keysyms(self, text):
        """Gives the characters the keyboard map lacks keys of their own before they are typed.
        xdotool maps such a character on a spare key for one keystroke and takes it back at once;
        a program that reads the changed map after that sees a key with nothing on it."""
        wanted = sorted({ord(c) for c in text if ord(c) > 0x7E})
        if not wanted:
            return
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
        x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.display.name.encode())
        if not display:
            return
        try:
            low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
            x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
            count = high.value - low.value + 1
            table = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
            rows = [[table[k * per.value + i] for i in range(per.value)] for k in range(count)]
            x11.XFree(table)
            # Latin-1 keysyms are the code itself; the rest of Unicode is 0x1000000 above it.
            keysyms = [c if c <= 0xFF else 0x1000000 + c for c in wanted]
            mapped = {sym for row in rows for sym in row}
            spare = [k for k, row in enumerate(rows) if not any(row)]
            changed = False
            for sym in keysyms:
                if sym in mapped or not spare:
                    continue
                key = spare.pop()
                row = (ctypes.c_ulong * per.value)(*([sym, sym] + [0] * (per.value - 2)))
                x11.XChangeKeyboardMapping(display, low.value + key, per.value, row, 1)
                changed = True
            x11.XSync(display, 0)
        finally:
            x11.XCloseDisplay(display)
        if changed:
            # The program reads the new map when it hears of the change.
            time.sleep(0.5)

    def move(self, x, y):
        # Not --sync: it waits for a motion that never comes when the pointer is already there.
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.05)

    def click(self, x, y, window=None, button=1, pause=0.4):
        ox, oy = self.origin(window) if window else (0, 0)
        self.move(ox + x, oy + y)
        self.xdotool("click", str(button))
        time.sleep(pause)

    def drag(self, start, end, window=None):
        ox, oy = self.origin(window) if window else (0, 0)
        self.move(ox + start[0], oy + start[1])
        self.xdotool("mousedown", "1")
        for step in range(1, 9):
            x = start[0] + (end[0] - start[0]) * step // 8
            y = start[1] + (end[1] - start[1]) * step // 8
            self.move(ox + x, oy + y)
        self.xdotool("mouseup", "1")
        time.sleep(0.4)

    def menu(self, mnemonic, item):
        """A menu-bar menu opened with Alt and its underlined letter, then an item by its letter."""
        self.focus(self.frame)
        self.keys(f"alt+{mnemonic}", item)

    def settle(self, seconds=0.5):
        time.sleep(seconds)

    # ---- pictures ----

    def pixel(self, x, y):
        """The screen's colour at a point, as (r, g, b)."""
        out = subprocess.run(["import", "-display", self.display.name, "-window", "root", "-crop", f"1x1+{x}+{y}",
                              "-depth", "8", "txt:-"], env=self.env, capture_output=True, text=True, timeout=30).stdout
        inside = out.splitlines()[-1].split("(", 1)[1].split(")", 1)[0]
        return tuple(int(float(v)) for v in inside.split(",")[:3])

    def wait_pixel(self, x, y, test, timeout=20):
        """Waits until the colour at a point passes the test; false when it never does."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.check_alive()
            if test(self.pixel(x, y)):
                return True
            time.sleep(0.2)
        return False

    def wait_still(self, timeout=20):
        """Waits until the screen stops changing (two grabs half a second apart alike): a loaded
        machine lays the panes out late, and points measured before then miss. Nothing is said
        when it keeps changing (a playing movie may)."""
        previous = None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.check_alive()
            grab = subprocess.run(["import", "-display", self.display.name, "-window", "root", "-depth", "8", "rgb:-"],
                                  env=self.env, capture_output=True, timeout=30).stdout
            if grab and grab == previous:
                return
            previous = grab
            time.sleep(0.5)

    def shot(self, name):
        self.shot_number += 1
        path = os.path.join(self.shots, f"{self.shot_number:02d}-{name}.png")
        subprocess.run(["import", "-display", self.display.name, "-window", "root", path],
                       env=self.env, capture_output=True, timeout=30)
        return path


def make_home():
    return tempfile.mkdtemp(prefix="ow-e2e-")


def remove_home(home):
    shutil.rmtree(home, ignore_errors=True)
