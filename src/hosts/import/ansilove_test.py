#!/usr/bin/python3
"""The ANSI art that Debian's ansilove package ships, made into documents: the first screen of
each, as docshow shot draws it, must show every cell in the colours that ansilove's own picture
of the art gives it (ansilove -b 8: the same 8x16 cells).

The two fonts draw some glyphs a pixel row higher or a little smaller, so cells are compared by
their colours, not pixel for pixel: the same colours in the cell, each on about as many pixels
(within a fifth of the cell), and the same colours in its top two and bottom two pixel rows,
which tell an upper half block from a lower one and a character from its inverse.

Usage: ansilove_test.py DOCSHOW [EXAMPLES_FOLDER]"""

import collections
import pathlib
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

CELL_WIDTH, CELL_HEIGHT = 8, 16
COLUMNS, TEXT_ROWS = 80, 23
SHARE_TOLERANCE = 24  # pixels of the cell's 128
EXAMPLES = pathlib.Path("/usr/share/doc/ansilove/examples")


def cell_colours(pixels, left, top):
    every = collections.Counter(
        pixels[left + x, top + y] for y in range(CELL_HEIGHT) for x in range(CELL_WIDTH))
    edge_top = {pixels[left + x, top + y] for y in range(2) for x in range(CELL_WIDTH)}
    edge_bottom = {pixels[left + x, top + y]
                   for y in range(CELL_HEIGHT - 2, CELL_HEIGHT) for x in range(CELL_WIDTH)}
    return every, edge_top, edge_bottom


def same_colours(a, b):
    every_a, top_a, bottom_a = a
    every_b, top_b, bottom_b = b
    return (set(every_a) == set(every_b) and top_a == top_b and bottom_a == bottom_b and
            all(abs(every_a[c] - every_b[c]) <= SHARE_TOLERANCE for c in every_a))


def compare(art, docshow, work):
    name = art.stem
    image, shot, picture = work / f"{name}.exe", work / f"{name}.png", work / f"{name}-al.png"
    subprocess.run([docshow, "make", str(art), "-o", str(image)], check=True)
    subprocess.run([docshow, "shot", str(image), "-o", str(shot)], check=True)
    subprocess.run(["ansilove", "-b", "8", "-o", str(picture), str(art)], check=True,
                   stdout=subprocess.DEVNULL)
    ours = Image.open(shot).convert("RGB")
    theirs = Image.open(picture).convert("RGB")
    if theirs.width != COLUMNS * CELL_WIDTH:
        return [f"{art}: ansilove's picture is {theirs.width} pixels wide"]
    mine, other = ours.load(), theirs.load()
    art_rows = min(TEXT_ROWS, theirs.height // CELL_HEIGHT)
    faults = []
    for row in range(TEXT_ROWS):
        for column in range(COLUMNS):
            # The text area starts on the screen's second row.
            shown = cell_colours(mine, column * CELL_WIDTH, (row + 1) * CELL_HEIGHT)
            if row < art_rows:
                expected = cell_colours(other, column * CELL_WIDTH, row * CELL_HEIGHT)
            else:  # below the art the screen stays black
                black = collections.Counter({(0, 0, 0): CELL_WIDTH * CELL_HEIGHT})
                expected = (black, {(0, 0, 0)}, {(0, 0, 0)})
            if not same_colours(shown, expected):
                faults.append(f"{art}: row {row + 1}, column {column + 1}: docshow shows "
                              f"{dict(shown[0])}, ansilove {dict(expected[0])}")
    return faults


def main():
    docshow = sys.argv[1]
    examples = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else EXAMPLES
    if shutil.which("ansilove") is None or not examples.is_dir():
        print("ansilove and its examples are not installed: scripts/setup installs them")
        return 1
    arts = sorted(examples.glob("**/*.ans"))
    if not arts:
        print(f"no ANSI art in {examples}")
        return 1
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        for art in arts:
            found = compare(art, docshow, pathlib.Path(folder))
            print(f"{art}: {'matches' if not found else f'{len(found)} cells differ'}")
            faults += found
    for fault in faults[:20]:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
