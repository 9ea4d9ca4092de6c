#!/usr/bin/env python3
"""Medians of tools/windowed/measure.sh lines read from standard input, one row a label, with
each row's CPU against the bare present loop's (the row "bare-CPUS") measured on the same cores."""
import collections
import re
import statistics
import sys

rows = collections.defaultdict(list)
for line in sys.stdin:
    m = re.match(r"(\S+) cpu/s (\S+) fps (\S+) xvfb/s (\S+) peakMB (\S+)", line)
    if m:
        rows[m.group(1)].append([float(x) for x in m.groups()[1:]])
medians = {label: [statistics.median(r[i] for r in runs) for i in range(4)] for label, runs in rows.items()}
for label, (cpu, fps, xvfb, peak) in medians.items():
    cpus = label.rsplit("-", 1)[-1]
    floor = medians.get(f"bare-{cpus}")
    against = f"  x bare {cpu / floor[0]:.1f}" if floor and floor[0] > 0 else ""
    print(f"{label:34s} runs {len(rows[label])}  cpu/s {cpu:.3f}  fps {fps:.1f}  xvfb cpu/s {xvfb:.3f}"
          f"  peak {peak:.0f} MB{against}")
