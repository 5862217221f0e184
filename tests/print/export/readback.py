"""Reads an exported file back with Python's own readers and prints what it holds as JSON.

usage: readback.py csv FILE ENCODING SEPARATOR | html FILE | xlsx FILE | xml FILE | docx FILE

Tables come out as {"tables": [[row, ...], ...]}: a row is a list of cells, a cell is its text, a
number for a numeric spreadsheet cell, or null for an empty one; "files" lists the parts or
pictures the file refers to, "errors" what the reader found wrong.
"""
import csv
import html.parser
import json
import re
import sys
import xml.etree.ElementTree as ET
import zipfile


def column_index(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    index = 0
    for ch in letters:
        index = index * 26 + ord(ch) - 64
    return index - 1


def read_csv(path, encoding, separator):
    with open(path, encoding=encoding, newline="") as f:
        rows = [[cell if cell != "" else None for cell in row]
                for row in csv.reader(f, delimiter=separator)]
    return {"tables": [rows]}


class TableParser(html.parser.HTMLParser):
    VOID = {"br", "img", "meta", "col", "hr", "link", "input"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tables, self.files, self.errors, self.stack = [], [], [], []
        self.cell = None
        self.doctype = False

    def handle_decl(self, decl):
        self.doctype = self.doctype or decl.lower() == "doctype html"

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag not in self.VOID:
            self.stack.append(tag)
        if tag == "table":
            self.tables.append([])
        elif tag == "tr":
            self.tables[-1].append([])
        elif tag == "td":
            self.cell = ""
        elif tag == "br" and self.cell is not None:
            self.cell += "\n"
        elif tag == "img":
            self.files.append(attrs.get("src"))

    def handle_endtag(self, tag):
        if tag in self.VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            self.errors.append("</%s> closes %s" % (tag, self.stack[-1:] or "nothing"))
            return
        self.stack.pop()
        if tag == "td":
            self.tables[-1][-1].append(self.cell if self.cell else None)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_html(path):
    parser = TableParser()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    parser.close()
    if not parser.doctype:
        parser.errors.append("no <!DOCTYPE html>")
    if parser.stack:
        parser.errors.append("left open: %s" % parser.stack)
    return {"tables": parser.tables, "files": parser.files, "errors": parser.errors}


def checked_zip(path):
    archive = zipfile.ZipFile(path)
    bad = archive.testzip()
    errors = ["bad entry %s" % bad] if bad else []
    for name in archive.namelist():
        if name.endswith(".xml") or name.endswith(".rels"):
            try:
                ET.fromstring(archive.read(name))
            except ET.ParseError as e:
                errors.append("%s: %s" % (name, e))
    return archive, errors


def read_xlsx(path):
    archive, errors = checked_zip(path)
    ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
    shared = []
    if "xl/sharedStrings.xml" in archive.namelist():
        for si in ET.fromstring(archive.read("xl/sharedStrings.xml")).findall("m:si", ns):
            shared.append("".join(t.text or "" for t in si.iter("{%s}t" % ns["m"])))
    sheets = sorted(n for n in archive.namelist() if re.match(r"xl/worksheets/sheet\d+\.xml$", n))
    tables = []
    for sheet in sheets:
        rows = []
        for row in ET.fromstring(archive.read(sheet)).iter("{%s}row" % ns["m"]):
            cells = []
            for c in row.findall("m:c", ns):
                index = column_index(c.get("r"))
                cells.extend([None] * (index - len(cells)))
                kind, v = c.get("t"), c.find("m:v", ns)
                if kind == "s":
                    value = shared[int(v.text)]
                elif kind == "inlineStr":
                    value = "".join(t.text or "" for t in c.iter("{%s}t" % ns["m"]))
                elif kind == "str":
                    value = v.text
                elif v is not None:
                    value = float(v.text)
                else:
                    value = None
                cells.append(value)
            rows.append(cells)
        tables.append(rows)
    media = [n for n in archive.namelist() if n.startswith("xl/media/")]
    formats = [f.get("formatCode") for f in
               ET.fromstring(archive.read("xl/styles.xml")).iter("{%s}numFmt" % ns["m"])]
    return {"tables": tables, "files": media, "formats": formats, "errors": errors}


def read_spreadsheet_xml(path):
    ss = "urn:schemas-microsoft-com:office:spreadsheet"
    root = ET.parse(path).getroot()
    author = root.find("{urn:schemas-microsoft-com:office:office}DocumentProperties/"
                       "{urn:schemas-microsoft-com:office:office}Author")
    tables = []
    for table in root.iter("{%s}Table" % ss):
        rows, heights = [], []
        for row in table.findall("{%s}Row" % ss):
            heights.append(float(row.get("{%s}Height" % ss, "0")))
            cells = []
            for cell in row.findall("{%s}Cell" % ss):
                index = cell.get("{%s}Index" % ss)
                if index:
                    cells.extend([None] * (int(index) - 1 - len(cells)))
                data = cell.find("{%s}Data" % ss)
                if data is None:
                    value = None
                elif data.get("{%s}Type" % ss) == "Number":
                    value = float(data.text)
                else:
                    value = data.text or ""
                cells.append(value)
                cells.extend([None] * int(cell.get("{%s}MergeAcross" % ss, "0")))
            rows.append(cells)
        tables.append(rows)
    return {"tables": tables, "heights": heights,
            "author": author.text if author is not None else None, "errors": []}


def read_docx(path):
    archive, errors = checked_zip(path)
    w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    for part in ("[Content_Types].xml", "_rels/.rels", "word/document.xml",
                 "word/_rels/document.xml.rels"):
        if part not in archive.namelist():
            errors.append("missing " + part)
    document = ET.fromstring(archive.read("word/document.xml"))
    tables = []
    for tbl in document.iter("{%s}tbl" % w):
        rows = []
        for tr in tbl.findall("{%s}tr" % w):
            cells = []
            for tc in tr.findall("{%s}tc" % w):
                paragraphs = []
                for p in tc.findall("{%s}p" % w):
                    text = ""
                    for node in p.iter():
                        if node.tag == "{%s}t" % w:
                            text += node.text or ""
                        elif node.tag == "{%s}br" % w:
                            text += "\n"
                    if text:
                        paragraphs.append(text)
                cells.append("\n".join(paragraphs) or None)
                span = tc.find("{%s}tcPr/{%s}gridSpan" % (w, w))
                if span is not None:
                    cells.extend([None] * (int(span.get("{%s}val" % w)) - 1))
            rows.append(cells)
        tables.append(rows)
    # What decides where Word and LibreOffice break the pages: each table's rows (height in
    # twentieths of a point and whether it may grow), the paragraphs between the tables, and
    # the page's height less its top and bottom margins.
    body = document.find("{%s}body" % w)
    layout = {"tables": [], "paragraphs": []}
    for node in body:
        if node.tag == "{%s}tbl" % w:
            layout["tables"].append([
                {"height": int(h.get("{%s}val" % w)), "rule": h.get("{%s}hRule" % w)}
                for h in node.iter("{%s}trHeight" % w)])
        elif node.tag == "{%s}p" % w:
            spacing = node.find("{%s}pPr/{%s}spacing" % (w, w))
            layout["paragraphs"].append({
                "line": int(spacing.get("{%s}line" % w)) if spacing is not None else None,
                "rule": spacing.get("{%s}lineRule" % w) if spacing is not None else None,
                "pageBreakBefore": node.find("{%s}pPr/{%s}pageBreakBefore" % (w, w)) is not None})
    section = body.find("{%s}sectPr" % w)
    size = section.find("{%s}pgSz" % w)
    margins = section.find("{%s}pgMar" % w)
    layout["pageHeight"] = (int(size.get("{%s}h" % w)) - int(margins.get("{%s}top" % w))
                            - int(margins.get("{%s}bottom" % w)))
    rels = ET.fromstring(archive.read("word/_rels/document.xml.rels"))
    targets = ["word/" + r.get("Target") for r in rels]
    for target in targets:
        if target not in archive.namelist():
            errors.append("relation to a missing part " + target)
    media = [n for n in archive.namelist() if n.startswith("word/media/")]
    return {"tables": tables, "files": media, "errors": errors, "layout": layout}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "csv":
        result = read_csv(path, sys.argv[3], sys.argv[4])
    elif kind == "html":
        result = read_html(path)
    elif kind == "xlsx":
        result = read_xlsx(path)
    elif kind == "xml":
        result = read_spreadsheet_xml(path)
    else:
        result = read_docx(path)
    json.dump(result, sys.stdout, ensure_ascii=False)


main()
