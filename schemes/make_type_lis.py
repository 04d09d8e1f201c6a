#!/usr/bin/env python3
"""Writes schemes/type.lis, the list of named schemes a new installation ships.

The list file's own form: GBK text; every record is CR LF followed by its
name, then CR LF before each of the seven colours (highlight, arrow, dark
shadow, face, 3D light, shadow, track); no line break after the last line.
The first five schemes are the protected ones: they cannot be deleted.
Run it again after changing a scheme and commit both files.
"""

import pathlib

SCHEMES = [
    # name       highlight arrow     dark      face      3D light  shadow    track
    ("经典灰",   "FFFFFF", "000000", "404040", "D4D0C8", "D4D0C8", "808080", "EAE8E3"),
    ("海洋蓝",   "CFE8FF", "FFFFFF", "0B3D66", "3A8FD9", "8CC8F5", "1E5F99", "E3F1FD"),
    ("森林绿",   "D5EDCD", "FFFFFF", "1F4D1A", "4C9A3F", "93CC86", "2E6B26", "E8F4E4"),
    ("玫瑰红",   "FFDCE3", "FFFFFF", "6B1025", "C8385A", "EE8AA1", "8E1C38", "FBEAEE"),
    ("夕阳橙",   "FFE6C7", "5A2A00", "7A3A00", "F28C28", "FFBE73", "B35F0F", "FFF3E4"),
    ("薰衣草",   "F0E8FB", "4B2E83", "3A2466", "A58BD6", "D2C2EE", "6F55A3", "F6F2FC"),
    ("咖啡棕",   "EBDAC6", "FFF8EE", "3B2414", "8B5E3C", "C09A78", "5E3B22", "F4EBE0"),
    ("夜空黑",   "5A5A66", "E0E0E0", "000000", "2B2B33", "44444F", "15151A", "3A3A44"),
]

MAX_NAME_BYTES = 10  # one line of the list file


def record(name, colours):
    encoded = name.encode("gbk")
    assert len(encoded) <= MAX_NAME_BYTES, name
    assert len(colours) == 7 and all(len(c) == 6 for c in colours), name
    return b"".join(b"\r\n" + line for line in [encoded] + [c.encode("ascii") for c in colours])


def main():
    out = pathlib.Path(__file__).with_name("type.lis")
    out.write_bytes(b"".join(record(name, colours) for name, *colours in SCHEMES))


if __name__ == "__main__":
    main()
