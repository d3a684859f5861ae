#!/usr/bin/python3
"""Reference curves of the room-correction filter design, for one synthetic room.

Written from the design's description alone, with NumPy (python3-numpy), as
an independent check of the C++ design. The room: three positions of an
80 Hz peaking resonance (Q 4) of +5, +6 and +7 dB. Each position's impulse
response is a unit impulse at sample 256 through the resonance, windowed as
the deconvolution windows it (8192 samples). Output: JSON on stdout with
the gain at the 72 display points and the per-point deviation statistics.

  /usr/bin/python3 tools/room_correction_reference.py > tests/features/room_correction/data/reference_80hz_room.json
"""
import json
import math

import numpy as np

RATE = 48000
LENGTH = 8192
LEAD = 256
N = 16384  # smallest power of two not below twice the response length


def peaking(f0, gain_db, q):
    a = 10 ** (gain_db / 40)
    w = 2 * math.pi * f0 / RATE
    alpha = math.sin(w) / (2 * q)
    a0 = 1 + alpha / a
    return ((1 + alpha * a) / a0, -2 * math.cos(w) / a0, (1 - alpha * a) / a0,
            -2 * math.cos(w) / a0, (1 - alpha / a) / a0)


def impulse_response(gain_db):
    b0, b1, b2, a1, a2 = peaking(80, gain_db, 4)
    x = np.zeros(LENGTH)
    x[LEAD] = 1
    y = np.zeros(LENGTH)
    for n in range(LENGTH):
        y[n] = (b0 * x[n] + (b1 * x[n - 1] if n >= 1 else 0) + (b2 * x[n - 2] if n >= 2 else 0)
                - (a1 * y[n - 1] if n >= 1 else 0) - (a2 * y[n - 2] if n >= 2 else 0))
    i = np.arange(LENGTH)
    w = np.where(i < LEAD, 0.5 - 0.5 * np.cos(np.pi * i / LEAD),
                 0.5 + 0.5 * np.cos(np.pi * (i - LEAD) / (LENGTH - LEAD - 1)))
    return y * w


def smooth(x, b):
    length = len(x)
    prefix = np.concatenate(([0.0], np.cumsum(x)))
    q = 2 ** (1 / (2 * b))
    d = RATE / N
    out = np.empty(length)
    out[0] = x[0]
    for i in range(1, length):
        f = i * d
        lo = min(max(math.floor(f / q / d), 1), length - 1)
        hi = min(max(math.ceil(f * q / d), lo), length - 1)
        out[i] = (prefix[hi + 1] - prefix[lo]) / (hi - lo + 1)
    return out


def weight(f, end=300, fade=600):
    if f < 30 or f >= fade:
        return 0.0
    if f < 40:
        return 0.5 - 0.5 * math.cos(math.pi * (f - 30) / 10)
    if f > end:
        return 0.5 + 0.5 * math.cos(math.pi * (f - end) / (fade - end))
    return 1.0


def main():
    to_db = 20 / math.log(10)
    responses, trends = [], []
    for gain in (5.0, 6.0, 7.0):
        spectrum = np.fft.rfft(impulse_response(gain), N)
        r = smooth(np.log(np.maximum(np.abs(spectrum), 1e-9)), 6)
        responses.append(r)
        trends.append(smooth(r, 1))
    deviations = np.array([(r - t) * to_db for r, t in zip(responses, trends)])  # positions x bins
    positions = len(responses)
    needed = math.ceil(2 * positions / 3)
    gain_db = np.zeros(N // 2 + 1)
    for k in range(N // 2 + 1):
        w = weight(k * RATE / N)
        if w <= 0:
            continue
        e = np.sort(deviations[:, k])
        if np.count_nonzero(e >= 0.75) >= needed:
            gain_db[k] = min(max(-(e[positions // 2] - 0.75) * w, -6.0), 0.0)
    points = []
    for i in range(72):
        f = 20 * 50 ** (i / 71)
        b = min(max(int(math.floor(f * N / RATE + 0.5)), 0), N // 2)
        e = np.sort(deviations[:, b])
        points.append({"frequencyHz": f, "beforeDb": e[positions // 2], "minimumDb": e[0],
                       "maximumDb": e[-1], "correctionDb": gain_db[b]})
    json.dump({"room": "80 Hz, Q 4, +5/+6/+7 dB", "points": points}, __import__("sys").stdout, indent=1)


if __name__ == "__main__":
    main()
