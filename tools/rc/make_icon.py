#!/usr/bin/env python3
"""Draws Varnock's program icon and writes it as a Windows .ICO file.

    python3 tools/rc/make_icon.py programs/varnock/resources/varnock.ico

The picture is a page of text under a magnifying glass: the program watches what an
installation writes into the configuration files. 32 by 32 pixels in the 16 colours of the
standard Windows palette, stored the way Windows 3.1 icons are: an ICONDIR with one entry,
then a BITMAPINFOHEADER (4 bits per pixel, height doubled for the two masks), the palette,
the colour (XOR) bitmap and the transparency (AND) mask, both bottom-up.
"""
import math
import struct
import sys

SIZE = 32

# The 16 colours of the standard VGA palette, in the order that Windows' icons use.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0x80, 0x80, 0x80),
    (0xC0, 0xC0, 0xC0), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, OLIVE, NAVY, DARK_GRAY, LIGHT_GRAY, CYAN, WHITE = 0, 3, 4, 7, 8, 14, 15
TRANSPARENT = None

PAGE_LEFT, PAGE_TOP, PAGE_RIGHT, PAGE_BOTTOM = 4, 1, 21, 28
FOLD = 5  # size of the turned-down corner
TEXT_LINES = [(6, 7, 14), (9, 7, 18), (12, 7, 17), (15, 7, 18), (18, 7, 16), (21, 7, 18), (24, 7, 13)]
LENS_X, LENS_Y, LENS_RADIUS, RIM = 19.0, 17.0, 7.4, 1.8
HANDLE_FROM, HANDLE_TO, HANDLE_HALF_WIDTH = (24.0, 22.0), (28.5, 26.5), 1.7
# The text as the glass shows it: larger, darker rows (row, first x, last x).
MAGNIFIED_TEXT = [(13, 14, 22), (14, 14, 22), (18, 14, 24), (19, 14, 24)]


def segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def draw():
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    # The page, its corner turned down.
    fold_left = PAGE_RIGHT - FOLD
    for y in range(PAGE_TOP, PAGE_BOTTOM + 1):
        for x in range(PAGE_LEFT, PAGE_RIGHT + 1):
            beyond_fold = x - fold_left > y - PAGE_TOP
            on_fold_edge = x - fold_left == y - PAGE_TOP
            if beyond_fold:
                continue
            edge = x in (PAGE_LEFT, PAGE_RIGHT) or y in (PAGE_TOP, PAGE_BOTTOM) or on_fold_edge
            pixels[y][x] = BLACK if edge else WHITE
    for i in range(FOLD):  # the flap
        for x in range(fold_left, fold_left + i + 1):
            y = PAGE_TOP + i
            pixels[y][x] = BLACK if x == fold_left or y == PAGE_TOP + FOLD - 1 else LIGHT_GRAY
        pixels[PAGE_TOP + i][fold_left + i] = BLACK

    for y, x0, x1 in TEXT_LINES:
        for x in range(x0, x1 + 1):
            pixels[y][x] = DARK_GRAY

    # The handle, then the lens over it; under the glass the text shows larger and darker.
    for y in range(SIZE):
        for x in range(SIZE):
            d = segment_distance(x, y, HANDLE_FROM, HANDLE_TO)
            if d <= HANDLE_HALF_WIDTH:
                pixels[y][x] = OLIVE
            elif d <= HANDLE_HALF_WIDTH + 1.0:
                pixels[y][x] = BLACK
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - LENS_X, y - LENS_Y)
            if d > LENS_RADIUS:
                continue
            if d > LENS_RADIUS - RIM:
                pixels[y][x] = BLACK
                continue
            under_text = any(y == ty and x0 <= x <= x1 for ty, x0, x1 in MAGNIFIED_TEXT)
            pixels[y][x] = NAVY if under_text else CYAN
            if 3.0 <= d <= 4.4 and x < LENS_X - 1.5 and y < LENS_Y - 1.5:
                pixels[y][x] = WHITE  # a glint on the upper left of the glass
    return pixels


def ico_bytes(pixels):
    xor_rows, and_rows = [], []
    for row in reversed(pixels):  # bottom-up
        xor = bytearray()
        for x in range(0, SIZE, 2):
            hi, lo = (c or 0 for c in (row[x], row[x + 1]))
            xor.append(hi << 4 | lo)
        mask = 0
        for x, c in enumerate(row):
            if c is TRANSPARENT:
                mask |= 1 << (SIZE - 1 - x)
        xor_rows.append(bytes(xor))
        and_rows.append(struct.pack(">I", mask))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image_size = SIZE * SIZE // 2 + SIZE * SIZE // 8
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, image_size, 0, 0, 0, 0)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return icondir + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    with open(sys.argv[1], "wb") as out:
        out.write(ico_bytes(draw()))


if __name__ == "__main__":
    main()
