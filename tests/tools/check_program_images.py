#!/usr/bin/env python3
"""Checks that the programs carry none of libstdc++'s stream, locale or std::filesystem code.

One C++ stream or std::filesystem call links the whole locale machinery (half a megabyte, much of
it resident from the first stream on) into a program. Their run-time type names are the trace they
leave in a stripped image. Usage: check_program_images.py IMAGE...
"""
import re
import sys

TRACES = re.compile(
    rb"St\d+(?:basic_(?:i|o|io|if|of|f|istring|ostring|string)?stream|basic_(?:file|stream|string)buf"
    rb"|basic_ios|ios_base|codecvt\w*|ctype|numpunct|num_get|num_put|moneypunct|money_get|time_get)"
    rb"|NSt6locale|NSt10filesystem")


def main(images):
    failed = False
    for image in images:
        with open(image, "rb") as f:
            found = sorted({m.group(0).decode("ascii") for m in TRACES.finditer(f.read())})
        if found:
            failed = True
            print(f"{image}: links libstdc++ stream, locale or filesystem code: {', '.join(found[:8])}")
        else:
            print(f"{image}: no stream, locale or filesystem code")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
