"""The fixed type table as the other table generators see it: its rows, their names and
their spellings.

A type is named in a table source either by the name its row gives (an option's or a
parameter's type: StringTarget, SeriesRealNew) or by its spelling (a built-in's signature:
"(REAL, deferred ANY) -> ANY"); both are resolved here, so no source types a code.
"""
import re

from table_source import fail, rows

KINDS = ["Basic", "Vector", "Rectangular", "Symmetric", "Packed", "Matrix", "Series", "Frml",
         "List", "Hash", "Function", "Constant", "Pointer", "Alternative", "Argument", "None",
         "Annotated", "Overloads", "Overload"]
BASIC = ["VOID", "INTEGER", "REAL", "COMPLEX", "LABEL", "STRING", "EQUATION", "MODEL",
         "PARMSET", "REGRESSION", "DLM", "REPORT", "MEMORYBLOCK", "ANY", "T*"]
COMPOUND = {"Vector": "VECTOR", "Rectangular": "RECTANGULAR", "Symmetric": "SYMMETRIC",
            "Packed": "PACKED", "Matrix": "MATRIX", "Series": "SERIES", "Frml": "FRML",
            "List": "LIST", "Hash": "HASH", "Constant": "CONSTANT", "Pointer": "POINTER"}
# How an annotated type takes its value (language/tables/option_table.h says more).
MODES = {0: "value", 1: "new", 2: "variable", 3: "new-or-existing variable", 4: "formula",
         6: "text", 7: "list", 8: "elements", 9: "deferred", 11: "entry number",
         13: "element list", 14: "date part", 15: "equals sign", 16: "start-end pair",
         17: "repeated pairs", 18: "repeated to the end", 19: "rest of line"}
# Which of element and extra name another row, by kind; the others are plain numbers.
NAMES_A_TYPE = {"Basic": (False, False), "Annotated": (False, True),
                "Overload": (True, False)}


class TypeTable:
    def __init__(self, path):
        self.path, self.rows, self.names = path, [], {}
        for number, f in rows(path):
            self._add(number, f)
        self.spellings = {}
        for code in range(len(self.rows)):
            spelled = self.spell(code)
            if spelled in self.spellings:
                fail(path, 0, f'rows {self.spellings[spelled]} and {code} are both "{spelled}"')
            self.spellings[spelled] = code

    def _add(self, number, f):
        if len(f) != 4:
            fail(self.path, number, "expected NAME KIND ELEMENT EXTRA")
        name, kind, element, extra = f
        if kind not in KINDS:
            fail(self.path, number, f"unknown kind {kind}")
        code = len(self.rows)
        takes = NAMES_A_TYPE.get(kind, (True, True))
        fields = [self._field(number, v, t, code) for v, t in zip((element, extra), takes)]
        if name != "-":
            if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name) or name in self.names:
                fail(self.path, number, f"bad or repeated name {name}")
            self.names[name] = code
        self.rows.append((kind, *fields))

    def _field(self, number, value, names_type, code):
        if re.fullmatch(r"-?\d+", value):
            n = int(value)
            if names_type and not 0 <= n < max(code, 1):
                fail(self.path, number, f"{value} is not an earlier row")
            return n
        if not names_type or value not in self.names:
            fail(self.path, number, f"{value} names no earlier row")
        return self.names[value]

    def spell(self, code):
        kind, element, extra = self.rows[code]
        if kind == "Basic":
            return BASIC[element]
        if kind in COMPOUND:
            return f"{COMPOUND[kind]}[{self.spell(element)}]"
        if kind == "Function":
            return f"({', '.join(self._arguments(extra))}) -> {self.spell(element)}"
        if kind == "Alternative":
            return f"{self.spell(element)} or {self.spell(extra)}"
        if kind == "Annotated":
            word = MODES.get(element, f"mode {element}")
            return f"{word} {self.spell(extra)}" if extra else word
        if kind == "Argument":
            return f"arguments ({', '.join(self._arguments(code))})"
        return f"{kind}({element}, {extra})"

    def _arguments(self, code):
        if code == 0:
            return []
        spelled = []
        while self.rows[code][0] == "Argument":
            spelled.append(self.spell(self.rows[code][1]))
            code = self.rows[code][2]
        return spelled + [self.spell(code)]

    def by_name(self, path, number, word):
        """The code of a row named in another source; a number is refused."""
        if word not in self.names:
            fail(path, number, f"{word} is not a type named in {self.path}")
        return self.names[word]

    def by_spelling(self, path, number, text):
        if text not in self.spellings:
            fail(path, number, f'no row of {self.path} is spelled "{text}"')
        return self.spellings[text]

    def triple(self, code):
        kind, element, extra = self.rows[code]
        return KINDS.index(kind), element, extra
