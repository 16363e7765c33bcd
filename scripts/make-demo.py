#!/usr/bin/env python3
"""Writes resources/demo.prn: the recording the demo button opens.

Eight waveforms, 5,000 samples at 1 ms, in CP932 with CR LF line ends, the way
the measuring product writes its captures. The noise is seeded, so the file is
the same on every run.
"""
import math
import pathlib
import random

SAMPLES = 5000
INTERVAL = 0.001
NAMES = ["正弦波", "方形波", "のこぎり波", "ノイズ", "減衰振動", "三角波", "パルス", "AM変調"]


def values(i, rng):
    t = i * INTERVAL
    sine = 5.0 * math.sin(2 * math.pi * 2.0 * t)
    square = 3.0 if math.sin(2 * math.pi * 1.0 * t) >= 0 else -3.0
    ramp = 8.0 * ((t * 0.5) % 1.0) - 4.0
    noise = rng.gauss(0.0, 0.8)
    decay = 6.0 * math.exp(-t / 1.2) * math.sin(2 * math.pi * 3.0 * t)
    phase = (t * 1.5) % 1.0
    triangle = 4.0 * (4.0 * abs(phase - 0.5) - 1.0)
    pulse = 7.0 if (i % 500) < 20 else 0.0
    am = (2.0 + 1.5 * math.sin(2 * math.pi * 0.4 * t)) * math.sin(2 * math.pi * 12.0 * t)
    return [sine, square, ramp, noise, decay, triangle, pulse, am]


def main():
    rng = random.Random(20261212)
    lines = [
        "《 KYVO! 波形データ 》",
        "ﾄﾘｶﾞ日時:,2026/11/20,14:32:05",
        f"ｲﾝﾀｰﾊﾞﾙ(s):,{INTERVAL}",
        f"波形数:,{len(NAMES)}",
        f"ﾃﾞｰﾀ数:,{SAMPLES}",
        "波形名:," + ",".join(NAMES),
        "ﾃﾞｰﾀ:",
    ]
    for i in range(SAMPLES):
        lines.append(f"{i}," + ",".join(f"{v:.4f}" for v in values(i, rng)))
    out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "demo.prn"
    out.write_bytes(("\r\n".join(lines) + "\r\n").encode("cp932"))
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
