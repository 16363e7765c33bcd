"""The built viewer as a user meets it: real menus, dialogs, mouse and keys,
read back through the accessibility tree."""

import os
import subprocess
import sys
import threading
import time
import unittest

import harness as h
from recordings import Recording, fmt, write_big

PROGRAM = os.environ.get("QMV_VIEWER", "")
desktop = None


def setUpModule():
    global desktop
    desktop = h.Desktop()


def tearDownModule():
    desktop.close()


class ViewerCase(unittest.TestCase):
    def setUp(self):
        self.started = time.monotonic()
        self.home = h.TempHome()
        self.viewer = h.Viewer(PROGRAM, self.home.path)
        self.window = self.viewer.window

    def tearDown(self):
        print(f"({time.monotonic() - self.started:.1f} s) ", end="", file=sys.stderr)
        alive = self.viewer.alive()
        out = self.viewer.output()
        self.viewer.close()
        self.home.remove()
        if not alive:
            self.fail("the viewer ended during the test: " + out)

    # ---- finding things

    def menu_item(self, menu, item):
        bar = next(c for c in h.children(self.window) if h.role(c) == "menu bar")
        top = next(c for c in h.children(bar) if h.name(c) == menu)
        h.click_node(top)
        popup = h.wait_until(f"the menu {menu} open", lambda: next(
            (c for c in h.children(top) if h.showing(c)), None))
        entry = h.wait_until(f"the item {item} in {menu}", lambda: next(
            (c for c in h.children(popup) if h.name(c) == item and h.showing(c)), None))
        h.click_node(entry)

    def button(self, caption):
        return h.wait_until(f"a button {caption!r}", lambda: h.find(self.window, "push button", caption))

    def page(self, caption):
        tabs = h.find(self.window, "page tab list")
        tab = next(c for c in h.children(tabs) if h.name(c) == caption)
        h.click_node(tab)
        # The tab list is named after the page in front.
        h.wait_until(f"the page {caption} in front", lambda: h.name(tabs), accept=lambda n: n == caption)

    def lists(self):
        """The header list and the channel list, in that order."""
        found = [n for n in h.walk(self.window) if h.role(n) == "list"]
        self.assertGreaterEqual(len(found), 2, "the header list and the channel list")
        return found[0], found[1]

    def list_texts(self, lst):
        return [h.name(c) for c in h.children(lst)]

    def plot_field(self):
        """Screen rectangle of the plot control: the widget above the page control."""
        tabs = h.find(self.window, "page tab list")
        holder = tabs.get_parent().get_parent()
        plot = h.children(holder)[0]
        return h.extents(plot)

    def readouts(self):
        """T and Value of A and B, and ΔT, max, min and average, as they read."""
        if not hasattr(self, "_groups"):
            self._groups = {g: h.find(self.window, "panel", g) for g in (" [A] ", " [B] ", " 区間データ ")}

        def values(group, picks):
            kids = h.children(self._groups[group])
            return [h.name(kids[i]) for i in picks]
        ta, va = values(" [A] ", (1, 3))
        tb, vb = values(" [B] ", (1, 3))
        dt, mx, mn, ave = values(" 区間データ ", (2, 5, 8, 11))
        return dict(TA=ta, VA=va, TB=tb, VB=vb, DT=dt, MAX=mx, MIN=mn, AVE=ave)

    def status_panel(self, index):
        bar = h.find(self.window, "status bar")
        self.assertIsNotNone(bar, "a status bar in the accessibility tree")
        panels = [c for c in h.children(bar) if h.role(c) == "label"]
        return h.name(panels[index])

    def open_through_dialog(self, path, menu="ファイル(F)", item="開く(O)...", title="Kyvoが作成したCSVﾌｧｲﾙを開く"):
        self.menu_item(menu, item)
        self.viewer.dialog(title)
        # The dialog is reused and keeps the last name: type over it.
        h.keys("ctrl+a")
        h.type_text(path)
        h.keys("Return")

    def open_recording(self, path):
        self.open_through_dialog(path)
        h.wait_until(f"the caption to name {path}", lambda: h.name(self.window) == "Qm Vozo - " + path)
        self.viewer.no_other_window()


class OpenAndRead(ViewerCase):
    def test_open_through_the_menu_shows_header_channels_and_grid(self):
        rec = Recording(waves=3, rows=400)
        path = rec.write(self.home.file("capture.PRN"))
        self.open_recording(path)

        headers, channels = self.lists()
        h.wait_until("the header list of the file",
                     lambda: self.list_texts(headers) == ["測定日=2026/12/01", "トリガ時間=10:15:30", "周波数(s)=0.50"])
        self.assertEqual(self.list_texts(channels), ["W1: ch1", "W2: ch2", "W3: ch3"])
        self.assertTrue(all(h.checked(c) for c in h.children(channels)), "every channel ticked")

        self.page("データ")
        grid = h.wait_until("the data grid as a table", lambda: h.find(self.window, "table"))
        # The names row and the time column are the headers; the values are the cells.
        self.assertEqual((h.Atspi.Table.get_n_rows(grid), h.Atspi.Table.get_n_columns(grid)),
                         (rec.rows, rec.waves), "rows and columns of the data")
        for col in range(rec.waves):
            head = h.Atspi.Table.get_column_header(grid, col)
            self.assertEqual(h.name(head), rec.cell(0, col + 1), f"column header {col}")
        for row in (1, 2, 137, rec.rows):
            head = h.Atspi.Table.get_row_header(grid, row - 1)
            self.assertEqual(h.name(head), rec.cell(row, 0), f"row header {row}")
        for row, col in [(1, 1), (2, 3), (rec.rows, 2), (137, 2), (rec.rows, rec.waves)]:
            cell = h.Atspi.Table.get_accessible_at(grid, row - 1, col - 1)
            self.assertEqual(h.name(cell), rec.cell(row, col), f"cell ({col}, {row})")


class DemoAndAutoScale(ViewerCase):
    def test_demo_button_and_autoscale(self):
        x, y, w, hgt = self.plot_field()
        h.click_node(self.button("demo"))
        demo = os.path.join(os.path.dirname(PROGRAM), "demo.prn")
        h.wait_until("the demo recording in the caption",
                     lambda: h.name(self.window) == "Qm Vozo - " + demo)
        _, channels = self.lists()
        self.assertEqual(len(h.children(channels)), 8)

        # The status bar's cursor readout tells where the pointer is on the axes.
        def readout_at(px, py):
            h.xdo("mousemove", px, py)
            h.xdo("mousemove", px + 1, py)
            return h.wait_until("a cursor readout", lambda: self.status_panel(1), accept=lambda t: t.startswith("X="))
        before = readout_at(x + w // 2, y + hgt // 2)
        h.click_node(self.button("AutoScale"))
        h.wait_until("the axes to change on AutoScale", lambda: readout_at(x + w // 2, y + hgt // 2),
                     accept=lambda r: r != before)



class Measuring(ViewerCase):
    """Recordings with AutoScale applied, and the helpers to point at times."""

    def open_scaled(self, rec, channel):
        path = rec.write(self.home.file("capture.PRN"))
        self.open_recording(path)
        h.click_node(self.button("AutoScale"))
        self.select_channel(channel)
        self.x, self.y, self.w, self.hgt = self.plot_field()
        self.ym = self.y + self.hgt // 2
        return path

    def select_channel(self, n):
        _, channels = self.lists()
        item = h.children(channels)[n - 1]
        ix, iy, iw, ih = h.extents(item)
        h.click(ix + iw // 2, iy + ih // 2)
        h.wait_until(f"W{n} active on the interval page",
                     lambda: h.name(h.find(self.window, "label", where=lambda n_: h.name(n_).startswith("W"))),
                     accept=lambda t: t.startswith(f"W{n}:"))

    def at(self, fraction):
        return self.x + int(self.w * fraction)

    def time_at(self, px):
        """The time a marker click at px lands on; the marker is removed again."""
        h.click(px, self.ym)
        r = self.wait_readouts("A set", accept_empty=False)
        h.click(px, self.ym, button=3)
        self.wait_readouts("A removed", TA="")
        return float(r["TA"])

    def wait_readouts(self, what, accept_empty=True, **expected):
        def ok(r):
            if not accept_empty and not r["TA"]:
                return False
            return all(r[k] == v for k, v in expected.items())
        return h.wait_until(f"{what}: {expected}", self.readouts, accept=ok)


class Markers(Measuring):
    def test_a_then_b_then_right_clicks(self):
        rec = Recording(waves=3, rows=400)
        self.open_scaled(rec, channel=2)
        self.page("区間データ")

        h.click(self.at(0.35), self.ym)
        r = self.wait_readouts("A set by a click", accept_empty=False, TB="", DT="")
        ta = float(r["TA"])
        self.assertEqual(r["TA"], fmt(rec.snap(ta)), "A lies on a sample")
        self.assertEqual(r["VA"], rec.value_at(ta, 2), "value of W2 at A")

        h.click(self.at(0.65), self.ym)
        r = h.wait_until("B set by a second click", self.readouts, accept=lambda r: r["TB"] != "")
        tb = float(r["TB"])
        self.assertGreater(tb, ta)
        dt, mx, mn, ave = rec.interval_stats(ta, tb, 2)
        self.assertEqual((r["TA"], r["VB"], r["DT"], r["MAX"], r["MIN"], r["AVE"]),
                         (fmt(ta), rec.value_at(tb, 2), dt, mx, mn, ave), "readouts of A to B")

        # A third click moves B; right clicks remove B, then A.
        h.click(self.at(0.2), self.ym)
        r = h.wait_until("B moved left of A", self.readouts, accept=lambda r: r["TB"] not in ("", fmt(tb)))
        tb2 = float(r["TB"])
        self.assertLess(tb2, ta)
        self.assertEqual((r["DT"], r["MAX"], r["MIN"], r["AVE"]), rec.interval_stats(ta, tb2, 2))

        h.click(self.at(0.5), self.ym, button=3)
        self.wait_readouts("B removed by a right click", TA=fmt(ta), VA=rec.value_at(ta, 2), TB="", VB="",
                           DT="", MAX="", MIN="", AVE="")
        h.click(self.at(0.5), self.ym, button=3)
        self.wait_readouts("A removed by a second right click", TA="", VA="", TB="", VB="")


class ZoomAndPan(Measuring):
    def test_shift_drag_zooms_wheel_zooms_shift_click_restores_ctrl_drag_pans(self):
        rec = Recording(waves=2, rows=2000)
        self.open_scaled(rec, channel=1)
        self.page("区間データ")
        xa, xb = self.at(0.4), self.at(0.6)
        t1, t2 = self.time_at(xa), self.time_at(xb)
        per_pixel = (t2 - t1) / (xb - xa)

        h.drag(xa, self.y + self.hgt // 3, xb, self.y + 2 * self.hgt // 3, modifiers=("shift",))
        z1, z2 = self.time_at(xa), self.time_at(xb)
        self.assertTrue(t1 <= z1 < z2 <= t2 + rec.interval,
                        f"after zooming into {t1}..{t2}, the same pixels show {z1}..{z2}")
        self.assertLess(z2 - z1, (t2 - t1) / 2, "zoomed in")

        h.click(xa, self.ym, modifiers=("shift",))
        self.assertEqual(self.time_at(xa), t1, "Shift-click restores the ranges")
        self.assertEqual(self.time_at(xb), t2)

        # Two notches of the wheel zoom the time axis about the pointer, 1.25 times each.
        h.wheel(xa, self.ym, 2)
        w1, w2 = self.time_at(xa), self.time_at(xb)
        # Within the pixels the layout may move by when the tick labels change width.
        self.assertLessEqual(abs(w1 - t1), 3 * per_pixel + rec.interval, "the time under the pointer stays")
        expected = (t2 - t1) / 1.25 ** 2
        self.assertLessEqual(abs((w2 - w1) - expected), 3 * per_pixel + 2 * rec.interval,
                             f"after two notches at {xa}, {xa}..{xb} spans {w2 - w1}, not about {expected}")
        h.click(xa, self.ym, modifiers=("shift",))
        self.assertEqual(self.time_at(xb), t2, "Shift-click restores the ranges after the wheel")

        # The data follows the pointer: what was at xb is now at xa.
        h.drag(xb, self.ym, xa, self.ym, modifiers=("ctrl",))
        p = self.time_at(xa)
        self.assertLessEqual(abs(p - t2), 2 * per_pixel + rec.interval, f"panned by {xb - xa} pixels: {p} at {xa}, was {t2} at {xb}")
        self.assertTrue(h.find(self.window, "panel", " [A] ") is not None)


class Settings(Measuring):
    def swatch(self):
        label = h.find(self.window, "label", "色")
        siblings = h.children(label.get_parent())
        return siblings[siblings.index(label) + 1]

    def edit(self):
        return h.find(self.window, "text", "倍率(P)")

    def dialog_other_than(self, known):
        return h.wait_until("a dialog", lambda: next(
            (c for c in self.viewer.top_levels() if h.showing(c) and c != self.window and h.name(c) not in known), None))

    def test_colour_multiplier_visibility_saved_and_loaded(self):
        rec = Recording(waves=3, rows=300)
        self.open_scaled(rec, channel=2)
        self.page("波形表示設定")

        h.click_node(self.swatch())
        colours = self.dialog_other_than(())
        html = h.wait_until("the colour dialog's HTML field", lambda: h.find(colours, "text", "HTML:"))
        h.click_node(html)
        h.keys("ctrl+a")
        h.type_text("#ff0000")
        h.keys("Return")
        self.viewer.no_other_window()

        h.click_node(self.edit())
        h.keys("ctrl+a")
        h.type_text("2.5")
        h.click_node(self.button("適用"))

        _, channels = self.lists()
        w3 = h.children(channels)[2]
        ix, iy, iw, ih = h.extents(w3)
        h.click(ix + 8, iy + ih // 2)
        h.wait_until("W3 unticked", lambda: not h.checked(h.children(channels)[2]))
        # Clicking a box also selects its channel: back to W2.
        self.select_channel(2)

        saved = self.home.file("vozo1")
        self.menu_item("ファイル(F)", "設定値を保存(S)...")
        self.dialog_other_than(())
        h.type_text(saved)
        h.keys("Return")
        self.viewer.no_other_window()
        h.wait_until("the settings file's name in the status bar", lambda: self.status_panel(2),
                     accept=lambda t: t == "vozo1.qmv")
        with open(saved + ".qmv", encoding="cp932") as f:
            text = f.read().replace("\r\n", "\n")
        self.assertIn("[Line2]\nLineColor=0x000000FF\nFPower=2.5\nvisible=1\n", text)
        self.assertIn("[Line3]\n", text)
        self.assertIn("FPower=1\nvisible=0\n", text.split("[Line3]")[1])
        self.assertEqual(text.count("[Line"), 16)

        # The applied multiplier shows in the readouts of the next marker.
        self.page("区間データ")
        h.click(self.at(0.5), self.ym)
        r = self.wait_readouts("A set", accept_empty=False)
        self.assertEqual(r["VA"], rec.value_at(float(r["TA"]), 2, 2.5))

        other = self.home.file("other.qmv")
        with open(other, "w", encoding="cp932", newline="\r\n") as f:
            f.write("[Line2]\nLineColor=0x00FF0000\nFPower=3\nvisible=0\n[Line3]\nvisible=1\n")
        self.open_through_dialog(other, "ファイル(F)", "設定値を開く(E)...", "Qm Vozoの設定値ﾌｧｲﾙを開く")
        self.viewer.no_other_window()
        h.wait_until("other.qmv in the status bar", lambda: self.status_panel(2), accept=lambda t: t == "other.qmv")
        items = h.children(channels)
        self.assertEqual([h.checked(i) for i in items], [True, False, True], "ticks from the settings file")
        self.wait_readouts("readouts with the loaded multiplier", VA=rec.value_at(float(r["TA"]), 2, 3.0))

        bad = self.home.file("bad.qmv")
        with open(bad, "w", encoding="cp932", newline="\r\n") as f:
            f.write("[Line1]\nLineColor=0xZZ\n")
        self.open_through_dialog(bad, "ファイル(F)", "設定値を開く(E)...", "Qm Vozoの設定値ﾌｧｲﾙを開く")
        box, texts = self.viewer.message_box()
        self.assertTrue(any("は整数ではありません" in t and "ZZ" in t for t in texts), f"the bad colour's message; saw {texts}")
        h.keys("Return")
        self.viewer.no_other_window()


class About(ViewerCase):
    def test_about_box(self):
        self.menu_item("ヘルプ(H)", "バージョン情報(V)...")
        box = self.viewer.dialog("バージョン情報")
        labels = [h.name(n) for n in h.walk(box) if h.role(n) == "label"]
        self.assertIn("Qm Vozo", labels)
        version = [t for t in labels if t.startswith("Version : ")]
        self.assertTrue(version and len(version[0]) > len("Version : "), f"a version; saw {labels}")
        ok = h.find(box, "push button", "OK")
        h.click_node(ok)
        self.viewer.no_other_window()


class BigRecording(ViewerCase):
    ROWS = 1_000_000

    def progress_bar(self):
        return h.find(self.window, "progress bar")

    def slow_copy(self, path, name):
        """A named pipe that hands out the recording at `path` a little at a time,
        as a slow disk or share would, so that the open lasts as long as the test
        needs: a local open of a million rows is over before the bar is due."""
        fifo = self.home.file(name)
        os.mkfifo(fifo)
        stop = threading.Event()

        def feed():
            try:
                with open(fifo, "wb") as out, open(path, "rb") as src:
                    while not stop.is_set():
                        chunk = src.read(2 << 20)
                        if not chunk:
                            break
                        out.write(chunk)
                        time.sleep(0.02)
            except OSError:
                pass  # the viewer stopped reading
        writer = threading.Thread(target=feed, daemon=True)
        writer.start()
        self.addCleanup(lambda: (stop.set(), writer.join(10)))
        return fifo

    def test_progress_answering_window_and_cancel(self):
        path = write_big(self.home.file("big.PRN"), self.ROWS)
        # Found before the open: during it, each question waits for a turn of the event loop.
        bar = self.progress_bar()
        _, channels = self.lists()
        first = self.slow_copy(path, "first.PRN")
        self.open_through_dialog(first)

        # The window answers the accessibility bus from its own event loop: every
        # question during the open is answered, and promptly.
        slowest, saw_bar = 0.0, False
        deadline = time.monotonic() + h.DEFAULT_TIMEOUT * 3
        while True:
            t = time.monotonic()
            shown = h.showing(bar)
            slowest = max(slowest, time.monotonic() - t)
            if shown:
                saw_bar = True
            elif saw_bar or time.monotonic() > deadline:
                break
            time.sleep(0.02)
        print(f"(slowest answer during the open {slowest * 1000:.0f} ms) ", end="", file=sys.stderr)
        self.assertTrue(saw_bar, "progress shown during the open")
        self.assertLess(slowest, 0.5, "the window answered within half a second during the open")
        self.viewer.no_other_window()
        self.assertEqual(h.name(self.window), "Qm Vozo - " + first)
        self.assertEqual(len(h.children(channels)), 16)
        self.page("データ")
        grid = h.find(self.window, "table")
        self.assertEqual(h.Atspi.Table.get_n_rows(grid), self.ROWS, "every row of the recording")

        # A second open, cancelled with Esc while it runs.
        second = self.slow_copy(path, "second.PRN")
        self.open_through_dialog(second)
        h.wait_until("progress of the second open", lambda: h.showing(bar))
        h.keys("Escape")
        h.wait_until("the second open cancelled", lambda: self.status_panel(0),
                     accept=lambda t: t == "読み込みを中止しました。")
        h.wait_until("the bar gone", lambda: not h.showing(bar))
        self.assertEqual(h.name(self.window), "Qm Vozo - " + second)
        self.assertLess(h.Atspi.Table.get_n_rows(grid), self.ROWS, "the cancelled open stopped early")


class InstalledPackage(unittest.TestCase):
    """The viewer unpacked from its package into a folder of its own: it finds
    its demo recording in the installed data folder, and Qt's Japanese
    translations for its dialogs."""

    def setUp(self):
        self.root = os.environ.get("QMV_INSTALLED_ROOT", "")
        if not self.root:
            self.skipTest("QMV_INSTALLED_ROOT names no unpacked package (./scripts/test sets it)")
        self.home = h.TempHome()
        self.viewer = h.Viewer(os.path.join(self.root, "usr/bin/QmVozo"), self.home.path)
        self.window = self.viewer.window

    def tearDown(self):
        self.viewer.close()
        self.home.remove()

    def test_demo_and_translations(self):
        demo = os.path.join(os.path.realpath(self.root), "usr/share/qmvozo/demo.prn")
        h.click_node(h.wait_until("the demo button", lambda: h.find(self.window, "push button", "demo")))
        h.wait_until(f"the installed demo {demo} in the caption", lambda: h.name(self.window),
                     accept=lambda n: n == "Qm Vozo - " + demo)

        ViewerCase.menu_item(self, "ファイル(F)", "開く(O)...")
        dialog = self.viewer.dialog("Kyvoが作成したCSVﾌｧｲﾙを開く")
        labels = h.wait_until("the file dialog's labels", lambda: [h.name(n) for n in h.walk(dialog) if h.role(n) == "label"])
        self.assertTrue(any("ファイル名" in t for t in labels), f"a Japanese file name label; saw {labels}")
        h.keys("Escape")
        self.viewer.no_other_window()

    def test_render_command(self):
        demo = os.path.join(self.root, "usr/share/qmvozo/demo.prn")
        out = self.home.file("demo.png")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        run = subprocess.run([os.path.join(self.root, "usr/bin/qmvozo-render"), demo, "-o", out, "--dump"],
                             env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("rows: 5001", run.stdout.splitlines())
        with open(out, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")


if __name__ == "__main__":
    if not PROGRAM or not os.access(PROGRAM, os.X_OK):
        sys.exit("set QMV_VIEWER to the built viewer")
    unittest.main(verbosity=2)
