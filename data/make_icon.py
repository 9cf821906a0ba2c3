#!/usr/bin/env python3
"""Draws the program's icon, pelzak.png: a green snake after a red food on the game's black board
in its yellow frame, 64 x 64 pixels in the game's own colours. Run it from this folder."""
import struct
import zlib

SIZE = 64
BLACK, YELLOW, GREEN, LIGHT_GREEN, RED = (0, 0, 0), (255, 255, 85), (0, 170, 0), (85, 255, 85), (170, 0, 0)

pixels = [[BLACK] * SIZE for _ in range(SIZE)]


def fill(x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            pixels[y][x] = colour


# The frame, two pixels wide.
fill(0, 0, SIZE - 1, 1, YELLOW)
fill(0, SIZE - 2, SIZE - 1, SIZE - 1, YELLOW)
fill(0, 0, 1, SIZE - 1, YELLOW)
fill(SIZE - 2, 0, SIZE - 1, SIZE - 1, YELLOW)

# The snake: cells of 8 pixels on a grid from 4, squares of 6 with connectors of 2 between them.
CELL = 8
body = [(1, 5), (2, 5), (3, 5), (4, 5), (4, 4), (4, 3), (3, 3), (2, 3), (2, 2), (2, 1), (3, 1),
        (4, 1), (5, 1)]
for i, (cx, cy) in enumerate(body):
    x, y = 4 + cx * CELL, 4 + cy * CELL
    fill(x, y, x + 5, y + 5, LIGHT_GREEN if i == len(body) - 1 else GREEN)
    if i > 0:
        px, py = body[i - 1]
        if px != cx:
            fill(4 + min(px, cx) * CELL + 6, y + 1, 4 + max(px, cx) * CELL - 1, y + 4, GREEN)
        else:
            fill(x + 1, 4 + min(py, cy) * CELL + 6, x + 4, 4 + max(py, cy) * CELL - 1, GREEN)

# The food, two cells ahead of the head.
fx, fy = 4 + 6 * CELL + 1, 4 + 1 * CELL + 1
fill(fx, fy, fx + 3, fy + 3, RED)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


rows = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open("pelzak.png", "wb") as f:
    f.write(png)
