"""Drives the built viewer from outside, as a person does: a private X server,
a private accessibility bus, real mouse and keys through xdotool, and what the
window shows read back through AT-SPI."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# A busy machine can be slow; every wait is on a condition and ends as soon as it holds.
DEFAULT_TIMEOUT = float(os.environ.get("QMV_E2E_TIMEOUT", "20"))


class Expectation(AssertionError):
    pass


def wait_until(what, probe, accept=bool, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls probe() until accept() takes what it returns, which is returned. On
    time-out, fails naming what was expected and the last thing probe() saw."""
    deadline = time.monotonic() + timeout
    seen = None
    while True:
        try:
            seen = probe()
            if accept(seen):
                return seen
        except (GLibError, RuntimeError, LookupError, IndexError, AttributeError) as e:
            seen = e  # a node went away or is not there yet
        if time.monotonic() > deadline:
            raise Expectation(f"expected {what}; saw {seen!r} after {timeout:.0f} s")
        time.sleep(interval)


GLibError = gi.repository.GLib.Error


class Desktop:
    """An X server and the accessibility bus for the tests; the session bus is
    the one dbus-run-session gives this process."""

    def __init__(self, width=1280, height=1024):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number
        self.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("the accessibility bus", lambda: Atspi.get_desktop(0) is not None)

    def close(self):
        for p in (self.bus, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


# ---- the accessibility tree

def role(node):
    return node.get_role_name()


def name(node):
    return node.get_name() or ""


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def checked(node):
    return node.get_state_set().contains(Atspi.StateType.CHECKED)


def walk(node, skip=("table", "list", "menu bar", "page tab list")):
    """Every node below node, depth first; the insides of tables, lists and
    menus only on request, as they may be large."""
    for c in children(node):
        if c is None:
            continue
        yield c
        if role(c) not in skip:
            yield from walk(c, skip)


def find(root, role_name=None, name_is=None, where=None, skip=("table", "list", "menu bar", "page tab list")):
    for n in walk(root, skip):
        if role_name is not None and role(n) != role_name:
            continue
        if name_is is not None and name(n) != name_is:
            continue
        if where is not None and not where(n):
            continue
        return n
    return None


def extents(node):
    e = node.get_extents(Atspi.CoordType.SCREEN)
    return e.x, e.y, e.width, e.height


def centre(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


# ---- mouse and keys

def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def xdo_holding(modifiers, *args):
    """xdotool's `args` with the modifier keys held down around them."""
    down = [a for m in modifiers for a in ("keydown", m)]
    up = [a for m in reversed(modifiers) for a in ("keyup", m)]
    xdo(*down, *args, *up)


def click(x, y, button=1, modifiers=()):
    xdo_holding(modifiers, "mousemove", x, y, "click", button)


def click_node(node, button=1):
    x, y = centre(node)
    click(x, y, button)


def drag(x1, y1, x2, y2, modifiers=(), steps=8):
    moves = []
    for i in range(1, steps + 1):
        moves += ["mousemove", x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps]
    xdo_holding(modifiers, "mousemove", x1, y1, "mousedown", 1, *moves, "mouseup", 1)


def keys(*combo):
    xdo("key", "--clearmodifiers", *combo)


def type_text(text):
    xdo("type", "--delay", "5", text)


def wheel(x, y, notches, modifiers=()):
    button = 4 if notches > 0 else 5
    xdo_holding(modifiers, "mousemove", x, y, "click", "--repeat", abs(notches), "--delay", 30, button)


# ---- the viewer

class Viewer:
    """One run of the built viewer in a folder of its own."""

    def __init__(self, program, home):
        self.home = home
        env = dict(os.environ)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        env.pop("QT_QPA_PLATFORM_PLUGIN_PATH", None)
        self.log = open(os.path.join(home, "viewer.log"), "w")
        self.process = subprocess.Popen([program], cwd=home, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.app = wait_until("the viewer on the accessibility bus", self._find_app)
        # Every question asks the viewer: a cached answer would hide what changed since.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.app.clear_cache()
        self.window = wait_until("the main window", lambda: self._frame("Qm Vozo - "))

    def _find_app(self):
        if self.process.poll() is not None:
            raise Expectation(f"the viewer to run; it ended with {self.process.returncode}: {self.output()}")
        desktop = Atspi.get_desktop(0)
        for a in children(desktop):
            if a is not None and a.get_process_id() == self.process.pid and a.get_child_count() > 0:
                return a
        return None

    def _frame(self, prefix):
        for c in children(self.app):
            if c is not None and role(c) in ("frame", "dialog", "alert", "file chooser") and name(c).startswith(prefix):
                return c
        return None

    def top_levels(self):
        return [c for c in children(self.app) if c is not None]

    def dialog(self, title, timeout=DEFAULT_TIMEOUT):
        def probe():
            for c in self.top_levels():
                if name(c) == title and showing(c):
                    return c
            return None
        return wait_until(f"a window titled {title!r}", probe, timeout=timeout)

    def message_box(self, timeout=DEFAULT_TIMEOUT):
        """The first shown message box other than the main window: (node, its texts)."""
        def probe():
            for c in self.top_levels():
                if c != self.window and role(c) in ("dialog", "alert") and showing(c):
                    return c
            return None
        box = wait_until("a message box", probe, timeout=timeout)
        texts = [name(n) for n in walk(box) if role(n) == "label" and name(n)]
        return box, texts

    def no_other_window(self):
        wait_until("no window but the main one",
                   lambda: all(c == self.window or not showing(c) for c in self.top_levels()))

    def output(self):
        self.log.flush()
        with open(self.log.name) as f:
            return f.read()[-2000:]

    def alive(self):
        return self.process.poll() is None

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class TempHome:
    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="qmv-e2e-")

    def file(self, name):
        return os.path.join(self.path, name)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)
