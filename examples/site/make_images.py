#!/usr/bin/env python3
"""Writes the images of the demo site as grey PNG files: logo.png and figure.png.

Both are ours. Run again after changing this file and commit the results:
    python3 examples/site/make_images.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(width, height, pixel):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b"".join(b"\0" + bytes(pixel(x, y) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def logo(x, y):
    # A dark ring on white.
    d = ((x - 48) ** 2 + (y - 48) ** 2) ** 0.5
    return 30 if 30 <= d <= 42 else 255


def figure(x, y):
    # Grey bands from black to white, with a diagonal line.
    if abs(x - 2 * y) < 3:
        return 0
    return (x * 255) // 319


def main():
    for name, size, pixel in (("logo.png", (96, 96), logo), ("figure.png", (320, 160), figure)):
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(png(size[0], size[1], pixel))


if __name__ == "__main__":
    main()
