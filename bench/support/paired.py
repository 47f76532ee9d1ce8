#!/usr/bin/env python3
"""Paired whole-process timing for the side-by-side scripts (Python 3 of Debian, nothing else).

Usage: paired.py RUNS 'label|command with the work|command without it' ...

Every run times each case's two commands back to back (their order alternating from run to
run, the cases' order rotating), so that load which comes and goes falls on both halves of a
pair. A case's figure is the median of its paired differences (the work net of start-up and
reading); its noise is the spread of those differences (1.4826 times their median absolute
deviation). A figure within twice its noise of zero is reported as below the noise, never as
a ratio. CPU time (user + system of the process and its children) beside wall time shows a
program that runs more threads than it was given. The first case is the project's; the
ratios are every other case's figure over it. The machine's load is printed before and after.
An empty 'without' command times the first command alone.
"""
import os
import resource
import statistics
import subprocess
import sys
import time


def timed(command):
    """Wall and CPU seconds of one run of a shell command, its output discarded."""
    if not command:
        return 0.0, 0.0
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3]) + " on %d cores" % os.cpu_count()


def main():
    runs = int(sys.argv[1])
    cases = [spec.split("|", 2) for spec in sys.argv[2:]]
    net = [[] for _ in cases]
    walls = [[] for _ in cases]
    cpus = [[] for _ in cases]
    print("load before: " + load())
    for run in range(runs):
        for i in range(len(cases)):
            k = (i + run) % len(cases)
            _, with_work, without = cases[k]
            if run % 2 == 0:
                w, c = timed(with_work)
                w0, c0 = timed(without)
            else:
                w0, c0 = timed(without)
                w, c = timed(with_work)
            net[k].append(w - w0)
            walls[k].append(w)
            cpus[k].append(c - c0)
    print("load after:  " + load())
    figures = []
    for k, (label, _, without) in enumerate(cases):
        m = statistics.median(net[k])
        noise = 1.4826 * statistics.median([abs(x - m) for x in net[k]])
        cpu = statistics.median(cpus[k])
        below = abs(m) <= 2 * noise
        figures.append(None if below else m)
        what = "net" if without else "whole run"
        text = "below the noise" if below else "%9.1f ms" % (1000 * m)
        print("%-34s %s %s (noise %.1f ms; whole run %.1f ms; CPU %.1f ms, %.2f of wall; %d pairs)" %
              (label, what, text, 1000 * noise, 1000 * statistics.median(walls[k]), 1000 * cpu,
               cpu / m if m > 0 else float("nan"), runs))
    base = figures[0]
    for k in range(1, len(cases)):
        if base is None or figures[k] is None:
            print("%s / %s: no ratio, a figure is below the noise" % (cases[k][0], cases[0][0]))
        else:
            print("%s / %s: %.2f" % (cases[k][0], cases[0][0], figures[k] / base))


if __name__ == "__main__":
    main()
