#!/usr/bin/env python3
"""Fails when text the game can show has a character the web build's cut fonts do not keep.

Usage: check-glyphs.py CHARACTERS_FILE SOURCE_DIR ASSET_DIR
Reads the string literals of every C++ file under SOURCE_DIR (comments are not shown) and the
whole of every text file under ASSET_DIR (captions, the tutorial script), escapes decoded.
"""
import pathlib
import re
import sys


def kept(characters_file):
    """The code points of pyftsubset's --unicodes-file: U+XXXX or U+XXXX-YYYY, # comments."""
    points = set()
    for line in pathlib.Path(characters_file).read_text().splitlines():
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        m = re.fullmatch(r'U\+([0-9A-Fa-f]+)(?:-([0-9A-Fa-f]+))?', line)
        if not m:
            sys.exit(f'{characters_file}: cannot read "{line}"')
        first = int(m.group(1), 16)
        points.update(range(first, int(m.group(2) or m.group(1), 16) + 1))
    return points


ESCAPE = re.compile(r'\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|x[0-9A-Fa-f]{1,2}|[0-7]{1,3}|.)', re.S)
SIMPLE = {'n': '\n', 't': '\t', 'r': '\r', '0': '\0'}


def decode(body):
    """A C++ literal's body as text: \\x and octal escapes are UTF-8 bytes, \\u code points."""
    pending = bytearray()
    pos = 0
    for m in ESCAPE.finditer(body):
        pending += body[pos:m.start()].encode()
        e = m.group(1)
        if e[0] in 'uU':
            pending += chr(int(e[1:], 16)).encode()
        elif e[0] == 'x':
            pending.append(int(e[1:], 16))
        elif e[0] in '01234567':
            pending.append(int(e, 8) & 0xFF)
        else:
            pending += SIMPLE.get(e, e).encode()
        pos = m.end()
    pending += body[pos:].encode()
    return pending.decode('utf-8', errors='replace')


def literals(text):
    """(line, text) of every string and character literal of C++ source, comments skipped."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            i = text.find('\n', i)
            i = n if i < 0 else i
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            line += text.count('\n', i, end)
            i = end
        elif c == 'R' and text.startswith('"', i + 1) and not (text[i - 1:i].isalnum() or text[i - 1:i] == '_'):
            delim = text[i + 2:text.index('(', i + 2)]
            end = text.index(')' + delim + '"', i)
            yield line, text[i + 3 + len(delim):end]
            line += text.count('\n', i, end)
            i = end + len(delim) + 2
        elif c == '"' or (c == "'" and not text[i - 1:i].isdigit()):  # 10'000 is a number
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            yield line, decode(text[i + 1:j])
            i = j + 1
        else:
            if c == '\n':
                line += 1
            i += 1


def assets(root):
    for path in sorted(pathlib.Path(root).rglob('*')):
        if not path.is_file():
            continue
        try:
            text = path.read_text('utf-8')
        except UnicodeDecodeError:
            continue  # a picture
        for number, row in enumerate(text.splitlines(), 1):
            yield path, number, re.sub(r'\\u([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), row)


def main(characters_file, source_dir, asset_dir):
    keep = kept(characters_file) | {ord('\n'), ord('\r'), ord('\t'), 0}
    found = []
    for path in sorted(pathlib.Path(source_dir).rglob('*')):
        if path.suffix in ('.h', '.cpp'):
            for number, text in literals(path.read_text('utf-8')):
                found += [(path, number, ch) for ch in text if ord(ch) not in keep]
    for path, number, text in assets(asset_dir):
        found += [(path, number, ch) for ch in text if ord(ch) not in keep]
    for path, number, ch in found:
        print(f'{path}:{number}: U+{ord(ch):04X} "{ch}" is not in the web fonts ({characters_file})')
    return 1 if found else 0


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
