#!/usr/bin/env python3
"""Fails on a function of the production tree longer than the limit (100 lines) that the
committed allow-list does not name, and on an entry of the list that no longer needs to be
there. Functions are found by universal-ctags (their first and last lines), so a signature
over several lines or a body full of braces in literals counts as what it is.

Usage: check_function_sizes.py [ROOT] (default: this tree). The list is
tools/long_functions.allow: one "file function" a line, each with the reason after a "#"
(the dispatch loop of an evaluator, a generated table); its first comment in the code says
the same.
"""
import os
import subprocess
import sys

LIMIT = 100
FOLDERS = ["platform", "base", "framework", "numerics", "estimators", "datafiles", "reports",
           "graphics", "online", "language", "functions", "instructions", "gui", "app"]


def functions(root):
    """(file, name, length) of every function definition under the production folders."""
    folders = [f for f in FOLDERS if os.path.isdir(os.path.join(root, f))]
    out = subprocess.run(
        ["ctags", "-R", "--languages=C++", "--kinds-C++=f", "--fields=+ne", "--extras=-F",
         "-f", "-"] + folders, cwd=root, capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        fields = line.split("\t")
        extra = dict(f.split(":", 1) for f in fields[3:] if ":" in f)
        if "line" in extra and "end" in extra:
            yield fields[1], fields[0], int(extra["end"]) - int(extra["line"]) + 1


def allowed(root):
    entries = {}
    path = os.path.join(root, "tools", "long_functions.allow")
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text, _, reason = line.partition("#")
            words = text.split()
            if not words:
                continue
            if len(words) != 2 or not reason.strip():
                raise SystemExit(f"{path}:{number}: expected FILE FUNCTION # reason")
            entries[(words[0], words[1])] = number
    return entries


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    entries = allowed(root)
    used, problems = set(), []
    for path, name, length in sorted(functions(root), key=lambda f: -f[2]):
        if length <= LIMIT:
            continue
        if (path, name) in entries:
            used.add((path, name))
            continue
        problems.append(f"{path}: {name} is {length} lines (more than {LIMIT}): split it, or "
                        f"say why in its first comment and in tools/long_functions.allow")
    for key in sorted(set(entries) - used):
        problems.append(f"tools/long_functions.allow:{entries[key]}: {key[0]} {key[1]} is not "
                        f"over {LIMIT} lines any more: drop the entry")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
