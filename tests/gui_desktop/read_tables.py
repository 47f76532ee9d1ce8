# Reads back the tables a window exported, each by another program's reader where Debian has
# one (csv, xlrd, zipfile and ElementTree, html.parser) and by its record layout otherwise
# (DIF, WKS, DBF, TeX and RTF rows): one line a file, its non-empty rows joined by " ; ", each
# cell as a number in %g where it reads as one.
# Usage: read_tables.py FILE...
import csv, html.parser, re, struct, sys, zipfile, xml.etree.ElementTree as ET

def norm(cell):
    if isinstance(cell, float):
        return '%g' % cell
    text = str(cell).strip()
    try:
        return '%g' % float(text)
    except ValueError:
        return text

def rows_of(path):
    kind = path.rsplit('.', 1)[1]
    if kind in ('csv', 'tsv'):
        return list(csv.reader(open(path, newline=''), delimiter=',' if kind == 'csv' else '\t'))
    if kind == 'xls':
        import xlrd
        sheet = xlrd.open_workbook(path).sheet_by_index(0)
        return [sheet.row_values(r) for r in range(sheet.nrows)]
    if kind == 'xlsx':
        z = zipfile.ZipFile(path)
        ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
        shared = []
        if 'xl/sharedStrings.xml' in z.namelist():
            shared = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m']))
                      for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)]
        out = []
        for row in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter('{%s}row' % ns['m']):
            cells = []
            for c in row.findall('m:c', ns):
                v = c.find('m:v', ns)
                t = c.find('m:is/m:t', ns)
                if c.get('t') == 's':
                    cells.append(shared[int(v.text)])
                elif t is not None:
                    cells.append(t.text)
                else:
                    cells.append(float(v.text) if v is not None else '')
            out.append(cells)
        return out
    if kind == 'xml':
        ns = '{urn:schemas-microsoft-com:office:spreadsheet}'
        return [[(d.text if d is not None else '') for d in
                 (cell.find(ns + 'Data') for cell in row.findall(ns + 'Cell'))]
                for row in ET.parse(path).iter(ns + 'Row')]
    if kind == 'html':
        class Table(html.parser.HTMLParser):
            rows, cell = [], None
            def handle_starttag(self, tag, a):
                if tag == 'tr': self.rows.append([])
                if tag in ('td', 'th'): self.cell = ''
            def handle_endtag(self, tag):
                if tag in ('td', 'th'): self.rows[-1].append(self.cell); self.cell = None
            def handle_data(self, data):
                if self.cell is not None: self.cell += data
        parser = Table()
        parser.feed(open(path).read())
        return parser.rows
    if kind == 'tex':
        body = open(path).read()
        return [[c for c in line.split('&')] for line in re.findall(r'^(.*)\\\\\s*$', body, re.M)]
    if kind == 'rtf':
        return [[re.sub(r'\\q[lrc] ?', '', c) for c in line.split('\\cell')[:-1]]
                for line in open(path).read().splitlines() if line.endswith('\\row')]
    if kind == 'dif':
        lines = open(path).read().splitlines()
        data = lines.index('DATA') + 3
        rows, i = [], data
        while i < len(lines):
            kind_value, text = lines[i], lines[i + 1]
            code, value = kind_value.split(',', 1)
            if code == '-1':
                if text == 'BOT': rows.append([])
                if text == 'EOD': break
            elif code == '0':
                rows[-1].append(float(value))
            elif code == '1':
                rows[-1].append(text.strip('"'))
            i += 2
        return rows
    if kind == 'wks':
        data, at, cells = open(path, 'rb').read(), 0, {}
        while at + 4 <= len(data):
            op, size = struct.unpack_from('<HH', data, at)
            body = data[at + 4:at + 4 + size]
            if op in (0x0e, 0x0f, 0x0d):
                col, row = struct.unpack_from('<HH', body, 1)
                if op == 0x0e: value = struct.unpack_from('<d', body, 5)[0]
                elif op == 0x0d: value = float(struct.unpack_from('<h', body, 5)[0])
                else: value = body[6:].split(b'\0')[0].decode()
                cells[(row, col)] = value
            at += 4 + size
        last = max(r for r, _ in cells)
        width = max(c for _, c in cells) + 1
        return [[cells.get((r, c), '') for c in range(width)] for r in range(last + 1)]
    if kind == 'dbf':
        data = open(path, 'rb').read()
        count, header, size = struct.unpack_from('<IHH', data, 4)
        fields, at = [], 32
        while data[at] != 0x0d:
            fields.append(data[at + 16]); at += 32
        rows = []
        for r in range(count):
            record, at = data[header + r * size:header + (r + 1) * size], 1
            row = []
            for width in fields:
                row.append(record[at:at + width].decode().strip()); at += width
            rows.append(row)
        return rows
    raise SystemExit('no reader for ' + path)

for path in sys.argv[1:]:
    rows = [[norm(c) for c in row] for row in rows_of(path)]
    print(path, ' ; '.join(' '.join(row) for row in rows if any(row)))
