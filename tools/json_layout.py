"""Lays JSON out the way content files are written: a value on one line when it fits in 120
columns, else one member a line."""
import json
import sys

WIDTH = 120
def inline(v):
    return json.dumps(v, ensure_ascii=False, separators=(', ', ': '))
def fmt(v, ind=0, prefix_len=0, trail=0):
    s = inline(v)
    if ind + prefix_len + len(s) + trail <= WIDTH or not isinstance(v, (dict, list)) or not v:
        return s
    pad = ' ' * (ind + 2)
    if isinstance(v, dict):
        items = list(v.items())
        out = []
        for i, (k, x) in enumerate(items):
            key = json.dumps(k, ensure_ascii=False) + ': '
            t = 1 if i < len(items) - 1 else 0
            out.append(pad + key + fmt(x, ind + 2, len(key), t))
        return '{\n' + ',\n'.join(out) + '\n' + ' ' * ind + '}'
    out = []
    for i, x in enumerate(v):
        t = 1 if i < len(v) - 1 else 0
        out.append(pad + fmt(x, ind + 2, 0, t))
    return '[\n' + ',\n'.join(out) + '\n' + ' ' * ind + ']'
def dumps(d): return fmt(d) + '\n'


if __name__ == '__main__':
    # Tells which of the named files are not laid out this way.
    for p in sys.argv[1:]:
        s = open(p).read()
        print(p, "ok" if dumps(json.loads(s)) == s else "differs")
