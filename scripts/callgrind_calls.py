#!/usr/bin/python3
"""Instructions per call of the functions named, from a callgrind output file.

callgrind_calls.py FILE PATTERN...: for every function whose name starts with
PATTERN, the number of calls made to it and the instructions they took,
callees included, summed over every place it was called from.
"""
import sys


def calls_to(path, patterns):
    totals = {p: [0, 0] for p in patterns}
    current = None
    pending = None  # (pattern, count) of a calls= line; its cost line follows
    with open(path, encoding="utf-8", errors="replace") as data:
        for line in data:
            if line.startswith("cfn="):
                name = line[4:].strip()
                current = next((p for p in patterns if name.startswith(p)), None)
            elif line.startswith("calls="):
                count = int(line[6:].split()[0])
                pending = (current, count) if current else None
            elif pending is not None:
                fields = line.split()
                if len(fields) >= 2:
                    pattern, count = pending
                    totals[pattern][0] += count
                    totals[pattern][1] += int(fields[1])
                pending = None
            elif line.startswith(("fn=", "fl=", "fi=", "fe=")):
                current = None
                pending = None
    return totals


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: callgrind_calls.py FILE PATTERN...")
    for pattern, (count, instructions) in calls_to(sys.argv[1], sys.argv[2:]).items():
        per_call = instructions / count if count else 0
        print(f"{pattern}\t{count} calls\t{per_call:.0f} instructions a call")


if __name__ == "__main__":
    main()
