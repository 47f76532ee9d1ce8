"""The table generators: how a source row becomes table words, and how a bad source stops the
build with its file and line instead of making a wrong table."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))

import gen_filetype_table as filetypes  # noqa: E402
import gen_function_table as functions  # noqa: E402
import gen_ident_table as idents  # noqa: E402
import gen_instruction_tables as instructions  # noqa: E402
import gen_menu_table as menus  # noqa: E402
import gen_messages as messages  # noqa: E402
import gen_operator_table as operators  # noqa: E402
import gen_token_table as tokens  # noqa: E402
from table_source import SourceError  # noqa: E402
from type_table import TypeTable  # noqa: E402


class Sources:
    """Writes small sources into a temporary folder."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory()

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path


INSTRUCTIONS = "A1\nblock\nFIRST\nSECOND Other\nalias \"? \" FIR \" \"\n"
# A small type table: codes 0 to 7.
TYPES = ("Void Basic 0 0\nInteger Basic 1 0\nReal Basic 2 0\n- Vector Real 0\n"
         "RealTarget Annotated 3 Real\nRestOfLine Annotated 19 0\n- Argument Real Integer\n"
         "- Function Real 6\n")


def types(text=TYPES):
    s = Sources()  # the folder lives while the table is read
    return TypeTable(s.write("t.tbl", text))


def build(options, params="", inst=INSTRUCTIONS):
    s = Sources()
    table, aliases, last_block = instructions.read_instructions(s.write("i.tbl", inst))
    instructions.read_params(s.write("p.tbl", params), table, types())
    synonyms = instructions.read_options(s.write("o.tbl", options), table, types())
    return table, aliases, synonyms, instructions.build(table, last_block)


class OptionRecords(unittest.TestCase):
    def test_each_spelling_gives_its_record(self):
        cases = [  # spelling, {name index, kind, default, choice name indexes...}
            ("HOL", [0, 0, 0]),
            ("HOL+", [0, 0, 1]),
            ("HOL=2", [0, 0, 2]),
            ("HOL:RealTarget", [0, 4, 0]),
            ("HOL:Integer=30", [0, 1, 30]),
            ("HOL:Real=-5", [0, 2, -5]),
            ("HOL(NON|TAB*|COM)", [0, -3, 2, 1, 2, 3]),
            ("HOL(NON|TAB)", [0, -2, 0, 1, 2]),
        ]
        for spelling, record in cases:
            with self.subTest(spelling):
                _, _, _, (_, words, _) = build(f"[First]\n{spelling}\n")
                self.assertEqual(words, record)
                table, *_ = build(f"[First]\n{spelling}\n")
                self.assertEqual(instructions.spell(table[1]["options"][0]), spelling)

    def test_names_are_numbered_by_first_use_and_slices_run_on(self):
        table, aliases, synonyms, (params, words, abbrs) = build(
            "[First]\nSTO:Integer\nDEL(NON*|STO)\n[Other]\nNON\nWID:Real Width\n[synonyms]\nOther OLD WID\n",
            "First: RestOfLine RealTarget\nOther: Real\n")
        self.assertEqual(abbrs, ["STO", "DEL", "NON", "WID"])
        self.assertEqual(words, [0, 1, 0, 1, -2, 1, 2, 0, 2, 0, 0, 3, 2, 0])
        self.assertEqual([(t["param_index"], t["option_index"]) for t in table[1:]],
                         [(0, 0), (2, 8)])
        self.assertEqual(params, [5, 4, 2])
        self.assertEqual([o["slot"] for o in table[2]["options"]], ["Non", "Width"])
        self.assertEqual(synonyms, [(3, "OLD", "WID")])
        self.assertEqual(aliases, [("? ", "FIR", " ")])


class BadSources(unittest.TestCase):
    def test_each_fault_names_its_file_and_line(self):
        cases = [  # options, params, instructions, the line reported
            ("[First]\nHOL(NON**|TAB)\n", "", INSTRUCTIONS, "o.tbl:2"),
            ("[First]\nHOL\nHOL\n", "", INSTRUCTIONS, "o.tbl:3"),
            ("[Other]\nHOL\n[First]\nWID\n", "", INSTRUCTIONS, "o.tbl:3"),
            ("HOL\n", "", INSTRUCTIONS, "o.tbl:1"),
            ("[Nobody]\n", "", INSTRUCTIONS, "o.tbl:1"),
            ("[synonyms]\nFirst TOOLONG X\n", "", INSTRUCTIONS, "o.tbl:2"),
            ("", "First: Real\nFirst: Integer\n", INSTRUCTIONS, "p.tbl:2"),
            ("", "First: real\n", INSTRUCTIONS, "p.tbl:1"),
            ("", "First: 2\n", INSTRUCTIONS, "p.tbl:1"),
            ("[First]\nHOL:2\n", "", INSTRUCTIONS, "o.tbl:2"),
            ("[First]\nHOL:Nothing\n", "", INSTRUCTIONS, "o.tbl:2"),
            ("", "", "A1\nblock\nFIRST\nbad row here\n", "i.tbl:4"),
            ("", "", "A1\nblock\nblock\n", "i.tbl:3"),
        ]
        for options, params, inst, where in cases:
            with self.subTest(where=where, options=options, params=params):
                with self.assertRaises(SourceError) as caught:
                    build(options, params, inst)
                self.assertIn(where + ":", str(caught.exception))

    def test_a_block_instruction_with_options_is_refused(self):
        with self.assertRaises(SystemExit):
            build("[A1]\nHOL\n")


class TypeRows(unittest.TestCase):
    def test_rows_are_spelled_as_signatures_and_named_by_their_names(self):
        table = types()
        self.assertEqual([table.spell(c) for c in (3, 4, 5, 7)],
                         ["VECTOR[REAL]", "new-or-existing variable REAL", "rest of line",
                          "(REAL, INTEGER) -> REAL"])
        self.assertEqual(table.triple(4), (16, 3, 2))
        self.assertEqual(table.by_spelling("f", 1, "(REAL, INTEGER) -> REAL"), 7)

    def test_a_row_naming_a_later_or_unknown_row_or_a_repeat_is_refused(self):
        for text in ["Void Basic 0 0\n- Vector 1 0\n", "Void Basic 0 0\n- Vector Real 0\n",
                     "Void Basic 0 0\nVoid Basic 1 0\n", "Void Basic 0 0\n- Widget 0 0\n",
                     "Void Basic 0 0\nA Basic 1 0\nB Basic 1 0\n"]:
            with self.subTest(text=text):
                with self.assertRaises(SourceError):
                    types(text)

    def test_a_built_in_names_its_signature_by_spelling(self):
        s = Sources()
        row = '%F F "(REAL, INTEGER) -> REAL" Utility "" ""\n'
        _, found = functions.read(s.write("f.tbl", 'category Utility "U"\n' + row), types())
        self.assertEqual(found[0]["signature"], 7)
        for bad in [row.replace('"(REAL, INTEGER) -> REAL"', "7"),
                    row.replace("INTEGER) ->", "REAL) ->")]:
            with self.subTest(bad=bad):
                with self.assertRaises(SourceError):
                    functions.read(s.write("f.tbl", 'category Utility "U"\n' + bad), types())


class MessageFile(unittest.TestCase):
    def test_the_file_holds_number_dot_text_and_the_header_the_names(self):
        s = Sources()
        source = s.write("m.tbl", "# comment\n\n101  NameInUse   The name %s is in use # as %s\n"
                                  "1504 NoMemory    Out of memory  \n")
        out = os.path.join(s.folder.name, "out")
        messages.run([source, os.path.join(out, "zotaerrs.msg"), out])
        with open(os.path.join(out, "zotaerrs.msg"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "101.The name %s is in use # as %s\n1504.Out of memory  \n")
        with open(os.path.join(out, "base", "message_numbers.h"), encoding="utf-8") as f:
            header = f.read()
        self.assertIn("constexpr short kNameInUse = 101;", header)
        self.assertIn("constexpr short kNoMemory = 1504;", header)

    def test_a_number_or_name_given_twice_or_a_bad_row_is_refused(self):
        for text in ["101 A x\n101 B y\n", "101 A x\n102 A y\n", "101 A\n", "x101 A y\n",
                     "40000 A y\n"]:
            with self.subTest(text=text):
                s = Sources()
                with self.assertRaises(SourceError):
                    messages.read(s.write("m.tbl", text))


class OperatorTable(unittest.TestCase):
    @staticmethod
    def source(extra=""):
        # Every place in the operator block once: the first few named, the rest by a filler name.
        rows = ["AddIntegers 0 Plus I,I I", "LagIndex 1 - I I"]
        rows += [f"Op{n} {n} Minus R,R R" for n in range(2, 120)]
        return "\n".join(rows) + "\n" + extra

    def test_rows_keep_their_order_and_a_dash_makes_no_reduction(self):
        s = Sources()
        table = operators.read(s.write("o.tbl", self.source()))
        self.assertEqual(table[0], ("AddIntegers", 0, "Plus", ["I", "I"], "I"))
        self.assertIsNone(table[1][2])
        self.assertEqual(len(table), 120)

    def test_a_missing_or_repeated_opcode_or_an_unknown_type_is_refused(self):
        s = Sources()
        cases = [self.source().replace("Op50 50 Minus R,R R\n", ""),
                 self.source("Again 0 Plus I,I I\n"),
                 self.source().replace("Op50 50 Minus R,R R", "Op50 50 Minus R,Q R"),
                 self.source("Far 600 Plus I,I I\n")]
        for text in cases:
            with self.subTest(text=text[-40:]):
                with self.assertRaises(SourceError):
                    operators.read(s.write("o.tbl", text))


class FileTypeTable(unittest.TestCase):
    SOURCE = ('Text  2   "Plain Text" 0x4 0x0 0x0  -          "*"    txt  -    "Text Files"      PRN -   -   -\n'
              'CSV   122 "CSV Data"   0x7 0x20 0xFE "CDF,CSV" "*"  csv  Text "Comma Delimited" CSV CSV CSV free\n'
              'Fixed 143 "FORTRAN"    0x7 0x0 0xFE "   "      -     -    Text -                 -   -   -   rows\n')

    def test_each_array_takes_the_rows_that_fill_it_and_names_every_code(self):
        s = Sources()
        types, by_name = filetypes.read(s.write("f.tbl", self.SOURCE))
        data = filetypes.data_source(types, by_name, "f.tbl")
        # The first key of a type is the one messages show, so the keys keep their order.
        self.assertLess(data.index('{"CDF", kFileTypeCSV}'), data.index('{"CSV", kFileTypeCSV}'))
        self.assertIn('{"   ", kFileTypeFixed}', data)
        self.assertIn('{kFileTypeText, "*", "txt", "Text Files"}', data)
        self.assertIn("{kFileTypeFixed, kFileTypeText}", data)
        header = filetypes.codes_header(types, "f.tbl")
        self.assertIn("kFileTypeCSV = 122,", header)
        self.assertIn("kFormatNameCount = 3;", header)
        self.assertIn("kFilePanelTypeCount = 2;", header)
        # The handlers by name, a type without one kNone; READ's way of reading by its word.
        self.assertIn("enum class FileReader : int8_t {\n  kNone,\n  kPRN,\n  kCSV,\n};", header)
        self.assertIn("{kFileTypeCSV, FileReader::kCSV, FileWriter::kCSV, FileTableWriter::kCSV, "
                      "FileReadMode::kReadFreeFlow}", data)
        self.assertIn("{kFileTypeFixed, FileReader::kNone, FileWriter::kNone, FileTableWriter::kNone, "
                      "FileReadMode::kReadRowPerRow}", data)

    def test_a_repeated_key_or_code_or_an_unknown_type_is_refused(self):
        s = Sources()
        tail = " - - - - -\n"
        cases = [self.SOURCE + 'Again 150 "Again" 0x4 0x0 0x0 "CSV" - - -' + tail,
                 self.SOURCE + 'Again 122 "Again" 0x4 0x0 0x0 "AGA" - - -' + tail,
                 self.SOURCE + 'Again 150 "Again" 0x4 0x0 0x0 "AGA" - - Nowhere' + tail,
                 self.SOURCE + 'Again 150 - 0x4 0x0 0x0 "AGA" - - -' + tail,
                 self.SOURCE + 'Again 150 "Again" 0x4 0x0 0x0 "TOOLONG" - - -' + tail,
                 self.SOURCE + 'Again 150 "Again" 0x4 0x0 0x0 "AGA" - - - - - - - sideways\n',
                 self.SOURCE + 'Again 150 "Again" 0x4 0x0 0x0 "AGA" - - - - lower - - -\n',
                 self.SOURCE + 'Again 150 "Again" 0x4 0x0 0x0 "AGA" - - - - - - -\n',
                 self.SOURCE + 'Again 150 "Again" 0x4 0x0 0x0 "AGA" "ag" ag - - - - - -\n',
                 self.SOURCE + 'Again 150 "Again" 0x4 0x0 0x0 "AGA" - - - "Again Files" - - - -\n']
        for text in cases:
            with self.subTest(text=text[-50:]):
                with self.assertRaises(SourceError):
                    filetypes.read(s.write("f.tbl", text))


class TokenTable(unittest.TestCase):
    SOURCE = "first 620\nBad - -\nGlobal 0 Variable\n- 19 -\nOpen 2 -\nClose 3 -\n"

    def test_codes_follow_the_rows_and_kinds_share_them(self):
        s = Sources()
        out = tempfile.TemporaryDirectory()
        tokens.run([s.write("t.tbl", self.SOURCE), out.name])
        with open(os.path.join(out.name, "language", "tables", "token_codes.h")) as f:
            header = f.read()
        for line in ("kTkBad = 620,", "kTkGlobal = 621,", "kTkOpen = 623,", "kTkClose = 624,",
                     "kSymbolVariable = kTkGlobal,", "-1, 0, 19, 2, 3,"):
            self.assertIn(line, header)

    def test_a_bad_row_is_refused(self):
        s = Sources()
        for text in ("Bad - -\n", "first 620\nA 99 -\n", "first 620\n- 1 Kind\n",
                     "first 620\nA - -\nA - -\n", "first 620\nA -\n"):
            with self.subTest(text=text):
                with self.assertRaises(SourceError):
                    tokens.read(s.write("t.tbl", text))


class IdentTable(unittest.TestCase):
    SOURCE = ('category Std "Standard"\ncategory Reg "Regression"\n'
              '%BETA VECTOR[REAL] Reg|Std "X\'X # not a comment"\nT INTEGER Std "Entry"\n')

    def test_rows_keep_their_order_with_category_bits_and_descriptions(self):
        s = Sources()
        out = tempfile.TemporaryDirectory()
        idents.run([s.write("i.tbl", self.SOURCE), s.write("t.tbl", TYPES), out.name])
        folder = os.path.join(out.name, "language", "tables")
        with open(os.path.join(folder, "ident_table_data.cpp")) as f:
            data = f.read()
        with open(os.path.join(folder, "ident_count.h")) as f:
            count = f.read()
        self.assertIn("kIdentCount = 2;", count)
        self.assertIn("kIdentCategoryCount = 2;", count)
        for line in ('{"%BETA", 3},\n    {"T", 1},', '{0x1, "Standard"},\n    {0x2, "Regression"},',
                     '{0x3, "X\'X # not a comment"},  // %BETA', '{0x1, "Entry"},  // T'):
            self.assertIn(line, data)

    def test_a_bad_row_is_refused(self):
        s = Sources()
        for text in ('category A "a"\nT INTEGER B "x"\n', 'T INTEGER "x"\n',
                     'category A "a"\nT INTEGER A "x"\nT INTEGER A "y"\n',
                     'category A "a"\nT INTEGER A "x"\ncategory B "b"\n',
                     'category A "a"\nT Widget A "x"\n'):
            with self.subTest(text=text):
                with self.assertRaises(SourceError):
                    idents.read(s.write("i.tbl", text), types())


class MenuTable(unittest.TestCase):
    SOURCE = ('menu File 5001 "&File"\nmenu Hidden 5101 -\nrange Window 20001 25000\n'
              'Open   10002 File  2 "&Open..."   Ctrl+O\n'
              'RecentFiles submenu File 3 "Open &Recent" -\n'
              'Close  10005 File  5 "&Close"     ctrl+w\n'
              '-      10301 Hidden 1 -           -\n'
              'Help   10093 -     -  -           F1\n'
              'Copy2  10200 popup -  -           -\n')

    def test_items_come_by_position_and_every_named_command_gets_its_constant(self):
        s = Sources()
        m, items, ranges = menus.read(s.write("m.tbl", self.SOURCE))
        data = menus.data_source(m, items, "m.tbl")
        self.assertLess(data.index("{5001, 2, 10002"), data.index("{5001, 3, 0, 1"))
        self.assertIn('{5001, 5, 10005, 0, "&Close", "Ctrl+W"}', data)
        self.assertIn("{5101, 1, 10301, 0, nullptr, nullptr}", data)
        self.assertIn("{5101, nullptr}", data)
        header = menus.codes_header(m, items, ranges, "m.tbl")
        for line in ("kOpen = 10002;", "kHelp = 10093;", "kCopy2 = 10200;", "kWindowLast = 25000;",
                     "kRecentFilesPosition = 3;", "kFile = 5001;", "kMenuItemCount = 4;"):
            self.assertIn(line, header)

    def test_a_repeated_key_or_place_or_a_wide_pop_up_number_is_refused(self):
        s = Sources()
        cases = [self.SOURCE + 'Other 10006 File 6 "&Other" Ctrl+O\n',
                 self.SOURCE + 'Other 10006 File 6 "&Other" Shift+Ctrl+W\n' + 'Third 10007 File 7 x Ctrl+Shift+W\n',
                 self.SOURCE + 'Other 10006 File 5 "&Other" -\n',
                 self.SOURCE + 'Other 10002 File 6 "&Other" -\n',
                 self.SOURCE + 'Wide 40000 popup - - -\n',
                 self.SOURCE + 'Other 10006 Nowhere 6 x -\n',
                 self.SOURCE + 'Other 20005 File 6 x -\n',
                 self.SOURCE + 'Other 10006 File 6 x Hyper+K\n']
        for text in cases:
            with self.subTest(text=text[-45:]):
                with self.assertRaises(SourceError):
                    menus.read(s.write("m.tbl", text))


if __name__ == "__main__":
    unittest.main()
