#!/usr/bin/env python3
"""Finds what a unit of several files would change without an error.

A batch (cmake/test_batches.cmake) compiles several files as one, so their file-local names
meet. A name defined twice alike fails to compile; but a file-local function that overloads
an earlier file's (Damaged(const char*) before Damaged(const std::string&)) compiles, and a
call may then take the other file's function. So may a macro an earlier file defines. This
reads every batch of a configured tree and names each later file that defines or calls (not
as a member) a function named as a file-local function of an earlier file of its batch, or
uses a macro an earlier file defined; such a file goes on ZOTA_TEST_FILES_ALONE. It reads
definitions the way this tree writes them (at the start of a line, in an unnamed namespace
or static), not as a compiler would.

Usage: check_batches.py SOURCE_DIR BUILD_DIR   (exit 1 when a file must go alone)
"""
import os
import re
import sys

DEFINITION = re.compile(
    r'^(?:\[\[[\w:]+\]\]\s*)?(?:template\s*<[^>]*>\s*)?'
    r'(?:(?:static|inline|constexpr|const|unsigned|signed|struct)\s+)*'
    r'[A-Za-z_][\w:<>,*&\s]*?[\s*&]([A-Za-z_]\w*)\s*\(')


def read(source_dir, path):
    """The file-local function names, the macros left defined, every identifier and every
    name called as a free function."""
    with open(os.path.join(source_dir, path), errors='replace') as f:
        text = f.read()
    names, macros = set(), set()
    unnamed = False
    for line in text.splitlines():
        if re.match(r'^namespace\s*\{', line):
            unnamed = True
            continue
        if unnamed and re.match(r'^\}\s*//\s*namespace\s*$', line):
            unnamed = False
            continue
        m = re.match(r'^#\s*define\s+(\w+)', line)
        if m:
            macros.add(m.group(1))
        m = re.match(r'^#\s*undef\s+(\w+)', line)
        if m:
            macros.discard(m.group(1))
        if line[:1] in (' ', '\t', '#', '/', '}', '{', ''):
            continue
        m = DEFINITION.match(line)
        if not m or '::' in line.split('(')[0].split()[-1]:
            continue
        if unnamed or re.match(r'^(?:\[\[\w+\]\]\s*)?static\s', line):
            names.add(m.group(1))
    calls = set(re.findall(r'(?<![\w.>:])([A-Za-z_]\w*)\s*\(', text))
    return names, macros, set(re.findall(r'\b[A-Za-z_]\w*\b', text)), calls


def main():
    source_dir, build_dir = sys.argv[1], sys.argv[2]
    cache = {}
    found = []
    for root, _, files in os.walk(build_dir):
        if os.sep + 'test_batches' not in root or 'CMakeFiles' in root:
            continue
        for batch in sorted(f for f in files if f.endswith('.cpp')):
            with open(os.path.join(root, batch)) as f:
                members = re.findall(r'#include "(.*)"', f.read())
            functions, macros = {}, {}
            for path in members:
                if path not in cache:
                    cache[path] = read(source_dir, path)
                names, defined, identifiers, calls = cache[path]
                clashes = sorted(n for n in names | calls if n in functions)
                used = sorted(m for m in macros if m in identifiers)
                for n in clashes:
                    found.append(f'{path}: {n} is file-local in {functions[n]}')
                for m in used:
                    found.append(f'{path}: uses {m}, a macro of {macros[m]}')
                for n in names:
                    functions.setdefault(n, path)
                for m in defined:
                    macros.setdefault(m, path)
    for line in sorted(set(found)):
        print(line)
    if found:
        print('check_batches: list these files in ZOTA_TEST_FILES_ALONE (cmake/test_batches.cmake)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
