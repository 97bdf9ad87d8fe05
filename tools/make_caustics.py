#!/usr/bin/env python3
"""Writes the tileable caustic pattern the sea floor shows under sunlit water.

  tools/make_caustics.py content/textures/caustics.png

Bright thin lines where cells of a jittered grid meet (the way waves focus sunlight), soft between them. The
renderer samples it twice, drifting apart, so the light moves. Pure Python and deterministic: the same file
every run, which a test checks.
"""
import math
import struct
import sys
import zlib

SIZE = 256
CELLS = 8
SEED = 1234


def jitter(i, j):
    """A fixed pseudo-random point in cell (i, j), wrapping so the pattern tiles."""
    i %= CELLS
    j %= CELLS
    h = (i * 73856093) ^ (j * 19349663) ^ SEED
    h = (h * 2654435761) & 0xFFFFFFFF
    x = (h & 0xFFFF) / 65535.0
    y = (h >> 16) / 65535.0
    return 0.15 + 0.7 * x, 0.15 + 0.7 * y


def pixels():
    points = {(i, j): jitter(i, j) for i in range(CELLS) for j in range(CELLS)}
    rows = []
    scale = CELLS / SIZE
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            x = (px + 0.5) * scale
            y = (py + 0.5) * scale
            ci = int(x)
            cj = int(y)
            first = second = 9.0
            for dj in (-1, 0, 1):
                for di in (-1, 0, 1):
                    jx, jy = points[((ci + di) % CELLS, (cj + dj) % CELLS)]
                    d = math.hypot(ci + di + jx - x, cj + dj + jy - y)
                    if d < first:
                        first, second = d, first
                    elif d < second:
                        second = d
            edge = second - first
            value = math.exp(-edge * 9.0) * 0.85 + 0.15 * (1.0 - min(1.0, first))
            row.append(max(0, min(255, int(round(value * 255)))))
        rows.append(bytes(row))
    return rows


def png(rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    with open(sys.argv[1], "wb") as f:
        f.write(png(pixels()))


if __name__ == "__main__":
    main()
