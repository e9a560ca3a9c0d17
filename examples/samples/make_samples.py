#!/usr/bin/env python3
"""Writes the sample documents of the document viewer demo: sample.pdf and sample.epub.

Both are ours. Run again after changing this file and commit the results:
    python3 examples/samples/make_samples.py
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

WORDS = ("the reader turns the page and the screen follows it line by line while the ink stays "
         "sharp and the margins fall away so that more of the text fits on the small grey screen "
         "of the device").split()


def paragraph(seed, words=60):
    chosen = [WORDS[(seed * 7 + i * 3) % len(WORDS)] for i in range(words)]
    chosen[0] = chosen[0].capitalize()
    return " ".join(chosen) + "."


def wrap(text, width):
    lines, line = [], ""
    for word in text.split():
        if len(line) + len(word) + 1 > width:
            lines.append(line)
            line = word
        else:
            line = (line + " " + word).strip()
    return lines + ([line] if line else [])


def text_block(lines, x, top, size):
    ops = ["BT /F1 %d Tf %d TL %d %d Td" % (size, size + 4, x, top)]
    ops += ["(%s) Tj T*" % line for line in lines]
    return "\n".join(ops + ["ET"])


def pages():
    """(width, height, content) of each page."""
    title = "BT /F2 24 Tf 90 700 Td (A sample for the viewer) Tj ET"
    body = []
    for k in range(6):
        body += wrap(paragraph(k), 62) + [""]
    # Wide white margins all round: the crop pass zooms into the text.
    text_page = (612, 792, title + "\n" + text_block(body[:40], 90, 660, 10))
    shapes = ["0.2 g 100 500 180 180 re f", "0.6 g 330 500 180 180 re f", "0 G 4 w 100 200 m 510 440 l S",
              "0 g 300 300 m 380 300 l 340 380 l h f"]
    for k in range(10):
        shapes.append("%.2f g %d %d 30 30 re f" % (k / 10.0, 100 + k * 40, 120))
    image_page = (612, 792, "\n".join(shapes) + "\n" + text_block(["Shapes and greys"], 100, 720, 18))
    # A tall page: cut into several screens at fit width.
    tall_lines = []
    for k in range(18):
        tall_lines += wrap(paragraph(k + 10, 40), 90) + [""]
    tall_page = (612, 1800, text_block(["A tall page, read screen by screen"], 40, 1760, 16) + "\n" +
                 text_block(tall_lines[:120], 40, 1720, 11))
    return [text_page, image_page, tall_page]


def write_pdf(path):
    objects = []

    def add(body):
        objects.append(body.encode("latin-1") if isinstance(body, str) else body)
        return len(objects)

    catalog = add("<< /Type /Catalog /Pages 2 0 R >>")
    tree = add(None)
    font = add("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>")
    bold = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>")
    kids = []
    for width, height, content in pages():
        data = content.encode("latin-1")
        stream = add(b"<< /Length %d >>\nstream\n" % len(data) + data + b"\nendstream")
        kids.append(add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R "
                        "/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> >> >>" %
                        (tree, width, height, stream, font, bold)))
    objects[tree - 1] = ("<< /Type /Pages /Kids [%s] /Count %d >>" %
                         (" ".join("%d 0 R" % k for k in kids), len(kids))).encode()
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, catalog, xref)
    with open(path, "wb") as f:
        f.write(out)


def write_epub(path):
    chapter = ("<?xml version='1.0' encoding='utf-8'?>\n<html xmlns='http://www.w3.org/1999/xhtml'>"
               "<head><title>%s</title></head><body><h1>%s</h1>%s</body></html>")
    chapters = []
    for n in range(3):
        text = "".join("<p>%s</p>" % paragraph(n * 5 + k, 80) for k in range(5))
        chapters.append(chapter % ("Chapter %d" % (n + 1), "Chapter %d" % (n + 1), text))
    items = "".join("<item id='c%d' href='c%d.xhtml' media-type='application/xhtml+xml'/>" % (n, n)
                    for n in range(3))
    spine = "".join("<itemref idref='c%d'/>" % n for n in range(3))
    opf = ("<?xml version='1.0' encoding='utf-8'?>\n<package xmlns='http://www.idpf.org/2007/opf' "
           "version='2.0' unique-identifier='id'><metadata xmlns:dc='http://purl.org/dc/elements/1.1/'>"
           "<dc:title>A sample for the viewer</dc:title><dc:identifier id='id'>tessar-sample-1"
           "</dc:identifier><dc:language>en</dc:language></metadata><manifest>%s</manifest>"
           "<spine>%s</spine></package>" % (items, spine))
    container = ("<?xml version='1.0'?>\n<container version='1.0' "
                 "xmlns='urn:oasis:names:tc:opendocument:xmlns:container'><rootfiles><rootfile "
                 "full-path='OEBPS/content.opf' media-type='application/oebps-package+xml'/>"
                 "</rootfiles></container>")
    stamp = (2020, 1, 1, 0, 0, 0)
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype", stamp), "application/epub+zip",
                   compress_type=zipfile.ZIP_STORED)
        files = [("META-INF/container.xml", container), ("OEBPS/content.opf", opf)]
        files += [("OEBPS/c%d.xhtml" % n, text) for n, text in enumerate(chapters)]
        for name, data in files:
            z.writestr(zipfile.ZipInfo(name, stamp), data, compress_type=zipfile.ZIP_DEFLATED)


if __name__ == "__main__":
    write_pdf(os.path.join(HERE, "sample.pdf"))
    write_epub(os.path.join(HERE, "sample.epub"))
