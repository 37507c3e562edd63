#!/usr/bin/env python3
"""Writes docs/UNITS.md from the tree: every header of src/ with the classes it declares.

    list-units.py          prints the list
    list-units.py --write  writes docs/UNITS.md
    list-units.py --check  fails when docs/UNITS.md does not match the tree
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC = os.path.join(ROOT, 'src')
UNITS = os.path.join(ROOT, 'docs', 'UNITS.md')

DECL = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:\[\[\w+\]\]\s+)?(\w+)'
                  r'(?:\s+final)?\s*(?::[^;{]*)?\{', re.M)
NAMESPACE = re.compile(r'^namespace\s+(\w+)\s*\{', re.M)
ENUM = re.compile(r'^enum\s+(?:class\s+)?(\w+)', re.M)
COMMENT = re.compile(r'^((?://[^\n]*\n)+)(?=(?:class|struct|namespace|enum)\s)', re.M)


def summary(text):
    """The first sentence of the first comment block before a declaration."""
    match = COMMENT.search(text) or re.search(r'^((?://[^\n]*\n)+)', text, re.M)
    if not match:
        return ''
    words = ' '.join(line.strip()[2:].strip() for line in match.group(1).splitlines())
    end = words.find('. ')
    return (words if end < 0 else words[:end + 1]).replace('|', '\\|')


def units():
    rows = []
    for folder, _, files in sorted(os.walk(SRC)):
        for name in sorted(files):
            if not name.endswith('.h'):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding='utf-8') as f:
                text = f.read()
            names = DECL.findall(text) or NAMESPACE.findall(text) or ENUM.findall(text)
            names = [n for n in dict.fromkeys(names) if n not in ('Q_OBJECT',)]
            rel = os.path.relpath(path, ROOT)
            rows.append((rel, ', '.join('`%s`' % n for n in names) or '(functions)', summary(text)))
    return rows


def render():
    out = ['# Units', '',
           'Every header of `src/` with the classes (or, for a header of functions, the namespace)',
           'it declares, and the first line of its comment. Made by `tools/units/list-units.py '
           '--write`;', 'a test fails when it no longer matches the tree.', '']
    layer = None
    for rel, names, text in units():
        top = rel.split('/')[1]
        if top != layer:
            layer = top
            out += ['', '## src/%s' % top, '', '| file | classes | what |', '| --- | --- | --- |']
        out.append('| `%s` | %s | %s |' % (rel, names, text))
    return '\n'.join(out) + '\n'


def main():
    text = render()
    if '--write' in sys.argv:
        with open(UNITS, 'w', encoding='utf-8') as f:
            f.write(text)
    elif '--check' in sys.argv:
        try:
            with open(UNITS, encoding='utf-8') as f:
                current = f.read()
        except OSError:
            current = ''
        if current != text:
            sys.stderr.write('docs/UNITS.md does not match the tree: run tools/units/list-units.py '
                             '--write\n')
            return 1
    else:
        sys.stdout.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
