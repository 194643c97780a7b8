#!/usr/bin/env python3
"""Writes the small hostile pictures of this folder (the decoders' seeds in the shapes that once
bought much work): a PNG with many compressed text chunks and an icon whose entries all point at
one picture. Run from this folder; the progressive JPEG is described in SOURCES.md."""
import struct
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, texts=0, inflated=0):
    raw = b"".join(b"\x00" + b"\x20\x60\xa0" * width for _ in range(height))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    text = zlib.compress(b"a" * inflated, 9)
    for i in range(texts):
        out += chunk(b"zTXt", b"Comment%d\x00\x00" % i + text)
    return out + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(picture, entries):
    out = struct.pack("<HHH", 0, 1, entries)
    offset = 6 + 16 * entries
    for _ in range(entries):
        out += struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(picture), offset)
    return out + picture


with open("many-text-chunks.png", "wb") as f:
    f.write(png(64, 48, texts=30, inflated=256 * 1024))
with open("repeated-entries.ico", "wb") as f:
    f.write(ico(png(64, 64), 256))
