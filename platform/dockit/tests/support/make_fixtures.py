#!/usr/bin/env python3
"""Writes the document fixtures of the kit tests into the folder given (default: ../fixtures).

Every fixture is ours and small. PDFs are written object by object; the two password-protected
ones are encrypted by `mutool clean` (mupdf-tools). Run again after changing this file and commit
the results.
"""
import os
import subprocess
import sys
import zipfile


class Pdf:
    """A minimal PDF writer: numbered objects, a classic xref table, an optional /Encrypt."""

    def __init__(self):
        self.objects = []

    def add(self, body):
        self.objects.append(body if isinstance(body, bytes) else body.encode("latin-1"))
        return len(self.objects)

    def reserve(self):
        self.objects.append(None)
        return len(self.objects)

    def set(self, number, body):
        self.objects[number - 1] = body if isinstance(body, bytes) else body.encode("latin-1")

    def stream(self, data, extra=""):
        if isinstance(data, str):
            data = data.encode("latin-1")
        return self.add(b"<< /Length %d %s >>\nstream\n" % (len(data), extra.encode()) + data +
                        b"\nendstream")

    def write(self, path, root, trailer_extra=""):
        out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for number, body in enumerate(self.objects, start=1):
            offsets.append(len(out))
            out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(self.objects) + 1)
        for offset in offsets:
            out += b"%010d 00000 n \n" % offset
        out += (b"trailer\n<< /Size %d /Root %d 0 R %s >>\nstartxref\n%d\n%%%%EOF\n" %
                (len(self.objects) + 1, root, trailer_extra.encode(), xref))
        with open(path, "wb") as f:
            f.write(out)


def text_ops(lines, x=20, top=None, size=12):
    """Content that shows each line of text, one under the other, from `top` down."""
    ops = ["BT /F1 %d Tf %d TL %d %d Td" % (size, size + 4, x, top)]
    for line in lines:
        ops.append("(%s) Tj T*" % line)
    ops.append("ET")
    return "\n".join(ops)


def simple_pdf(path, pages, size=(200, 300), extra_root="", trailer_extra="", before_root=None,
               count=None):
    """A PDF with one page per content string (its page tree's /Count says `count` when given).
    Returns (pdf, page object numbers)."""
    pdf = Pdf()
    font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    pages_obj = pdf.reserve()
    kids = []
    for content in pages:
        if isinstance(content, tuple):
            content, page_size, resources = content
        else:
            page_size, resources = size, ""
        stream = pdf.stream(content)
        kids.append(pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R "
                            "/Resources << /Font << /F1 %d 0 R >> %s >> >>" %
                            (pages_obj, page_size[0], page_size[1], stream, font, resources)))
    pdf.set(pages_obj, "<< /Type /Pages /Kids [%s] /Count %d >>" %
            (" ".join("%d 0 R" % k for k in kids), len(kids) if count is None else count))
    if before_root:
        extra_root += before_root(pdf, kids)
    root = pdf.add("<< /Type /Catalog /Pages %d 0 R %s >>" % (pages_obj, extra_root))
    pdf.write(path, root, trailer_extra)
    return kids


def write_one_page(pdf, path, size, content, resources):
    """Adds the page tree of one page of `size` showing stream `content`, and writes the PDF."""
    pages_obj = pdf.reserve()
    page = pdf.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R "
                   "/Resources << %s >> >>" % (pages_obj, size[0], size[1], content, resources))
    pdf.set(pages_obj, "<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % page)
    root = pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % pages_obj)
    pdf.write(path, root)


def two_pages(out):
    simple_pdf(os.path.join(out, "two_pages.pdf"), [
        text_ops(["Hello first page", "alpha beta gamma"], top=260) + "\n0 g 20 20 160 40 re f",
        text_ops(["Second page", "alpha again here"], top=260),
    ])


def overstated_count(out):
    simple_pdf(os.path.join(out, "overstated_count.pdf"), [
        text_ops(["Hello first page"], top=260),
        text_ops(["Second page", "zebra"], top=260),
    ], count=2000000000)


def margins(out):
    # A 400 x 400 page whose only mark is a black square from (150, 150) to (250, 250).
    simple_pdf(os.path.join(out, "margins.pdf"), ["0 g 150 150 100 100 re f"], size=(400, 400))


def tall(out):
    simple_pdf(os.path.join(out, "tall.pdf"), [
        text_ops(["Top of the tall page"], top=9980) + "\n" + text_ops(["Bottom line"], top=20),
    ], size=(200, 10000))


def many_marks(out):
    # 100 bands, each its own fill: band k covers rows 4k to 4k + 3 counted from the top.
    ops = ["0 g"]
    for k in range(100):
        ops.append("0 %d 100 4 re f" % (400 - 4 * (k + 1)))
    simple_pdf(os.path.join(out, "many_marks.pdf"), ["\n".join(ops)], size=(100, 400))


def grouped_marks(out):
    # The bands of many_marks drawn inside a clip and a transparency group (a form), so that a
    # stop halfway leaves both open.
    pdf = Pdf()
    bands = ["0 g"] + ["0 %d 100 4 re f" % (400 - 4 * (k + 1)) for k in range(100)]
    form = pdf.stream("\n".join(bands), "/Type /XObject /Subtype /Form /BBox [0 0 100 400] "
                      "/Group << /S /Transparency >>")
    content = pdf.stream("q 0 0 100 400 re W n /Fm1 Do Q")
    write_one_page(pdf, os.path.join(out, "grouped_marks.pdf"), (100, 400), content,
                   "/XObject << /Fm1 %d 0 R >>" % form)


def labels_outline(out):
    contents = []
    for page in range(6):
        lines = ["Page %d of the labelled book" % (page + 1)]
        if page in (1, 3):
            lines.append("a needle in the hay")
        if page == 3:
            lines.append("another Needle here")
        contents.append(text_ops(lines, top=260))

    def extras(pdf, kids):
        # Labels: i, ii, then 1, 2, then A-AA, A-AB, split over two kids; the first kid also lists
        # the root again, a loop the reader must survive.
        root_labels = pdf.reserve()
        kid_a = pdf.add("<< /Nums [0 << /S /r >> 2 << /S /D >>] /Limits [0 2] /Kids [%d 0 R] >>" %
                        root_labels)
        kid_b = pdf.add("<< /Nums [4 << /S /A /P (A-) /St 27 >>] /Limits [4 4] >>")
        pdf.set(root_labels, "<< /Kids [%d 0 R %d 0 R %d 0 R] >>" % (kid_a, kid_b, kid_a))
        outlines = pdf.reserve()
        first = pdf.reserve()
        second = pdf.reserve()
        child = pdf.add("<< /Title (Section 1.1) /Parent %d 0 R /Dest [%d 0 R /XYZ 0 300 0] >>" %
                        (first, kids[3]))
        pdf.set(first, "<< /Title (Chapter One) /Parent %d 0 R /Next %d 0 R /First %d 0 R "
                "/Last %d 0 R /Count 1 /Dest [%d 0 R /XYZ 0 300 0] >>" %
                (outlines, second, child, child, kids[2]))
        pdf.set(second, "<< /Title (Chapter Two) /Parent %d 0 R /Prev %d 0 R "
                "/Dest [%d 0 R /XYZ 0 300 0] >>" % (outlines, first, kids[4]))
        pdf.set(outlines, "<< /Type /Outlines /First %d 0 R /Last %d 0 R /Count 2 >>" %
                (first, second))
        return "/PageLabels %d 0 R /Outlines %d 0 R" % (root_labels, outlines)

    simple_pdf(os.path.join(out, "labels_outline.pdf"), contents, before_root=extras)


def unknown_handler(out):
    simple_pdf(os.path.join(out, "unknown_handler.pdf"), [text_ops(["secret"], top=260)],
               trailer_extra="/Encrypt << /Filter /TessarLock /V 1 /R 2 /Length 40 >> "
                             "/ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>]")


def corrupt_image(out):
    pdf = Pdf()
    font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    image = pdf.add(b"<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray "
                    b"/BitsPerComponent 8 /Filter /DCTDecode /Length 24 >>\nstream\n" +
                    b"this is not a jpeg file!" + b"\nendstream")
    content = pdf.stream(text_ops(["Picture below"], top=260) +
                         "\nq 100 0 0 100 50 50 cm /Im1 Do Q\n0 g 20 20 20 20 re f")
    write_one_page(pdf, os.path.join(out, "corrupt_image.pdf"), (200, 300), content,
                   "/Font << /F1 %d 0 R >> /XObject << /Im1 %d 0 R >>" % (font, image))


def grey_image(out):
    # A 96 x 96 grey ramp drawn 100 points square: large enough that a small drawing of it (a
    # preview) is made from a halved copy.
    pdf = Pdf()
    samples = bytes((x + y) * 255 // 190 for y in range(96) for x in range(96))
    image = pdf.add(b"<< /Type /XObject /Subtype /Image /Width 96 /Height 96 /ColorSpace /DeviceGray "
                    b"/BitsPerComponent 8 /Length %d >>\nstream\n" % len(samples) + samples +
                    b"\nendstream")
    content = pdf.stream("q 100 0 0 100 50 100 cm /Im1 Do Q")
    write_one_page(pdf, os.path.join(out, "grey_image.pdf"), (200, 300), content,
                   "/XObject << /Im1 %d 0 R >>" % image)


def encrypted(out):
    plain = os.path.join(out, "two_pages.pdf")
    subprocess.run(["mutool", "clean", "-E", "aes-128", "-U", "reader", "-O", "owner", plain,
                    os.path.join(out, "user_password.pdf")], check=True)
    subprocess.run(["mutool", "clean", "-E", "aes-128", "-O", "owner", plain,
                    os.path.join(out, "owner_password.pdf")], check=True)


def epub(out):
    chapter = ("<?xml version='1.0' encoding='utf-8'?>\n<html xmlns='http://www.w3.org/1999/xhtml'>"
               "<head><title>%s</title></head><body><h1>%s</h1>%s</body></html>")
    one = chapter % ("One", "Chapter one", "<p>The first chapter holds a lantern.</p>" * 3)
    two = chapter % ("Two", "Chapter two", "<p>The second chapter holds a compass.</p>" * 3)
    opf = """<?xml version='1.0' encoding='utf-8'?>
<package xmlns='http://www.idpf.org/2007/opf' version='2.0' unique-identifier='id'>
<metadata xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title>Two chapters</dc:title>
<dc:identifier id='id'>tessar-fixture-1</dc:identifier><dc:language>en</dc:language></metadata>
<manifest><item id='c1' href='one.xhtml' media-type='application/xhtml+xml'/>
<item id='c2' href='two.xhtml' media-type='application/xhtml+xml'/>
<item id='ncx' href='toc.ncx' media-type='application/x-dtbncx+xml'/></manifest>
<spine toc='ncx'><itemref idref='c1'/><itemref idref='c2'/></spine></package>"""
    ncx = """<?xml version='1.0' encoding='utf-8'?>
<ncx xmlns='http://www.daisy.org/z3986/2005/ncx/' version='2005-1'><head/><docTitle><text>Two</text></docTitle>
<navMap><navPoint id='n1' playOrder='1'><navLabel><text>Chapter one</text></navLabel><content src='one.xhtml'/></navPoint>
<navPoint id='n2' playOrder='2'><navLabel><text>Chapter two</text></navLabel><content src='two.xhtml'/></navPoint></navMap></ncx>"""
    container = """<?xml version='1.0'?>
<container version='1.0' xmlns='urn:oasis:names:tc:opendocument:xmlns:container'>
<rootfiles><rootfile full-path='OEBPS/content.opf' media-type='application/oebps-package+xml'/></rootfiles></container>"""
    path = os.path.join(out, "two_chapters.epub")
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype", (2020, 1, 1, 0, 0, 0)), "application/epub+zip",
                   compress_type=zipfile.ZIP_STORED)
        for name, data in [("META-INF/container.xml", container), ("OEBPS/content.opf", opf),
                           ("OEBPS/toc.ncx", ncx), ("OEBPS/one.xhtml", one), ("OEBPS/two.xhtml", two)]:
            z.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), data,
                       compress_type=zipfile.ZIP_DEFLATED)


def small_files(out):
    with open(os.path.join(out, "page.html"), "w") as f:
        f.write("<!DOCTYPE html><html><head><title>Small</title></head><body>"
                "<h1>A small page</h1><p>Plain words with a kettle inside.</p></body></html>\n")
    with open(os.path.join(out, "drawing.svg"), "w") as f:
        f.write("<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80'>"
                "<rect x='10' y='10' width='100' height='60' fill='black'/></svg>\n")
    with open(os.path.join(out, "notes.txt"), "w") as f:
        f.write("Plain text is not a document type of the kit.\n")
    with open(os.path.join(out, "six_thousand.bin"), "wb") as f:
        f.write(bytes(i % 251 for i in range(6000)))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fixtures")
    os.makedirs(out, exist_ok=True)
    for build in (two_pages, overstated_count, margins, tall, many_marks, grouped_marks, labels_outline,
                  unknown_handler, corrupt_image, grey_image, encrypted, epub, small_files):
        build(out)


if __name__ == "__main__":
    main()
