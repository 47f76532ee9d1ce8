"""Copies a function table with one more built-in in front of its first.

Usage: add_top_row.py IN OUT
"""
import sys

source, target = sys.argv[1:]
with open(source, encoding="utf-8") as f:
    lines = f.readlines()
first = next(k for k, line in enumerate(lines) if line.startswith("%"))
lines.insert(first, '%ADDEDONTOP      AddedOnTop         "(REAL) -> REAL"   Utility  "" ""\n')
with open(target, "w", encoding="utf-8") as f:
    f.writelines(lines)
