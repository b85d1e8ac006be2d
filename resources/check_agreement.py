#!/usr/bin/python3
"""Prints the shape of the agreement text as built (resources/agreement.txt in the build
folder, given as the argument) and fails when it is not the one the setup launcher's text box
is laid out for: CR LF after every line, 7-bit ASCII, short lines."""
import sys
from pathlib import Path

EXPECTED = {"lines": 119, "empty lines": 16, "list items": 11, "tabs": 12}
MAX_LINE = 90
BYTES = 6269
BYTES_TOLERANCE = 0.02


def main():
    data = Path(sys.argv[1]).read_bytes()
    lines = data.split(b"\r\n")
    unterminated = lines.pop()
    counts = {
        "lines": len(lines),
        "empty lines": sum(1 for line in lines if not line),
        "list items": sum(1 for line in lines if line.startswith(b"\t(")),
        "tabs": data.count(b"\t"),
    }
    trailing_blanks = sum(1 for line in lines if line.endswith(b" "))
    longest = max(len(line) for line in lines)
    for name, value in counts.items():
        print(f"{name}: {value}")
    print(f"lines ending in blanks: {trailing_blanks}")
    print(f"longest line: {longest}")
    print(f"bytes: {len(data)}")

    faults = [f"{name} is {counts[name]}, not {want}" for name, want in EXPECTED.items()
              if counts[name] != want]
    if unterminated:
        faults.append("the last line does not end in CR LF")
    if any(b"\r" in line or b"\n" in line for line in lines):
        faults.append("a bare CR or LF")
    if any(byte > 127 for byte in data):
        faults.append("a byte outside 7-bit ASCII")
    if longest > MAX_LINE:
        faults.append(f"a line longer than {MAX_LINE}")
    if abs(len(data) - BYTES) > BYTES * BYTES_TOLERANCE:
        faults.append(f"{len(data)} bytes, far from {BYTES}")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
