#!/usr/bin/env python3
"""Fails when a program defines a symbol of a library it must not hold.

A program built from the lower floors alone (the data editor holds no interpreter) links
without the upper floors' libraries; this check lists the strong definitions the program has
in common with those libraries and exits with 1 when there is any.
Usage: check_program_floors.py PROGRAM NM LIBRARY...
"""
import subprocess
import sys

# Strong definitions of code or data; weak and unique ones (inline functions, templates) may
# be emitted by both sides from the same header.
STRONG = set("TDBR")


def defined(path, nm):
    out = subprocess.run([nm, "--defined-only", path], check=True, capture_output=True,
                         text=True).stdout
    symbols = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[-2] in STRONG:
            symbols.add(parts[-1])
    return symbols


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    program, nm, libraries = argv[1], argv[2], argv[3:]
    held = defined(program, nm)
    if not held:
        print(f"{program} defines no symbol: is it stripped?", file=sys.stderr)
        return 2
    found = set()
    for library in libraries:
        found |= defined(library, nm) & held
    # Names every object may define (the program's entry and the like) are not the floors'.
    found -= {"main", "_init", "_fini"}
    if found:
        names = sorted(found)
        demangled = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True,
                                   text=True).stdout.split("\n")
        for mangled, name in zip(names, demangled):
            print(name or mangled)
        print(f"{program} defines {len(found)} symbol(s) of the listed libraries", file=sys.stderr)
        return 1
    print(f"{program} defines no symbol of the listed libraries")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
