#!/usr/bin/env python3
"""Turns the first calls a profiling build recorded (tools/startup_order/first_calls.cpp)
into lld's --symbol-ordering-file: the functions the program ran, earliest first,
then the read-only data start-up reads whatever ran (every class's meta-object
tables, which registering the QML types reads, and the resource tree), then the
compiled QML documents in the order their first compiled function ran.

Usage: order_symbols.py <the profiling build's libApp.so> <calls file>... [--then <calls file>...]...
Each --then starts a later group: its functions follow every function of the groups before it,
so what a later run adds (a page opened after start-up) packs behind start-up without moving it.
"""
import bisect
import re
import subprocess
import sys

# Data read at start-up by the registration of every type, found by name.
STARTUP_DATA = re.compile(r"qt_meta_stringdata_|qt_meta_data_|qt_resource_struct|qt_resource_name")
# A compiled QML document's functions and its data share the document's namespace.
QML_DOCUMENT = re.compile(r"QmlCacheGeneratedCode(\d+)")


def qml_document(name: str) -> str | None:
    m = QML_DOCUMENT.search(name)
    return name[m.end():m.end() + int(m.group(1))] if m else None


def main() -> int:
    library = sys.argv[1]
    groups: list[list[str]] = [[]]
    for arg in sys.argv[2:]:
        if arg == "--then":
            groups.append([])
        else:
            groups[-1].append(arg)
    nm = subprocess.run(["nm", "--defined-only", "-S", library], capture_output=True, text=True, check=True).stdout
    functions: dict[int, list[str]] = {}
    sizes: dict[int, int] = {}
    data: list[str] = []
    documents: dict[str, str] = {}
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
        elif kind in "rR" and name.endswith("7qmlDataE") and (document := qml_document(name)):
            documents[document] = name
    starts = sorted(functions)

    # A function's rank is its earliest position in any run of the first group that ran it.
    rank: dict[int, float] = {}
    for group, calls in enumerate(groups):
        ranked_before = set(rank)
        for path in calls:
            offsets = [int(line, 16) for line in open(path) if line.strip()]
            for position, offset in enumerate(offsets):
                i = bisect.bisect_right(starts, offset) - 1
                if i < 0 or offset >= starts[i] + sizes[starts[i]] or starts[i] in ranked_before:
                    continue
                share = group + position / max(len(offsets), 1)
                rank[starts[i]] = min(rank.get(starts[i], group + 1.0), share)
    for address in sorted(rank, key=rank.get):
        for name in functions[address]:
            print(name)
    for name in sorted(set(data)):
        print(name)
    document_rank: dict[str, float] = {}
    for address, position in rank.items():
        for name in functions[address]:
            if (document := qml_document(name)) in documents:
                document_rank[document] = min(document_rank.get(document, position), position)
    for document in sorted(document_rank, key=document_rank.get):
        print(documents[document])
    for group in range(len(groups)):
        ranked = [a for a in rank if group <= rank[a] < group + 1]
        print(f"group {group + 1}: {len(ranked)} functions, {sum(sizes[a] for a in ranked) // 1024} KiB of code",
              file=sys.stderr)
    print(f"{len(set(data))} data symbols, {len(document_rank)} of {len(documents)} QML documents", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
