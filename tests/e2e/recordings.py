"""Recordings written by the tests, and what the viewer must show for them,
computed here from the rules and the file, not from the viewer."""

import math

MAGIC = "《 KYVO! 波形データ 》"


def fmt(v):
    """The viewer's number text: the shortest general form, at most 15 significant digits."""
    if v == 0:
        v = 0.0
    return "%.15g" % v


def header(waves, rows, interval="0.5", names=None):
    names = names or [f"ch{w}" for w in range(1, waves + 1)]
    return [MAGIC, "ﾄﾘｶﾞ日時:,2026/12/01,10:15:30", f"ｲﾝﾀｰﾊﾞﾙ(s):,{interval}", f"波形数:,{waves}",
            f"ﾃﾞｰﾀ数:,{rows}", "波形名:," + ",".join(names), "ﾃﾞｰﾀ:"]


def encode(lines):
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


class Recording:
    """A small recording whose values are worth measuring: value of waveform w
    at sample i is a slow wave that differs per waveform."""

    def __init__(self, waves=3, rows=400, interval=0.5):
        self.waves, self.rows, self.interval = waves, rows, interval
        self.names = [f"ch{w}" for w in range(1, waves + 1)]
        self.values = [[round(100 * math.sin(i / 37.0 + w) + w * 10 + (i % 7) * 0.25, 2)
                        for w in range(1, waves + 1)] for i in range(rows)]

    def text_lines(self):
        lines = header(self.waves, self.rows, fmt(self.interval), self.names)
        for i, vals in enumerate(self.values):
            lines.append(",".join([str(i)] + ["%.2f" % v for v in vals]))
        return lines

    def write(self, path):
        with open(path, "wb") as f:
            f.write(encode(self.text_lines()))
        return path

    def cell(self, row, col):
        """Grid cell text: row 0 the names line, column 0 the time."""
        if row == 0:
            return "波形名:" if col == 0 else self.names[col - 1]
        if col == 0:
            return fmt((row - 1) * self.interval)
        return "%.2f" % self.values[row - 1][col - 1]

    # ---- the readouts of the interval page

    def snap(self, t):
        return math.trunc(t / self.interval) * self.interval

    def row_of(self, t):
        """Data index whose time text equals the text of t, or None."""
        text = fmt(t)
        for i in range(self.rows):
            if fmt(i * self.interval) == text:
                return i
        return None

    def value_at(self, t, ch, power=1.0):
        i = self.row_of(t)
        return "NULL" if i is None else fmt(self.file_value(i, ch) * power)

    def file_value(self, i, ch):
        return float("%.2f" % self.values[i][ch - 1])

    def interval_stats(self, ta, tb, ch, power=1.0):
        """ΔT, max, min, average texts for markers at ta and tb."""
        d = tb - ta
        if d == 0:
            v = self.value_at(ta, ch, power)
            return fmt(d), v, v, "NULL"
        t1, t2 = (ta, tb) if d > 0 else (tb, ta)
        last = (self.rows - 1) * self.interval

        def index(t):
            i = self.row_of(t)
            if i is not None:
                return i, True
            if t < 0:
                return 0, False
            if last < t:
                return self.rows - 1, False
            return None, False

        r1, f1 = index(t1)
        r2, f2 = index(t2)
        if r1 is None or r2 is None or (not f1 and not f2 and r1 == r2):
            return fmt(d), "NULL", "NULL", "NULL"
        xs = [self.file_value(k, ch) for k in range(r1, r2 + 1)]
        total = xs[0]
        for x in xs[1:]:
            total += x
        n = len(xs)
        ave = "NULL" if n == 1 else fmt((total / n) * power)
        return fmt(d), fmt(max(xs) * power), fmt(min(xs) * power), ave


def write_big(path, rows, waves=16):
    """A recording of many rows, written fast: every row holds the same values."""
    values = ",".join("%.6f" % (1000 * math.sin(w) + w) for w in range(1, waves + 1))
    with open(path, "wb") as f:
        f.write(encode(header(waves, rows, "0.5")))
        chunk = 100000
        for start in range(0, rows, chunk):
            f.write("".join(f"{i},{values}\r\n" for i in range(start, min(rows, start + chunk))).encode("ascii"))
    return path
