#!/usr/bin/env python3
"""Turns the first calls a profiling build recorded (tools/startup_order/first_calls.cpp)
into lld's --symbol-ordering-file: the functions the program ran, earliest first,
then the read-only data start-up reads whatever ran (every class's meta-object
tables, which registering the QML types reads, and the resource tree).

Usage: order_symbols.py <the profiling build's libApp.so> <calls file>...
"""
import bisect
import re
import subprocess
import sys

# Data read at start-up by the registration of every type, found by name.
STARTUP_DATA = re.compile(r"qt_meta_stringdata_|qt_meta_data_|qt_resource_struct|qt_resource_name")


def main() -> int:
    library, calls = sys.argv[1], sys.argv[2:]
    nm = subprocess.run(["nm", "--defined-only", "-S", library], capture_output=True, text=True, check=True).stdout
    functions: dict[int, list[str]] = {}
    sizes: dict[int, int] = {}
    data: list[str] = []
    for line in nm.splitlines():
        fields = line.split()
        if len(fields) != 4:
            continue
        address, size, kind, name = int(fields[0], 16), int(fields[1], 16), fields[2], fields[3]
        if kind in "tTwW" and size:
            functions.setdefault(address, []).append(name)
            sizes[address] = max(sizes.get(address, 0), size)
        elif kind in "rR" and STARTUP_DATA.search(name):
            data.append(name)
    starts = sorted(functions)

    # A function's rank is its earliest position in any run.
    rank: dict[int, float] = {}
    for path in calls:
        offsets = [int(line, 16) for line in open(path) if line.strip()]
        for position, offset in enumerate(offsets):
            i = bisect.bisect_right(starts, offset) - 1
            if i < 0 or offset >= starts[i] + sizes[starts[i]]:
                continue
            share = position / max(len(offsets), 1)
            rank[starts[i]] = min(rank.get(starts[i], 1.0), share)
    for address in sorted(rank, key=rank.get):
        for name in functions[address]:
            print(name)
    for name in sorted(set(data)):
        print(name)
    print(f"{len(rank)} functions, {sum(sizes[a] for a in rank) // 1024} KiB of code; {len(set(data))} data symbols",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
