#!/usr/bin/env python3
"""Writes the spreadsheet fixtures the data-file tests read, in the layouts other programs
write: a zipped XML workbook with two sheets (shared and inline strings, a date column,
booleans, a formula's cached value, a blank and an error cell; the second sheet with
prefixed element names and an absolute relationship target), one in the 1904 date system,
and the same first sheet as DIF, WK1 and DBF. Run from this folder."""
import struct
import zipfile

CT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/book/wb.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
</Types>"""
RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/wb.xml"/>
</Relationships>"""
WB_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/first.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/book/sheets/second.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>"""


def workbook(date1904):
    pr = '<workbookPr date1904="1"/>' if date1904 else '<workbookPr/>'
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
{pr}<sheets><sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="Second" sheetId="2" r:id="rId2"/></sheets></workbook>"""


STRINGS = """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">
<si><t>date</t></si><si><t>gdp</t></si><si><r><t>ra</t></r><r><t>te</t></r></si><si><t>flag</t></si></sst>"""
# Style 1: a built-in date; style 2: a custom date code; style 3: a number with quoted text.
STYLES = """<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/><numFmt numFmtId="165" formatCode="0.0&quot; m&quot;"/></numFmts>
<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>"""


def first_sheet(serials):
    rows = ['<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
            '<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1" t="inlineStr"><is><t>total</t></is></c></row>']
    data = [(1.5, -2.25, 1, 3.75), (2.5, None, 0, None), (1e-300, 3, 1, 4), (4.125, 123456.5, 0, 127.5)]
    for i, (serial, (gdp, rate, flag, total)) in enumerate(zip(serials, data), start=2):
        style = 1 if i % 2 else 2
        cells = [f'<c r="A{i}" s="{style}"><v>{serial}</v></c>', f'<c r="B{i}" s="3"><v>{gdp!r}</v></c>']
        if rate is not None:
            cells.append(f'<c r="C{i}"><v>{rate!r}</v></c>')  # C3 blank
        cells.append(f'<c r="D{i}" t="b"><v>{flag}</v></c>')
        if total is None:
            cells.append(f'<c r="E{i}" t="e"><f>NA()</f><v>#N/A</v></c>')
        else:
            cells.append(f'<c r="E{i}"><f>B{i}+C{i}</f><v>{total!r}</v></c>')
        rows.append(f'<row r="{i}">' + ''.join(cells) + '</row>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<sheetData>' + ''.join(rows) + '</sheetData></worksheet>')


SECOND = """<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row><x:c t="inlineStr"><x:is><x:t>other</x:t></x:is></x:c></x:row>
<x:row><x:c><x:v>10</x:v></x:c></x:row><x:row r="4"><x:c r="A4"><x:v>30</x:v></x:c></x:row>
</x:sheetData></x:worksheet>"""

# 2001-01-01 to 2001-01-04 in each date system.
SERIALS_1900 = [36892, 36893, 36894, 36895]
SERIALS_1904 = [s - 1462 for s in SERIALS_1900]


def write_xlsx(name, serials, date1904):
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CT)
        z.writestr("_rels/.rels", RELS)
        z.writestr("book/wb.xml", workbook(date1904))
        z.writestr("book/_rels/wb.xml.rels", WB_RELS)
        z.writestr("book/strings.xml", STRINGS)
        z.writestr("book/styles.xml", STYLES)
        z.writestr("book/sheets/first.xml", first_sheet(serials))
        z.writestr("book/sheets/second.xml", SECOND)


# The first sheet as plain rows for the other formats: dates as text, the blank as None.
TABLE = [["date", "gdp", "rate", "flag"],
         ["2001-01-01", 1.5, -2.25, 1], ["2001-01-02", 2.5, None, 0],
         ["2001-01-03", 1e-300, 3, 1], ["2001-01-04", 4.125, 123456.5, 0]]


def write_dif(name):
    out = ['TABLE', '0,1', '"sheet"', 'VECTORS', f'0,{len(TABLE[0])}', '""',
           'TUPLES', f'0,{len(TABLE)}', '""', 'DATA', '0,0', '""']
    for row in TABLE:
        out += ['-1,0', 'BOT']
        for v in row:
            if v is None:
                out += ['1,0', '""']
            elif isinstance(v, str):
                out += ['1,0', f'"{v}"']
            else:
                out += [f'0,{v!r}', 'V']
    out += ['-1,0', 'EOD']
    with open(name, "w", newline="") as f:
        f.write("\r\n".join(out) + "\r\n")


def write_wk1(name):
    rec = lambda op, body: struct.pack("<HH", op, len(body)) + body
    out = rec(0, struct.pack("<H", 0x406))
    out += rec(6, struct.pack("<HHHH", 0, 0, len(TABLE[0]) - 1, len(TABLE) - 1))
    for r, row in enumerate(TABLE):
        for c, v in enumerate(row):
            if v is None:
                out += rec(0x0C, struct.pack("<BHH", 0xFF, c, r))
            elif isinstance(v, str):
                out += rec(0x0F, struct.pack("<BHH", 0xFF, c, r) + b"'" + v.encode() + b"\0")
            elif isinstance(v, int) and c == 3:
                out += rec(0x0D, struct.pack("<BHHh", 0xFF, c, r, v))
            elif c == 2 and r == 4:  # a formula with its cached value
                out += rec(0x10, struct.pack("<BHHdH", 0xFF, c, r, v, 1) + b"\x03")
            else:
                out += rec(0x0E, struct.pack("<BHHd", 0xFF, c, r, v))
    out += rec(1, b"")
    with open(name, "wb") as f:
        f.write(out)


def write_dbf(name):
    fields = [("DATE", "D", 8, 0), ("GDP", "N", 24, 0), ("RATE", "N", 12, 2), ("FLAG", "L", 1, 0)]
    reclen = 1 + sum(f[2] for f in fields)
    header_len = 32 + 32 * len(fields) + 1
    out = struct.pack("<BBBBIHH20x", 3, 101, 1, 1, len(TABLE) - 1, header_len, reclen)
    for n, t, l, d in fields:
        out += struct.pack("<11sc4xBB14x", n.encode(), t.encode(), l, d)
    out += b"\r"
    for row in TABLE[1:]:
        rec = b" " + row[0].replace("-", "").encode()
        rec += f"{row[1]!r:>24}".encode()
        rec += (" " * 12 if row[2] is None else f"{row[2]:12.2f}").encode()
        rec += b"T" if row[3] else b"F"
        out += rec
    out += b"\x1a"
    with open(name, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write_xlsx("other_program.xlsx", SERIALS_1900, False)
    write_xlsx("date1904.xlsx", SERIALS_1904, True)
    write_dif("other_program.dif")
    write_wk1("other_program.wk1")
    write_dbf("other_program.dbf")
