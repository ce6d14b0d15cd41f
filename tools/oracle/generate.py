#!/usr/bin/python3
"""A deterministic generator of random equations for the differential check.

Most equations are valid: one x, layers of one operation kind each, parenthesised sub-layers, signs
where the input rules allow one (side start, after "(", after an operation), signed terms in their own
parentheses with a sign in front (+(+55), -(-x)), decimals, numbers of varied sizes, x on either side.
The rest are near-valid: a valid equation with one small edit (a character inserted, deleted, doubled
or replaced, a term put in parentheses, a sign doubled), which most often breaks one input rule.

Each equation comes with a shape label: "valid:" and the layer kinds on the way from the x side's top
down to x (sum, prod, quot, pow, root; "x" alone), with "+dbl" when a sign stands before a
parenthesised signed term; or "near:" and the kind of edit.
"""

import random

KINDS = {"sum": "+-", "prod": "·", "quot": ":", "pow": "/", "root": "\\"}


def number(rng):
    r = rng.random()
    if r < 0.45:
        return str(rng.randint(1, 20))
    if r < 0.6:
        return str(rng.randint(0, 999))
    if r < 0.75:
        return "%d.%s" % (rng.randint(0, 99), "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 3))))
    if r < 0.83:
        return str(rng.randint(10 ** 5, 10 ** 9))
    if r < 0.88:
        return "0.%s" % "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 5)))
    if r < 0.93:
        return str(rng.randint(10 ** 12, 10 ** 17))
    return rng.choice(["00", "007", "1.500", "0.000", "0", "1", "2", "10", "0.5", "3", "200000", "100000", "0.0001", "123456789012345.5",
                       "99999999999999.99", "1000000", "7"])


def exponent(rng):
    return rng.choice(["2", "3", "2", "0.5", "1", "4", "0.25", "1.5", "5", "10"])


class Gen:
    def __init__(self, rng):
        self.rng = rng
        self.double = False

    def sign(self, p=0.35):
        r = self.rng.random()
        if r < p / 2:
            return "-"
        if r < p:
            return "+" if self.rng.random() < 0.4 else "-"
        return ""

    def leaf(self, text, allow_wrap=True):
        """A term, perhaps put in its own parentheses with a sign inside (and maybe one before)."""
        if allow_wrap and self.rng.random() < 0.08:
            self.double = True
            return "(" + self.rng.choice("+-") + text + ")", True
        return text, False

    def operand(self, text, is_group, position):
        """An operand as it follows "(" or an operation: one sign at most."""
        s = self.sign(0.3 if position else 0.25)
        if not is_group:
            wrapped, was = self.leaf(text)
            if was:
                return s + wrapped
            return s + text
        return s + "(" + text + ")"

    def numeric(self, depth):
        """A number-only expression: (text, is_group)."""
        if depth <= 0 or self.rng.random() < 0.35:
            return number(self.rng), False
        kind = self.rng.choice(["sum", "sum", "prod", "quot", "pow", "root"])
        return self.layer(kind, [self.numeric(depth - 1) for _ in range(self.count(kind))]), True

    def count(self, kind):
        if kind in ("sum", "prod"):
            if self.rng.random() < 0.03:
                return self.rng.randint(5, 14)
            return self.rng.choice([2, 2, 2, 3, 3, 4])
        return self.rng.choice([2, 2, 2, 2, 3])

    def layer(self, kind, parts, x_index=None):
        ops = KINDS[kind]
        out = ""
        for k, (text, is_group) in enumerate(parts):
            if kind in ("pow", "root") and k > 0 and not is_group and x_index != k and self.rng.random() < 0.7:
                text = exponent(self.rng)
            if k:
                out += self.rng.choice(ops)
            out += self.operand(text, is_group, k)
        return out

    def x_side(self, depth, path):
        if depth == 0:
            return "x", False
        kind = self.rng.choice(["sum", "sum", "prod", "quot", "pow", "root", "sum", "prod"])
        n = self.count(kind)
        if kind in ("pow", "root"):
            xi = 0 if self.rng.random() < 0.93 else 1
            n = 2 if self.rng.random() < 0.9 else n
        elif kind == "quot":
            xi = 0 if self.rng.random() < 0.6 else 1
            if xi:
                n = 2
        else:
            xi = self.rng.randrange(n)
        path.append(kind)
        inner = self.x_side(depth - 1, path)
        parts = [inner if k == xi else self.numeric(self.rng.choice([0, 0, 0, 1, 2])) for k in range(n)]
        return self.layer(kind, parts, xi), True


def valid(rng):
    g = Gen(rng)
    path = []
    simple = rng.random() < 0.4
    depth = rng.choice([0, 1, 1, 1, 2, 2, 2, 3, 3, 4] if not simple else [1, 1, 1, 2])
    if rng.random() < 0.03:
        depth = rng.randint(8, 12)
    xs, x_group = g.x_side(depth, path)
    ns, n_group = g.numeric(rng.choice([0, 0, 1, 1, 2, 3] if not simple else [0, 0, 1]))
    side_sign = g.sign(0.3)
    if not x_group:
        if rng.random() < 0.15:
            xs = "(" + rng.choice("+-") + "x)"
            g.double = True
        xs = g.sign(0.4) + xs
    else:
        if rng.random() < 0.1:
            xs = "(" + xs + ")"
        xs = side_sign + xs if rng.random() < 0.5 else xs
    ns = g.sign(0.3) + ns
    if n_group and rng.random() < 0.1:
        ns = "(" + ns + ")"
    eq = xs + "=" + ns if rng.random() < 0.75 else ns + "=" + xs
    label = "valid:" + (">".join(path) if path else "x") + ("+dbl" if g.double else "")
    return eq, label


EDIT_CHARS = "x0123456789.+-·:/\\=()"


def near_valid(rng):
    eq, _ = valid(rng)
    kind = rng.choice(["insert", "delete", "double", "replace", "paren", "sign", "blank"])
    i = rng.randrange(len(eq))
    if kind == "insert":
        eq = eq[:i] + rng.choice(EDIT_CHARS) + eq[i:]
    elif kind == "delete":
        eq = eq[:i] + eq[i + 1:]
    elif kind == "double":
        eq = eq[:i] + eq[i] + eq[i:]
    elif kind == "replace":
        eq = eq[:i] + rng.choice(EDIT_CHARS) + eq[i + 1:]
    elif kind == "paren":
        j = rng.randrange(i, len(eq)) + 1
        eq = eq[:i] + "(" + eq[i:j] + ")" + eq[j:]
    elif kind == "sign":
        eq = eq[:i] + rng.choice(["+", "-", "+-", "-+", "--", "++"]) + eq[i:]
    else:
        eq = eq[:i] + " " + eq[i:]
    return eq, "near:" + kind


def generate(seed, count, near_share=0.2):
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        out.append(near_valid(rng) if rng.random() < near_share else valid(rng))
    return out


if __name__ == "__main__":
    import sys
    for eq, label in generate(int(sys.argv[1]) if len(sys.argv) > 1 else 1, int(sys.argv[2]) if len(sys.argv) > 2 else 20):
        print(label, eq)
