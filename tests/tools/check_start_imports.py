#!/usr/bin/env python3
"""Checks that a program loads at its start only the system libraries its first window needs.

Every library a program imports is loaded before its first line runs, with the libraries that
library imports in turn (OLE brings COM and RPC; WinHTTP brings the network and certificate
libraries): start-up time and working set. The others are bound when first called (delay imports,
cmake/DelayImports.cmake) or loaded where they are used.
Usage: check_start_imports.py OBJDUMP IMAGE ALLOWED-DLL...
"""
import subprocess
import sys


def main(objdump, image, allowed):
    listing = subprocess.run([objdump, "-p", image], capture_output=True, text=True, check=True).stdout
    imported = {line.split(":", 1)[1].strip() for line in listing.splitlines() if line.strip().startswith("DLL Name:")}
    allowed_names = {name.lower() for name in allowed}
    extra = sorted(name for name in imported if name.lower() not in allowed_names)
    if not imported:
        print(f"{image}: no import table found")
        return 1
    if extra:
        print(f"{image}: loads at its start {', '.join(extra)}, which its first window does not need")
        return 1
    print(f"{image}: loads at its start only {', '.join(sorted(imported))}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
