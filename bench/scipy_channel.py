#!/usr/bin/python3
"""scipy's figure for the channel curve of bench_filter.

Times scipy.signal.sosfreqz on the busy channel's sections (31 peaking bands and two
48 dB/oct crossovers, 39 sections) at the 241 grid angles, and the channel's dB curve
from it, so that BM_ChannelCurveFromScratch can be put beside it. Run by hand:

    build/bench/bench_filter --print-sections | bench/scipy_channel.py

Needs Debian's python3-scipy. Prints the median time per curve in microseconds and how
far scipy's curve lies from the model's.
"""

import sys
import timeit

import numpy as np
from scipy.signal import sosfreqz


def read_sections(lines):
    rows = [list(map(float, line.split())) for line in lines if line.strip()]
    model_db = np.array(rows[-1])
    angles = np.array(rows[-2])
    sos = np.array(rows[:-2])  # b0 b1 b2 a0 a1 a2, as the model designs them
    return sos, angles, model_db


def channel_db(sos, angles):
    # sosfreqz wants a0 = 1: every row divided by its a0, as the model does.
    _, h = sosfreqz(sos / sos[:, 3:4], worN=angles)
    return 20 * np.log10(np.abs(h))


def main():
    sos, angles, model_db = read_sections(sys.stdin.read().splitlines())
    curve = channel_db(sos, angles)
    runs = 2000
    times = timeit.repeat(lambda: channel_db(sos, angles), number=runs, repeat=7)
    median_us = sorted(times)[len(times) // 2] / runs * 1e6
    print(f"sections {len(sos)}, points {len(angles)}")
    print(f"scipy sosfreqz channel curve: {median_us:.1f} us (median of 7 x {runs})")
    print(f"curve at 20 Hz, 1 kHz, 20 kHz: {curve[0]:.4f} {curve[136]:.4f} {curve[-1]:.4f} dB")
    print(f"largest difference from the model's curve: {np.max(np.abs(curve - model_db)):.3g} dB")


if __name__ == "__main__":
    main()
