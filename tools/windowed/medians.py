#!/usr/bin/env python3
"""Medians of tools/windowed/measure.sh lines read from standard input, one row a label."""
import collections
import re
import statistics
import sys

rows = collections.defaultdict(list)
for line in sys.stdin:
    m = re.match(r"(\S+) cpu/s (\S+) fps (\S+) xvfb/s (\S+) peakMB (\S+)", line)
    if m:
        rows[m.group(1)].append([float(x) for x in m.groups()[1:]])
for label, runs in rows.items():
    cpu, fps, xvfb, peak = (statistics.median(r[i] for r in runs) for i in range(4))
    print(f"{label:28s} runs {len(runs)}  cpu/s {cpu:.3f}  fps {fps:.1f}  xvfb cpu/s {xvfb:.3f}  peak {peak:.0f} MB")
