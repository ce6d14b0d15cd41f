#!/usr/bin/python3
"""An independent reference model of the Sorn equation engine.

Written from the engine's written description alone, step by step as the algorithms read, with the
mended rules of the tracker (rules 15 and 17, operands with a run of several signs) and the engine's
choices for the open points.  It serves as the oracle of a differential check (compare.py); it is no
part of the program.

Arithmetic: 80-bit extended precision through numpy.longdouble (x87 on x86-64: the same format and
the same correctly rounded +, -, ·, : as the engine, and the same libm expl/logl).  Decimal texts are
read exactly (fractions.Fraction) and rounded to the 64-bit significand, half to even, and written
back from the exact binary value, rounded to 15 significant digits half to even.

Usage as a program: one equation per argument, or JSON lines on stdin as sorn-cli --jsonl reads them.
"""

import json
import sys
from fractions import Fraction

import numpy as np

LD = np.longdouble

NUMBER_CHARS = "0123456789ABCDEFG.x"
SIGN_CHARS = "+-"
OPERATION_EQUALS_CHARS = "+-·:/\\="
PAREN_CHARS = "()"
OPERATION_CHARS = "+-·:/\\"
EQUALS_CHARS = "="
LETTER_CHARS = "abcdefghijklmnopqrstuvwxyzæøå"
MID_LETTER_CHARS = "mnopqrstuvw"
END_LETTER_CHARS = "xyzæøå"

ROOT_OF_NEGATIVE = "I denne utgåva av sornforskrifta er det ikkje mogleg å nedhøgja mottal."
X_AS_EXPONENT = "I denne utgåva av sornforskrifta kan ikkje nufa vere ein opphøgjar."
X_AS_ROOT_INDEX = "I denne utgåva av sornforskrifta kan ikkje nufa vere ein nedhøgjar."
DIVISION_BY_ZERO = "Floating point division by zero"
INVALID_OPERATION = "Invalid floating point operation"
OVERFLOW = "Floating point overflow"


class Refusal(Exception):
    def __init__(self, message):
        super().__init__(message)
        self.message = message


class Failure(Exception):
    def __init__(self, text):
        super().__init__(text)
        self.text = text


class Unmodelled(Exception):
    """A shape whose forming is one of the project's choices (docs/design.md, Choices) and that this
    model does not cover."""


def at(s, i):
    """The character at 1-based position i, or '' outside the text."""
    return s[i - 1] if 1 <= i <= len(s) else ""


def delete_at(s, i):
    return s[: i - 1] + s[i:]


def to_int(text):
    try:
        if text.strip() != text or text == "":
            raise ValueError
        return int(text)
    except ValueError:
        raise Failure("'%s' is not a valid integer value" % text)


# ---------------------------------------------------------------- lists and run routines

def reverse_text(s):
    return s[::-1]


def _runs(charset, text, members):
    result = []
    i = 0
    n = len(text)
    while i < n:
        run = ""
        if members:
            while i < n and text[i] in charset:
                run += text[i]
                i += 1
            i += 1
        else:
            while i < n:
                c = text[i]
                i += 1
                if c in charset:
                    break
                run += c
        if run:
            result.append(run)
    return result


def split_runs(charset, text):
    return "".join(r + "#" for r in _runs(charset, text, True))


def count_runs(charset, text):
    return str(len(_runs(charset, text, True)))


def split_gaps(charset, text):
    return "".join(r + "#" for r in _runs(charset, text, False))


def count_gaps(charset, text):
    return str(len(_runs(charset, text, False)))


def items(hash_list):
    return hash_list.split("#")[:-1] if hash_list else []


def runs_with_positions(charset, text):
    """(1-based start, run) of every maximal run of members, left to right."""
    out = []
    i = 0
    while i < len(text):
        if text[i] in charset:
            j = i
            while j < len(text) and text[j] in charset:
                j += 1
            out.append((i + 1, text[i:j]))
            i = j
        else:
            i += 1
    return out


# ---------------------------------------------------------------- keyed store and parenthesis map

def find_key_of_value(store, value):
    probe = "¤" + value + "#"
    k = store.find(probe)
    rest = store[:k] if k >= 0 else store
    h = rest.rfind("#")
    part = rest[h + 1:] if h >= 0 else rest
    return "[" + part + "]"


def value_of_key(store, key):
    rest = key[1:-1]
    probe = "#" + rest + "¤"
    k = store.find(probe)
    rem = store[k + len(probe):] if k >= 0 else store
    h = rem.find("#")
    return rem[:h] if h >= 0 else rem


def key_group(key):
    k = key[1:]
    c = k.find(",")
    return k[:c] if c >= 0 else k


def drop_key_group(store, n):
    n_int = to_int(n)
    result = ""
    for rec in store.split("#")[1:-1]:
        g = rec[: rec.find(",")] if "," in rec else rec
        k = rec[rec.rfind(",") + 1: rec.find("¤")]
        v = rec[rec.find("¤") + 1:]
        g_int = to_int(g)
        if g_int < n_int:
            result += "#" + g + "," + k + "¤" + v
        elif g_int > n_int:
            result += "#" + str(g_int - 1) + "," + k + "¤" + v
    if not store:
        to_int("")
    return result + "#" if result else ""


def next_key(key):
    group = key[1: key.find(",")] if "," in key else ""
    field = key[key.rfind(",") + 1: -1] if "," in key else key[1:-1]
    return "[" + group + "," + str(to_int(field) + 1) + "]"


def _depths(pair, text):
    opening, closing = pair[0], pair[1]
    depth = 0
    last = None
    out = []
    for i, c in enumerate(text):
        if c == opening:
            if last != "close":
                depth += 1
            last = "open"
            out.append((i + 1, depth))
        elif c == closing:
            if last != "open":
                depth -= 1
            last = "close"
            out.append((i + 1, depth))
    return out


def map_parentheses(pair, text):
    ds = _depths(pair, text)
    s = ""
    for n, (_, d) in enumerate(ds, 1):
        s += "#" + str(n) + ",1¤" + str(d)
    for n, (p, _) in enumerate(ds, 1):
        s += "#" + str(n) + ",2¤" + str(p)
    return s + "#" if s else ""


def max_depth(pair, text):
    best = 0
    for p, d in _depths(pair, text):
        if text[p - 1] == pair[0] and d > best:
            best = d
    return str(best)


def parenthesis_span_positions(text, store, d):
    key = find_key_of_value(store, d)
    a = to_int(value_of_key(store, next_key(key)))
    copy = drop_key_group(store, key_group(key))
    key2 = find_key_of_value(copy, d)
    b = to_int(value_of_key(copy, next_key(key2)))
    return a, b


def parenthesis_span(text, store, d):
    a, b = parenthesis_span_positions(text, store, d)
    return text[a - 1: b]


def drop_parenthesis_pair(store, d):
    m = drop_key_group(store, key_group(find_key_of_value(store, d)))
    return drop_key_group(m, key_group(find_key_of_value(m, d)))


def has_depth(store, d):
    return ("1¤" + d + "#") in store


def walk_depth(text, store, d):
    """Visit the groups at depth d left to right: yields (a, b, group); returns the reduced map."""
    out = []
    while has_depth(store, d):
        a, b = parenthesis_span_positions(text, store, d)
        out.append((a, b, text[a - 1: b]))
        store = drop_parenthesis_pair(store, d)
    return out, store


# ---------------------------------------------------------------- the checks

def check_whole_equation(s):
    n = len(s)
    if s.count("=") != 1:
        raise Refusal("Sornet skal ha eitt likheitsteikn.")
    if s.count("x") != 1:
        raise Refusal("Sornet skal ha éi nufe som x.")
    if not any(c in "0123456789." for c in s):
        raise Refusal("Sornet skal minst ha eitt innfallig kest.")
    if any(c not in "x0123456789.+-·:/\\=()" for c in s):
        raise Refusal("Bruk kun teikna; x0123456789.+-·:/\\=().")
    if s.count("(") != s.count(")"):
        raise Refusal("Det skal vere like mange `(` som `)` i sornet.")
    e = s.index("=")
    left, right = s[:e], s[e + 1:]
    if left.count("(") != left.count(")") or right.count("(") != right.count(")"):
        raise Refusal("Det skal vere like mange `(` som `)` i kvart halvsorn.")
    for i in range(1, n + 1):
        if at(s, i) in OPERATION_CHARS and at(s, i) != "" and not (at(s, i - 1) in OPERATION_CHARS and at(s, i - 1) != ""):
            nxt, nxt2 = at(s, i + 1), at(s, i + 2)
            if (nxt != "" and nxt in "·:/\\") or (nxt != "" and nxt2 != "" and nxt in OPERATION_CHARS and nxt2 in OPERATION_CHARS):
                raise Refusal("Kvar gjerning skal stå for seg sjølv, men kan ha eit ejomteikn på høgresida.")
    for run in items(split_runs(NUMBER_CHARS, s)):
        if run[0] == ".":
            raise Refusal("Stikket skal ikkje stå fyrst i tal.")
        if run[-1] == ".":
            raise Refusal("Stikket skal ikkje stå sist i tal.")
        if run.count(".") >= 2:
            raise Refusal("Det skal kun vere eitt stikk i tal.")


def _is(c, charset):
    return c != "" and c in charset


def check_side_rules(s):
    n = len(s)
    e = s.index("=") + 1
    left, right = s[: e - 1], s[e:]
    x_side, number_side = (left, right) if "x" in left else (right, left)
    for side in (x_side, number_side):
        if side == "" or side[0] not in "+-(0123456789x":
            raise Refusal("Ejom, tal eller byrjingsparentes skal stå fyrst i halvsorn.")
        if side[-1] not in ")0123456789x":
            raise Refusal("Tal eller endingsparentes skal stå sist i halvsorn.")
    for i in range(1, n - 2):
        if at(s, i) == "(" and _is(at(s, i + 1), SIGN_CHARS) and _is(at(s, i + 2), SIGN_CHARS) and at(s, i + 3) == "(":
            raise Refusal("Kun eitt ejom mellom byrjingsparentesar.")
    msg14 = "Kun eitt ejom framfor fyrste kest i lag."
    if _is(at(s, 1), OPERATION_CHARS) and _is(at(s, 2), SIGN_CHARS):
        raise Refusal(msg14)
    if _is(at(s, e + 1), OPERATION_CHARS) and _is(at(s, e + 2), SIGN_CHARS):
        raise Refusal(msg14)
    for k in range(1, n + 1):
        if at(s, k) == "(" and _is(at(s, k + 1), OPERATION_CHARS) and _is(at(s, k + 2), SIGN_CHARS):
            raise Refusal(msg14)
    # Rule 15, mended: a ")" while no "(" is open, reading each side from the left.
    for side in (left, right):
        open_count = 0
        for c in side:
            if c == "(":
                open_count += 1
            elif c == ")":
                if open_count == 0:
                    raise Refusal("Alltid skal `(` stå før `)` i halvsorn.")
                open_count -= 1
    for i in range(1, n + 1):
        if _is(at(s, i), NUMBER_CHARS):
            if at(s, i - 1) == ")":
                raise Refusal("Alltid `(` dersom parentes står til venstre for tal.")
            if at(s, i + 1) == "(":
                raise Refusal("Alltid `)` dersom parentes står til høgre for tal.")
    # Rule 17, mended: "+" and "-" get the "b" test as well.
    for i in range(2, n):
        c = at(s, i)
        if c in "·:/\\":
            if at(s, i - 1) == "(":
                raise Refusal("Alltid `)` dersom parentes står til venstre for gjerning.")
            if at(s, i + 1) == ")":
                raise Refusal("Alltid `(` dersom parentes står til høgre for gjerning.")
        elif c in "+-":
            if at(s, i + 1) == ")":
                raise Refusal("Alltid `(` dersom parentes står til høgre for gjerning.")
    for i in range(2, n):
        if at(s, i) == "(":
            if at(s, i - 1) == ")":
                raise Refusal("Alltid `(` dersom parentes står til venstre for `(`.")
            if at(s, i + 1) == ")":
                raise Refusal("Alltid `(` dersom parentes står til høgre for `(`.")
    for i in range(2, n):
        if at(s, i) == ")":
            if at(s, i - 1) == "(":
                raise Refusal("Alltid `)` dersom parentes står til venstre for `)`.")
            if at(s, i + 1) == "(":
                raise Refusal("Alltid `)` dersom parentes står til høgre for `)`.")
    for start, run in runs_with_positions(NUMBER_CHARS, s):
        b = at(s, start - 1)
        a = at(s, start + len(run))
        if b == "(" and a == ")":
            raise Refusal("Det skal ikkje vere parentes kring tal.")
        if len(run) >= 2 and "x" in run:
            raise Refusal("Virkarar kan ikkje brukast som enkelttal i tal.")
    for side in (left, right):
        if count_runs(NUMBER_CHARS, side) != "1":
            continue
        start, run = runs_with_positions(NUMBER_CHARS, side)[0]
        if _is(at(side, start - 1), SIGN_CHARS) and at(side, start - 2) == "(" and at(side, start + len(run)) == ")":
            raise Refusal("Det skal ikkje vere parentes kring halvsorn med kun eitt kest.")


def _double_pair(text):
    """The first (i, j) of the double-parenthesis scan, or None."""
    ds = _depths(PAREN_CHARS, text)
    n = len(ds)
    if n == 0:
        return None
    eq = text.find("=") + 1 if "=" in text else 0

    def ch(p):
        return text[ds[p - 1][0] - 1]

    def pos(p):
        return ds[p - 1][0]

    def depth(p):
        return ds[p - 1][1]

    for i in range(1, n):
        for j in range(1, n):
            if j < i + 2:
                continue
            if not (ch(i) == "(" and ch(i + 1) == "(" and ch(j) == ")" and ch(j + 1) == ")"):
                continue
            if not (eq > pos(j) or eq < pos(i)):
                continue
            if pos(i + 1) - pos(i) not in (1, 2):
                continue
            if pos(j + 1) - pos(j) != 1:
                continue
            if not all(depth(q) > depth(i + 1) for q in range(i + 2, j)):
                continue
            run = [ch(q) for q in range(i + 1, j + 1)]
            if run.count("(") != run.count(")"):
                continue
            count = j - i
            if count == 2 or (count > 3 and ch(i + 2) == "(" and ch(j - 1) == ")"):
                return i, j, pos
    return None


MIXING = [
    ("+-", "·:/\\", "Tilleggjing ogell fråtrekkjing kan ikkje stå saman med andre gjerningar enn seg sjølv innbyrdes det same laget."),
    ("·", "+-:/\\", "Gonging kan ikkje stå saman med andre gjerningar enn seg sjølv innbyrdes det same laget."),
    (":", "+-·/\\", "Deling kan ikkje stå saman med andre gjerningar innbyrdes det same laget."),
    ("/", "+-·:\\", "Opphøgjing kan ikkje stå saman med andre gjerningar innbyrdes det same laget."),
]


def layer_operations(group):
    gmap = map_parentheses(PAREN_CHARS, group)
    e = to_int(max_depth(PAREN_CHARS, group))
    masked = group
    for depth in range(e, 1, -1):
        d = str(depth)
        while has_depth(gmap, d):
            a, b = parenthesis_span_positions(group, gmap, d)
            masked = masked[: a - 1] + "#" * (b - a + 1) + masked[b:]
            gmap = drop_parenthesis_pair(gmap, d)
    t = masked
    if at(t, 2) in SIGN_CHARS and at(t, 2) != "":
        t = delete_at(t, 2)
    i = 1
    while i <= len(t) - 1:
        if _is(at(t, i), OPERATION_EQUALS_CHARS) and _is(at(t, i + 1), SIGN_CHARS):
            t = delete_at(t, i + 1)
        i += 1
    t = t[1:-1]
    return set(c for c in t if c in OPERATION_CHARS)


def check_layers(s):
    if _double_pair(s) is not None:
        raise Refusal("Sornet kan ikkje innehalde tvifalde parentesar.")
    e = s.index("=")
    left, right = s[:e], s[e + 1:]
    x_side, number_side = (left, right) if "x" in left else (right, left)
    for side in (x_side, number_side):
        w = "(" + side + ")"
        m = map_parentheses(PAREN_CHARS, w)
        top = to_int(max_depth(PAREN_CHARS, w))
        for depth in range(top, 0, -1):
            d = str(depth)
            while has_depth(m, d):
                g = parenthesis_span(w, m, d)
                m = drop_parenthesis_pair(m, d)
                ops = layer_operations(g)
                for own, others, message in MIXING:
                    if ops & set(own) and ops & set(others):
                        raise Refusal(message)


# ---------------------------------------------------------------- normal form

def normal_form(s):
    e = s.index("=")
    t = "(" + s[:e] + ")=(" + s[e + 1:] + ")"
    out = ""
    i = 0
    while i < len(t):
        if t[i] in NUMBER_CHARS:
            j = i
            while j < len(t) and t[j] in NUMBER_CHARS:
                j += 1
            out += "(" + t[i:j] + ")"
            i = j
        else:
            out += t[i]
            i += 1
    t = out
    while True:
        hit = _double_pair(t)
        if hit is None:
            break
        i, j, pos = hit
        t = delete_at(t, pos(j + 1))
        t = delete_at(t, pos(i))
    out = ""
    for k in range(1, len(t) + 1):
        c = at(t, k)
        if c == "(":
            prev = at(t, k - 1)
            if k == 1 or prev == "(" or (_is(prev, OPERATION_EQUALS_CHARS) and at(t, k - 2) == ")"):
                out += "+"
        out += c
    return out


# ---------------------------------------------------------------- breakdown

def unsigned_form(nf):
    t = nf
    i = 0
    while True:
        i += 1
        for c in OPERATION_EQUALS_CHARS:
            if i >= 2 and at(t, i) == c and _is(at(t, i - 1), OPERATION_EQUALS_CHARS) and _is(at(t, i), SIGN_CHARS):
                t = delete_at(t, i)
                i += 1
        for _ in range(19):
            if i >= 3 and at(t, i) == "(" and _is(at(t, i - 1), SIGN_CHARS) and at(t, i - 2) == "(":
                t = delete_at(t, i - 1)
                i += 1
            if t and t[0] in SIGN_CHARS:
                t = t[1:]
                i += 1
        if i >= len(t):
            break
    return t


def sign_view(nf):
    t = nf
    n = len(t) - 1
    for i in range(1, n + 1):
        if _is(at(t, i), OPERATION_CHARS) and _is(at(t, i + 1), SIGN_CHARS):
            t = delete_at(t, i)
    return t


def breakdown(nf):
    uf = unsigned_form(nf)
    sv = sign_view(nf)
    c = {}
    plus = int(count_runs("+", sv))
    minus = int(count_runs("-", sv))
    c["ejom"] = plus + minus
    c["med"] = plus
    c["mot"] = minus
    terms = runs_with_positions(NUMBER_CHARS, nf)
    term_signs = [at(nf, start - 2) for start, _ in terms]
    c["kest"] = int(count_runs(NUMBER_CHARS, nf))
    c["medkest"] = term_signs.count("+")
    c["motkest"] = term_signs.count("-")
    c["gjerningar"] = int(count_runs(OPERATION_EQUALS_CHARS, uf))
    for key, ch in (("tilleggjingar", "+"), ("fråtrekkjingar", "-"), ("gongingar", "·"), ("delingar", ":"),
                    ("opphøgjingar", "/"), ("nedhøgjingar", "\\")):
        c[key] = int(count_runs(ch, uf))
    c["samanlikningar"] = int(count_runs(EQUALS_CHARS, nf))
    c["parentesar"] = nf.count("(")
    c["medparentesar"] = sum(1 for k in range(2, len(nf) + 1) if at(nf, k) == "(" and at(nf, k - 1) == "+")
    c["motparentesar"] = sum(1 for k in range(2, len(nf) + 1) if at(nf, k) == "(" and at(nf, k - 1) == "-")
    c["lag"] = int(max_depth(PAREN_CHARS, nf))
    c["halvsorn"] = int(count_gaps(EQUALS_CHARS, nf))
    e = nf.index("=") + 1
    side_signs = [at(nf, 1), at(nf, e + 1)]
    c["medhalvsorn"] = side_signs.count("+")
    c["mothalvsorn"] = side_signs.count("-")

    kest_list = "".join(at(nf, start - 2) + "(" + run + ")#" for start, run in terms)
    gjerning_list = split_runs(OPERATION_EQUALS_CHARS, uf)
    halvsorn_list = split_gaps(EQUALS_CHARS, nf)

    m = map_parentheses(PAREN_CHARS, nf)
    top = to_int(max_depth(PAREN_CHARS, nf))
    parentes_list = ""
    for depth in range(top, 0, -1):
        groups, m = walk_depth(nf, m, str(depth))
        for a, b, g in groups:
            parentes_list += at(nf, a - 1) + g + "#"

    ekest_list = ""
    for depth in range(top, 0, -1):
        groups, _ = walk_depth(nf, map_parentheses(PAREN_CHARS, nf), str(depth))
        for a, b, g in groups:
            s_g = at(nf, a - 1)
            children, _ = walk_depth(g, map_parentheses(PAREN_CHARS, g), "2")
            ops = []
            kids = []
            for ha, hb, h in children:
                kids.append(at(g, ha - 1) + h)
                after = at(g, hb + 1)
                if _is(after, OPERATION_EQUALS_CHARS):
                    ops.append(after)
            if depth == 1 and any(o in "·:/\\" for o in ops):
                ekest_list += s_g + g + "#"
            elif any(o in "+-" for o in ops):
                ekest_list += "".join(k + "#" for k in kids)
            elif depth == 1:
                ekest_list += s_g + g + "#"
    ek = items(ekest_list)
    c["ekest"] = len(ek)
    c["medekest"] = sum(1 for x in ek if x[0] == "+")
    c["motekest"] = sum(1 for x in ek if x[0] == "-")
    c["virkarar"] = int(count_runs(LETTER_CHARS, nf))
    c["lufer"] = int(count_runs(MID_LETTER_CHARS, nf))
    c["nufer"] = int(count_runs(END_LETTER_CHARS, nf))
    c["vararar"] = c["kest"] + c["gjerningar"] - c["virkarar"] + c["nufer"]
    c["sufer"] = c["kest"] + c["gjerningar"] - c["virkarar"]
    c["kufer"] = c["nufer"]
    return c, {"Kest": kest_list, "Gjerningar": gjerning_list, "Parentesar": parentes_list,
               "Halvsorn": halvsorn_list, "Ekest": ekest_list}


# ---------------------------------------------------------------- forming steps

def sign_pair(a, b):
    return "+" if a == b else "-"


def pair_at(text, i):
    """The sign pair rule for the signs at 0-based i and i + 1 of text; "+" when a group holding a number of
    value zero, such as (0) or (0.000), follows directly: zero is never written with a minus."""
    rest = text[i + 2:]
    if rest.startswith("("):
        close = rest.find(")")
        inner = rest[1:close] if close > 0 else ""
        if inner and set(inner) <= set("0.") and "0" in inner:
            return "+"
    return sign_pair(text[i], text[i + 1])


def reduce_signs(run):
    while len(run) > 1:
        run = sign_pair(run[0], run[1]) + run[2:]
    return run


def operands_of(group):
    """The operands of a group, left to right: (operation or '', sign run + group) for each of its
    depth-2 groups.  The operation is the character directly after the previous operand's ")"; the
    sign run is everything between that operation (or the group's own "(") and the operand's "("."""
    children, _ = walk_depth(group, map_parentheses(PAREN_CHARS, group), "2")
    out = []
    prev_end = None
    for a, b, h in children:
        if prev_end is None:
            op, run = "", group[1: a - 1]
        else:
            op, run = at(group, prev_end + 1), group[prev_end + 1: a - 1]
        out.append((op, run + h))
        prev_end = b
    return out


def number_side_kind(n):
    ops = operands_of(n.lstrip("+-"))
    if len(ops) >= 2:
        kinds = set(op for op, _ in ops[1:])
        if kinds <= set("+-"):
            return "sum"
        if kinds == {"·"}:
            return "product"
    return None


def worked_out(signed_group, evaluate_number_side):
    """The value the calculation steps work out for a signed group, or None when they end with an error."""
    try:
        sign, text = evaluate_number_side(signed_group)
        return fraction_to_ld(text_to_fraction(sign + text))
    except (Refusal, Failure):
        return None


def forming(nf, evaluate_number_side):
    skl = nf + "#"
    count = 0
    cur = nf
    first = True
    while True:
        e = cur.index("=")
        left, right = cur[:e], cur[e + 1:]
        x_side, n_side = (left, right) if "x" in left else (right, left)
        s_sign = x_side[0]
        xg = x_side[1:]
        if xg == "(x)":
            if s_sign == "+":
                if not first:
                    raise Unmodelled("x alone in a later pass")
                skl = "+(x)=" + n_side + "#"
                return skl, count, skl[:-1]
            x_term, new_n = s_sign + "(x)", n_side
        else:
            ops = operands_of(xg)
            xi = next(k for k, (_, o) in enumerate(ops) if "x" in o)
            x_op = ops[xi][1]
            others = [o for k, (_, o) in enumerate(ops) if k != xi]
            kinds = set(op for op, _ in ops[1:])
            nkind = number_side_kind(n_side)
            if kinds <= set("+-"):
                x_term = (ops[xi][0] or "+") + s_sign + x_op
                moved = ""
                for k, (op, o) in enumerate(ops):
                    if k == xi:
                        continue
                    op = op or "+"
                    inv = "-" if op == "+" else "+"
                    moved += inv + s_sign + (n_side[0] if nkind == "sum" else "") + o
                new_n = n_side[:-1] + moved + ")" if nkind == "sum" else "+(" + n_side + moved + ")"
            elif kinds == {"·"}:
                x_term = s_sign + x_op
                divisor = others[0] if len(others) == 1 else "+(" + "·".join(others) + ")"
                new_n = "+(" + n_side + ":" + divisor + ")"
            elif kinds == {":"}:
                # Two operands as Layer kinds in docs/design.md says; longer layers by the engine's
                # choice: x first gives N·a·b, x later gives (a:b):(N·c), the factors going inside N
                # when N is a product.
                x_term = s_sign + x_op
                before, after = others[:xi], others[xi:]
                # A divisor after x that works out 0, or a dividend before x that works out 0 under a
                # number side that does not, has no x: the run ends as that division by zero ends.
                if any(worked_out(o, evaluate_number_side) == 0 for o in after):
                    raise Failure(DIVISION_BY_ZERO)
                if before:
                    head = before[0] if len(before) == 1 else "+(" + ":".join(before) + ")"
                    number = worked_out(n_side, evaluate_number_side)
                    if worked_out(head, evaluate_number_side) == 0 and number is not None and number != 0:
                        raise Failure(DIVISION_BY_ZERO)
                if after:
                    if nkind == "product":
                        moved = n_side[:-1] + "".join("·" + o for o in after) + ")"
                    else:
                        moved = "+(" + n_side + "".join("·" + o for o in after) + ")"
                else:
                    moved = n_side
                if not before:
                    new_n = moved
                elif len(ops) == 2:
                    new_n = "+(" + before[0] + ":" + n_side + ")"
                else:
                    head = before[0] if len(before) == 1 else "+(" + ":".join(before) + ")"
                    new_n = "+(" + head + ":" + moved + ")"
            elif kinds == {"/"}:
                if xi != 0:
                    raise Refusal(X_AS_EXPONENT)
                # Two operands under "+" as Layer kinds in docs/design.md says; by the engine's choice
                # x/a/b=N gives (N\b)\a and a minus before the layer goes onto N: -(x/a)=N gives (-N)\a.
                x_term = "+" + x_op
                new_n = ("-" if s_sign == "-" else "") + n_side
                for o in reversed(others):
                    new_n = "+(" + new_n + "\\" + o + ")"
            elif kinds == {"\\"}:
                if xi != 0:
                    raise Refusal(X_AS_ROOT_INDEX)
                x_term = "+" + x_op
                # A root of index 0 is a division by zero, whatever the number side.
                if any(worked_out(o, evaluate_number_side) == 0 for o in others):
                    raise Failure(DIVISION_BY_ZERO)
                if len(ops) == 2 and s_sign == "+":
                    # The engine's choice: a root layer of an even whole index whose number side works
                    # out negative is refused (no real x gives it); an odd index forms as usual.  What
                    # cannot be worked out is left to the calculation steps, which meet it later.
                    number = worked_out(n_side, evaluate_number_side)
                    index = worked_out(others[0], evaluate_number_side)
                    if number is not None and number < 0 and index is not None and index == np.floor(index) \
                            and np.fmod(index, 2) == 0:
                        raise Refusal(ROOT_OF_NEGATIVE)
                    new_n = "+(" + n_side + "/" + others[0] + ")"
                else:
                    # The engine's choice: x\a\b=N gives ((N\1)/b)/a, -(x\a)=N gives ((-N)\1)/a; the
                    # root of index 1 refuses a negative number side in the calculation steps.
                    new_n = "+(" + ("-" if s_sign == "-" else "") + n_side + "\\+(1))"
                    for o in reversed(others):
                        new_n = "+(" + new_n + "/" + o + ")"
            else:
                raise Unmodelled("mixed layer")
        first = False
        cur = x_term + "=" + new_n
        if cur not in skl:
            skl += cur + "#"
            count += 1
        while _is(at(cur, 1), SIGN_CHARS) and _is(at(cur, 2), SIGN_CHARS):
            cur = pair_at(cur, 0) + cur[2:]
            skl += cur + "#"
            count += 1
        p = 5
        while p <= len(cur):
            if at(cur, p) == "(" and _is(at(cur, p - 1), SIGN_CHARS) and _is(at(cur, p - 2), SIGN_CHARS) and at(cur, p - 3) != ")":
                cur = cur[: p - 3] + pair_at(cur, p - 3) + cur[p - 1:]
                skl += cur + "#"
                count += 1
                p -= 1
            else:
                p += 1
        if cur.startswith("-(x)"):
            e = cur.index("=")
            cur = "+" + cur[1: e + 1] + "-" + cur[e + 1:]
            skl += cur + "#"
            count += 1
            e = cur.index("=")
            cur = cur[: e + 1] + pair_at(cur, e + 1) + cur[e + 3:]
            skl += cur + "#"
            count += 1
        if cur.startswith("+(x)"):
            return skl, count, cur


# ---------------------------------------------------------------- arithmetic

TWO64 = 2 ** 64


def text_to_fraction(text):
    t = text.replace(".", ",")
    import re
    m = re.fullmatch(r"([+-]?)(\d+)(?:,(\d+))?(?:[eE]([+-]?\d+))?", t)
    if not m:
        raise Failure("'%s' is not a valid floating point value" % t)
    sign, whole, frac, exp = m.groups()
    frac = frac or ""
    value = Fraction(int(whole + frac), 10 ** len(frac))
    if exp:
        value *= Fraction(10) ** int(exp)
    return -value if sign == "-" else value


def fraction_to_ld(q):
    if q == 0:
        return LD(0)
    neg = q < 0
    q = abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length() - 64
    while Fraction(2) ** e * (2 ** 63) > q:
        e -= 1
    while Fraction(2) ** e * TWO64 <= q:
        e += 1
    if e < -16445:
        e = -16445
    scaled = q / Fraction(2) ** e
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    if m == TWO64:
        m //= 2
        e += 1
    if e + 64 > 16384:
        value = LD(np.inf)
    else:
        hi, lo = divmod(m, 2 ** 32)
        value = np.ldexp(LD(float(hi)) * LD(2 ** 32) + LD(float(lo)), e)
    return -value if neg else value


def ld_to_fraction(v):
    if v == 0:
        return Fraction(0)
    neg = v < 0
    m, e = np.frexp(abs(v))
    big = m * LD(TWO64)
    hi = np.floor(big / LD(2 ** 32))
    lo = big - hi * LD(2 ** 32)
    mi = int(float(hi)) * 2 ** 32 + int(float(lo))
    q = Fraction(mi) * Fraction(2) ** (int(e) - 64)
    return -q if neg else q


def general_format(v):
    """The general format with 15 significant digits and "," as the decimal separator."""
    q = ld_to_fraction(v)
    if q == 0:
        return "0"
    neg = q < 0
    q = abs(q)
    big_e = int((q.numerator.bit_length() - q.denominator.bit_length()) * 0.30102999566398)
    while Fraction(10) ** big_e <= q:
        big_e += 1
    while Fraction(10) ** (big_e - 1) > q:
        big_e -= 1
    scaled = q * Fraction(10) ** (15 - big_e)
    d = scaled.numerator // scaled.denominator
    rest = scaled - d
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and d % 2 == 1):
        d += 1
    if d == 10 ** 15:
        d = 10 ** 14
        big_e += 1
    digits = str(d).rstrip("0")
    if -3 <= big_e <= 15:
        if big_e >= 1:
            head = digits[:big_e].ljust(big_e, "0")
            tail = digits[big_e:]
            text = head + ("," + tail if tail else "")
        else:
            text = "0," + "0" * (-big_e) + digits
    else:
        text = digits[0] + ("," + digits[1:] if len(digits) > 1 else "") + "E" + ("-" if big_e - 1 < 0 else "") + str(abs(big_e - 1))
    return ("-" if neg else "") + text


def cut_three(text):
    if "," not in text:
        return text
    mantissa, expo = (text.split("E", 1) + [None])[:2] if "E" in text else (text, None)
    k = mantissa.index(",")
    mantissa = mantissa[: k + 4]
    return mantissa + ("E" + expo if expo is not None else "")


def power(u, v):
    if v == np.floor(v) and abs(v) <= 2147483647:
        n = int(abs(v))
        result = LD(1)
        base = u
        while n:
            if n & 1:
                result = result * base
            n >>= 1
            if n:
                base = base * base
        if v < 0:
            if np.isinf(result):
                # The product itself is beyond the extended range.
                raise Failure(OVERFLOW)
            if result == 0:
                # 1 divided by 0: for the base 0 a division by zero; otherwise the power underflowed and its
                # inverse lies beyond the extended range (the engine's reading of the failure list).
                raise Failure(DIVISION_BY_ZERO if u == 0 else OVERFLOW)
            result = LD(1) / result
        return result
    if u == 0:
        if v < 0:
            # 0 to any negative power is a division by zero, as for a whole negative power.
            raise Failure(DIVISION_BY_ZERO)
        return LD(0)
    if u < 0:
        raise Failure(INVALID_OPERATION)
    return np.exp(v * np.log(u))


def operation(op, first, second):
    a = fraction_to_ld(text_to_fraction(first))
    b = fraction_to_ld(text_to_fraction(second))
    if not np.isfinite(a) or not np.isfinite(b):
        raise Failure(OVERFLOW)
    with np.errstate(all="ignore"):
        if op == "+":
            r = a + b
        elif op == "-":
            r = a - b
        elif op == "·":
            r = a * b
        elif op == ":":
            if b == 0:
                raise Failure(INVALID_OPERATION if a == 0 else DIVISION_BY_ZERO)
            r = a / b
        elif op == "/":
            r = power(a, b)
        elif op == "\\":
            if a < 0:
                raise Refusal(ROOT_OF_NEGATIVE)
            if b == 0:
                raise Failure(DIVISION_BY_ZERO)
            r = power(a, LD(1) / b)
        else:
            raise ValueError(op)
    if np.isnan(r):
        raise Failure(INVALID_OPERATION)
    if np.isinf(r):
        raise Failure(OVERFLOW)
    text = cut_three(general_format(r)).replace(",", ".")
    if text.startswith("-"):
        return "-", text[1:]
    return "+", text


# ---------------------------------------------------------------- calculation steps

def calculation(final):
    e = final.index("=")
    n = final[e + 1:]
    rl = "+(x)=#" + n + "=#"
    count = 0
    while True:
        d = to_int(max_depth(PAREN_CHARS, n)) - 1
        if d <= 0:
            break
        groups, _ = walk_depth(n, map_parentheses(PAREN_CHARS, n), str(d))
        p = length = None
        for a, b, g in groups:
            if "(" in g[1:]:
                p, length = a, b - a + 1
                break
        g = n[p - 1: p - 1 + length]
        ops = operands_of(g)
        operands = [o for _, o in ops]
        operations = [op for op, _ in ops[1:]]
        while len(operands) >= 2:
            def number_text(o):
                k = o.index("(")
                return reduce_signs(o[:k]) + o[k + 1: -1]
            sign, text = operation(operations[0], number_text(operands[0]), number_text(operands[1]))
            result = sign + "(" + text + ")"
            operands = [result] + operands[2:]
            operations = operations[1:]
            if len(operands) >= 2:
                new = "(" + operands[0] + "".join(op + o for op, o in zip(operations, operands[1:])) + ")"
            else:
                new = result
            n = n[: p - 1] + new + n[p - 1 + length:]
            length = len(new)
            rl += n + "=#"
            count += 1
            if _is(at(n, p - 1), SIGN_CHARS) and _is(at(n, p), SIGN_CHARS):
                n = n[: p - 2] + pair_at(n, p - 2) + n[p:]
                rl += n + "=#"
                count += 1
        if d == 1:
            break
    lst = items(rl)
    lst[-1] = lst[-1][:-1]
    rl = "".join(x + "#" for x in lst)
    return rl, count, "+(x)=" + lst[-1]


def evaluate_number_side(n_side):
    """The sign and number text that the calculation steps give for a number side."""
    rl, _, utfall = calculation("+(x)=" + n_side)
    last = items(rl)[-1]
    k = last.index("(")
    return reduce_signs(last[:k]), last[k + 1: -1]


# ---------------------------------------------------------------- report

def drop_optional_signs(t):
    for k in (3, 2, 1):
        if at(t, k) == "+":
            t = delete_at(t, k)
    i = 0
    while True:
        i += 1
        for _ in range(19):
            for _ in range(2):
                if at(t, i - 3) == "(" and at(t, i - 2) == "+" and _is(at(t, i - 1), SIGN_CHARS) and at(t, i) == "(":
                    t = delete_at(t, i - 2)
                    i -= 1
            if at(t, i - 2) == "(" and at(t, i - 1) == "+" and at(t, i) == "(":
                t = delete_at(t, i - 1)
                i -= 1
        if i >= 3 and at(t, i) == "+" and _is(at(t, i - 2), OPERATION_EQUALS_CHARS):
            t = delete_at(t, i)
            i -= 1
        if i >= 2 and at(t, i) == "+" and _is(at(t, i - 1), OPERATION_EQUALS_CHARS):
            t = delete_at(t, i)
            i -= 1
        if not (i < len(t)):
            break
    return t


def strip_parentheses(t):
    def ef():
        return (t.find("=") + 1, t.find("(") + 1)

    if t:
        e, f = ef()
        if e > 0 and at(t, e - 1) == ")" and at(t, f - 1) != "-":
            t = delete_at(t, e - 1)
        e, f = ef()
        if f > 0 and at(t, f - 1) != "-":
            t = delete_at(t, f)
        e, f = ef()
        if t and t[-1] == ")" and at(t, e + 1) == "(":
            t = t[:-1]
        e, f = ef()
        if e > 0 and at(t, e + 1) == "(":
            t = delete_at(t, e + 1)
    i = 0
    while True:
        i += 1
        for c in NUMBER_CHARS:
            if t and at(t, i) == c and at(t, i - 1) == "(":
                t = delete_at(t, i - 1)
        if not (i < len(t)):
            break
    i = 0
    while True:
        i += 1
        if t:
            for c in NUMBER_CHARS:
                if at(t, i) == c and at(t, i + 1) == ")":
                    t = delete_at(t, i + 1)
                    i += 1
        if not (i < len(t)):
            break
    return t


COUNT_LINES_1 = [("Mengde ejom: ", "ejom"), ("Mengde `med`: ", "med"), ("Mengde `mot`: ", "mot")]
COUNT_LINES_2 = [("Mengde kest: ", "kest"), ("Mengde medkest: ", "medkest"), ("Mengde motkest: ", "motkest"),
                 ("Mengde gjerningar: ", "gjerningar"), ("Mengde tilleggjingar: ", "tilleggjingar"),
                 ("Mengde fråtrekkjingar: ", "fråtrekkjingar"), ("Mengde gongingar: ", "gongingar"),
                 ("Mengde delingar: ", "delingar"), ("Mengde opphøgjingar: ", "opphøgjingar"),
                 ("Mengde nedhøgjingar: ", "nedhøgjingar"), ("Mengde samanlikningar: ", "samanlikningar"),
                 ("Mengde parentesar: ", "parentesar"), ("Mengde medparentesar: ", "medparentesar"),
                 ("Mengde motparentesar: ", "motparentesar"), ("Mengde lag: ", "lag"),
                 ("Mengde halvsorn: ", "halvsorn"), ("Mengde medhalvsorn: ", "medhalvsorn"),
                 ("Mengde mothalvsorn: ", "mothalvsorn"), ("Mengde ekest: ", "ekest"),
                 ("Mengde medekest: ", "medekest"), ("Mengde motekest: ", "motekest"),
                 ("Mengde skapingar: ", "skapingar"), ("Mengde rekningar: ", "rekningar")]
COUNT_LINES_3 = [("Mengde virkarar: ", "virkarar"), ("Mengde lufer: ", "lufer"), ("Mengde nufer: ", "nufer"),
                 ("Mengde vararar: ", "vararar"), ("Mengde sufer: ", "sufer"), ("Mengde kufer: ", "kufer")]


def report(nf, skl, rl, utfall, counts, lists, show_optional_signs):
    top = ["Sorn:", nf, "", "Skaping:"] + items(skl) + ["", "Rekning:"] + items(rl) + ["", "Utfall:", utfall]
    bottom = ["", "Oppløysing:"]
    bottom += [label + str(counts[k]) for label, k in COUNT_LINES_1] + [""]
    bottom += [label + str(counts[k]) for label, k in COUNT_LINES_2] + [""]
    bottom += [label + str(counts[k]) for label, k in COUNT_LINES_3] + [""]
    bottom += ["Kest:"] + items(lists["Kest"]) + ["", "Gjerningar:"] + items(lists["Gjerningar"])
    bottom += ["", "Parentesar:"] + items(lists["Parentesar"]) + ["", "Lag:", "Halvsorn:"]
    bottom += items(lists["Halvsorn"]) + ["Ekest:"] + items(lists["Ekest"])
    if not show_optional_signs:
        new_top = []
        for line in top:
            if len(line) > 1 and line[0] in "+-(":
                appended = line.endswith("=")
                if appended:
                    line += "+(0)"
                line = strip_parentheses(drop_optional_signs(line))
                if appended:
                    line = line[:-1]
            new_top.append(line)
        top = new_top
        i = 0
        while i < len(top) - 1:
            if top[i] == top[i + 1]:
                del top[i + 1]
            else:
                i += 1
        i = 0
        while i < len(top) - 1:
            if len(top[i]) > 1 and top[i + 1] == top[i][:-1]:
                del top[i]
            i += 1
    return top + bottom


# ---------------------------------------------------------------- the run

def solve(text, show_optional_signs):
    """Returns (Kind, Text, ReportLines); raises Unmodelled for a shape this model leaves out."""
    s = text.replace(" ", "")
    try:
        check_whole_equation(s)
        check_side_rules(s)
        check_layers(s)
        nf = normal_form(s)
        counts, lists = breakdown(nf)
        skl, skapingar, final = forming(nf, evaluate_number_side)
        rl, rekningar, utfall = calculation(final)
    except Refusal as r:
        return "Refused", r.message, []
    except Failure as f:
        return "Failed", f.text, []
    counts["skapingar"] = skapingar
    counts["rekningar"] = rekningar
    return "Reported", "", report(nf, skl, rl, utfall, counts, lists, show_optional_signs)


def main(argv):
    if len(argv) > 1:
        for arg in argv[1:]:
            kind, text, lines = solve(arg, True)
            print(kind, text)
            print("\n".join(lines))
        return 0
    for line in sys.stdin:
        req = json.loads(line)
        try:
            kind, text, lines = solve(req["Text"], bool(req.get("ShowOptionalSigns", False)))
            out = {"Kind": kind, "Text": text, "ReportLines": lines}
        except Unmodelled as u:
            out = {"Kind": "Unmodelled", "Text": str(u), "ReportLines": []}
        print(json.dumps(out, ensure_ascii=False), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
