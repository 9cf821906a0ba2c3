#!/usr/bin/env python3
"""Writes src/pc/font_8x8.cpp, the built-in 8 x 8 font, from a PSF1 console font.

Every byte 0..255 is read as a code page 852 character and takes that character's glyph from
the console font (by default Debian's public-domain Uni2-VGA8 from console-setup-linux). The
glyphs that font lacks or draws wrongly for code page 852 are drawn below in HAND_DRAWN.

    tools/make_font.py [--font FONT.psf.gz] [--output FILE.cpp]
"""

import argparse
import gzip
import os
import re
import struct
import sys
import unicodedata

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"
DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src",
                              "pc", "font_8x8.cpp")

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
PSF1_SEPARATOR = 0xFFFF
PSF1_STARTSEQ = 0xFFFE

# Bytes 0x01..0x1F as the PC shows them: graphic symbols, not control codes.
PC_SYMBOLS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
PC_HOUSE = "⌂"  # byte 0x7F
BLANK = [0] * 8

# Glyphs the console font lacks (► ◄), draws as another letter (its Ń is an Ļ), draws badly (its
# Ó is a diamond no taller than ó, its Ł and ł end in stray pixels, its Ą has short legs joined
# to the ogonek), or shares with another character (▲ ▼ are its ↑ ↓, the double-line box pieces
# are its single-line ones, the soft hyphen is its hyphen). Ó takes the body of the font's Ö.
# The double lines are two 2-pixel strokes in columns 1-2 and 5-6 and two 1-pixel strokes in
# rows 3 and 5, centred on the single lines (columns 3-4, row 4).
HAND_DRAWN = {
    "Ą": ["..###...",
          ".##.##..",
          "##...##.",
          "#######.",
          "##...##.",
          "##...##.",
          "##...##.",
          "....###."],
    "Ó": ["....##..",
          "..###...",
          ".##.##..",
          "##...##.",
          "##...##.",
          ".##.##..",
          "..###...",
          "........"],
    "Ł": ["####....",
          ".##.....",
          ".####...",
          "###.....",
          ".##...#.",
          ".##..##.",
          "#######.",
          "........"],
    "ł": ["..###...",
          "...##...",
          "...##...",
          "...####.",
          ".####...",
          "...##...",
          "..####..",
          "........"],
    "Ń": ["....##..",
          "...##...",
          "###..##.",
          "####.##.",
          "##.####.",
          "##..###.",
          "##...##.",
          "........"],
    "►": ["#.......",
          "###.....",
          "#####...",
          "#######.",
          "#####...",
          "###.....",
          "#.......",
          "........"],
    "◄": [".......#",
          ".....###",
          "...#####",
          ".#######",
          "...#####",
          ".....###",
          ".......#",
          "........"],
    "▲": ["........",
          "...##...",
          "..####..",
          "..####..",
          ".######.",
          ".######.",
          "########",
          "........"],
    "▼": ["........",
          "########",
          ".######.",
          ".######.",
          "..####..",
          "..####..",
          "...##...",
          "........"],
    "\u00ad": ["........",  # soft hyphen: a shorter dash than "-"
               "........",
               "........",
               "..####..",
               "........",
               "........",
               "........",
               "........"],
    "║": [".##..##."] * 8,
    "═": ["........",
          "........",
          "........",
          "########",
          "........",
          "########",
          "........",
          "........"],
    "╔": ["........",
          "........",
          "........",
          ".#######",
          ".##.....",
          ".##..###",
          ".##..##.",
          ".##..##."],
    "╗": ["........",
          "........",
          "........",
          "#######.",
          ".....##.",
          "###..##.",
          ".##..##.",
          ".##..##."],
    "╚": [".##..##.",
          ".##..##.",
          ".##..##.",
          ".##..###",
          ".##.....",
          ".#######",
          "........",
          "........"],
    "╝": [".##..##.",
          ".##..##.",
          ".##..##.",
          "###..##.",
          ".....##.",
          "#######.",
          "........",
          "........"],
    "╠": [".##..##.",
          ".##..##.",
          ".##..##.",
          ".##..###",
          ".##.....",
          ".##..###",
          ".##..##.",
          ".##..##."],
    "╣": [".##..##.",
          ".##..##.",
          ".##..##.",
          "###..##.",
          ".....##.",
          "###..##.",
          ".##..##.",
          ".##..##."],
    "╦": ["........",
          "........",
          "........",
          "########",
          "........",
          "###..###",
          ".##..##.",
          ".##..##."],
    "╩": [".##..##.",
          ".##..##.",
          ".##..##.",
          "###..###",
          "........",
          "########",
          "........",
          "........"],
    "╬": [".##..##.",
          ".##..##.",
          ".##..##.",
          "###..###",
          "........",
          "###..###",
          ".##..##.",
          ".##..##."],
}

# Characters that are blank by nature and so may share the empty glyph.
BLANK_CHARACTERS = {"\x00", " ", "\u00a0"}

SHORT_NAMES = [
    (" QUOTATION MARK", " quote"),
    ("BOX DRAWINGS ", "box "),
]


def character_of(byte):
    """The character that this code page 852 byte shows on a PC screen."""
    if byte == 0x00:
        return "\x00"
    if byte < 0x20:
        return PC_SYMBOLS[byte - 1]
    if byte == 0x7F:
        return PC_HOUSE
    return bytes([byte]).decode("cp852")


def read_psf1(path):
    """The glyphs of a gzipped PSF1 font with its Unicode table, as a {character: rows} map."""
    try:
        with gzip.open(path, "rb") as f:
            data = f.read()
    except (OSError, EOFError) as error:
        sys.exit(f"{path}: {error}")
    if len(data) < 4 or data[:2] != PSF1_MAGIC:
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    if height != 8:
        sys.exit(f"{path}: glyphs are {height} rows high, not 8")
    if not mode & PSF1_MODEHASTAB:
        sys.exit(f"{path}: the font has no Unicode table")
    count = 512 if mode & PSF1_MODE512 else 256
    table_start = 4 + count * height
    if len(data) < table_start:
        sys.exit(f"{path}: the font is cut short")
    glyphs = [list(data[4 + i * height:4 + (i + 1) * height]) for i in range(count)]

    by_character = {}
    position = table_start
    for index in range(count):
        in_sequence = False  # combining sequences after 0xFFFE name no single character
        while True:
            if position + 2 > len(data):
                sys.exit(f"{path}: the Unicode table is cut short")
            (code,) = struct.unpack_from("<H", data, position)
            position += 2
            if code == PSF1_SEPARATOR:
                break
            if code == PSF1_STARTSEQ:
                in_sequence = True
            elif not in_sequence:
                by_character.setdefault(chr(code), glyphs[index])
    return by_character


def parse_drawing(rows):
    assert len(rows) == 8 and all(len(r) == 8 and set(r) <= {"#", "."} for r in rows), rows
    return [int(r.replace("#", "1").replace(".", "0"), 2) for r in rows]


def build_font(font_glyphs):
    """The 256 glyphs, by byte; stops with a message when a character has no glyph."""
    unused = set(HAND_DRAWN) - {character_of(byte) for byte in range(256)}
    if unused:
        sys.exit(f"drawn by hand but not in code page 852: {' '.join(sorted(unused))}")
    table = []
    for byte in range(256):
        ch = character_of(byte)
        if ch in HAND_DRAWN:
            table.append(parse_drawing(HAND_DRAWN[ch]))
        elif ch in BLANK_CHARACTERS:
            table.append(BLANK)
        elif ch in font_glyphs:
            table.append(font_glyphs[ch])
        else:
            sys.exit(f"byte 0x{byte:02X} ({describe(ch)}): no glyph in the font")
    return table


def check_distinct(table):
    """Different characters must look different, or a text shows the wrong letter."""
    seen = {}
    clashes = []
    for byte, glyph in enumerate(table):
        ch = character_of(byte)
        if ch in BLANK_CHARACTERS:
            if any(glyph):
                clashes.append(f"0x{byte:02X} should be blank")
            continue
        other = seen.setdefault(tuple(glyph), ch)
        if other != ch:
            clashes.append(f"0x{byte:02X} {describe(ch)} looks like {describe(other)}")
    if clashes:
        sys.exit("glyphs to draw by hand:\n  " + "\n  ".join(clashes))


def describe(ch):
    name = unicodedata.name(ch, "NULL" if ch == "\x00" else f"U+{ord(ch):04X}")
    for long, short in SHORT_NAMES:
        name = name.replace(long, short)
    letter = re.fullmatch(r"LATIN (CAPITAL|SMALL) LETTER (\w)(.*)", name)
    if letter:
        case, base, rest = letter.groups()
        base = base if case == "CAPITAL" else base.lower()
        name = f"{case.lower()} {base}{rest.lower()}"
    else:
        name = name.lower()
    shown = ch if ch.isprintable() and not ch.isspace() and ch != "\u00ad" else ""
    return f"{shown} {name}" if shown else name


def cpp_source(table, font_path):
    lines = [
        "// Generated by tools/make_font.py from the public-domain console font",
        f"// {os.path.basename(font_path)} (Debian console-setup-linux), with hand-drawn glyphs",
        "// where that font lacks or misdraws a code page 852 character. Regenerate, do not edit.",
        '#include "pc/font_8x8.h"',
        "",
        "namespace pelzak {",
        "",
        "const std::array<Glyph, 256> font_8x8{{",
    ]
    for byte, glyph in enumerate(table):
        rows = ", ".join(f"0x{row:02X}" for row in glyph)
        lines.append(f"    {{{rows}}},  // 0x{byte:02X} {describe(character_of(byte))}")
    lines += ["}};", "", "}  // namespace pelzak", ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=DEFAULT_FONT, help="gzipped PSF1 font, 8 rows high")
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="the C++ file to write")
    args = parser.parse_args()

    table = build_font(read_psf1(args.font))
    check_distinct(table)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(cpp_source(table, args.font))


if __name__ == "__main__":
    main()
