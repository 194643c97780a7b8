#!/usr/bin/env python3
"""Writes the resource script of one language file: its string table from texts.tsv, its flag
picture "FLAG" and its version. make_language_rc.py <texts.tsv> <code> <flag.png> <out.rc>"""
import sys

# Primary and sub-language of each code, so the system can name the file's language.
LANGUAGES = {"DEU": (0x07, 0x01), "ENU": (0x09, 0x01), "ESN": (0x0A, 0x03), "FRA": (0x0C, 0x01)}
COLUMNS = ["ENU", "DEU", "ESN", "FRA"]


def rc_string(text):
    out = []
    for ch in text:
        if ch == '"':
            out.append('""')
        elif ch == "\\":
            out.append("\\\\")
        elif 32 <= ord(ch) < 127:
            out.append(ch)
        else:
            out.append("\\x%04x" % ord(ch))
    return 'L"' + "".join(out) + '"'


def main():
    texts, code, flag, out = sys.argv[1:5]
    column = COLUMNS.index(code) + 1
    primary, sub = LANGUAGES[code]
    lines = ["// Made by make_language_rc.py from texts.tsv; do not edit.", "LANGUAGE %d, %d" % (primary, sub),
             "STRINGTABLE", "BEGIN"]
    with open(texts, encoding="utf-8") as f:
        for row in f:
            row = row.rstrip("\n")
            if not row or row.startswith("#"):
                continue
            fields = row.split("\t")
            text = fields[column] if column < len(fields) else ""
            # The program reads a string into 512 UTF-16 units with its terminator: a longer one
            # would be cut short without a word.
            if len(text.encode("utf-16-le")) // 2 > 511:
                sys.exit("%s: text %s of %s is longer than 511 characters" % (texts, fields[0], code))
            if text:
                lines.append("  %s, %s" % (fields[0], rc_string(text)))
    lines += ["END", "", 'FLAG RCDATA "%s"' % flag.replace("\\", "/"), "",
              "1 VERSIONINFO", "FILEVERSION 1,0,0,0", "PRODUCTVERSION 1,0,0,0", "FILETYPE 2", "BEGIN",
              '  BLOCK "StringFileInfo"', "  BEGIN", '    BLOCK "%04x04B0"' % (primary | (sub << 10)), "    BEGIN",
              '      VALUE "FileDescription", "Brisa language texts (%s)"' % code,
              '      VALUE "FileVersion", "1.0.0.0"', '      VALUE "ProductName", "Brisa"', "    END", "  END",
              '  BLOCK "VarFileInfo"', "  BEGIN", '    VALUE "Translation", 0x%04x, 1200' % (primary | (sub << 10)),
              "  END", "END", ""]
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
