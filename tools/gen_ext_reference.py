#!/usr/bin/env python3
"""Writes the reference table of the extended numbers (engine/testdata/ext_reference.tsv).

Each line: kind, operation, first operand, second operand ("-" when there is
none), expected result, all as texts in the calculator's extended notation
(1.2345e+400, 10^10^1.2345e+56, (10^)^7 1.2345e+56, 10^-...). Kind "op" is one
operation of the number type: add, sub, mul, div, pow, exp, ln, log10. Kind
"eval" is the engine's P1 [rank] P2: the operation column holds the rank.

Values up to layer 2 (10^10^m) are computed directly with mpmath, whose
exponents are unbounded integers, at 60 digits. Values above come from
log-space identities (log10(x^y) = y log10(x) and so on), carried up through
the layers in mpmath as well. The table test requires 10 significant digits of
the top magnitude of every result.

It also writes the table of whole "=" in the extended range
(evaluate/testdata/extended_equals.txt): typed terms, the number result and
the operation result, each row with the source of its expected values.

Usage: tools/gen_ext_reference.py [OUTPUT [EQUALS_OUTPUT]]
"""
import sys
from pathlib import Path

from mpmath import mp, mpf, floor, ceil, log10, log, power, exp, isnan, isinf

mp.dps = 60

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_OUTPUT = ROOT / "engine" / "testdata" / "ext_reference.tsv"
DEFAULT_EQUALS_OUTPUT = ROOT / "evaluate" / "testdata" / "extended_equals.txt"

DBL_MAX = mpf(sys.float_info.max)
LOG10_MAX = log10(DBL_MAX)
# Below half the smallest subnormal a double rounds to zero.
LOG10_BOTTOM = log10(mpf(2) ** -1075)
MAX_LAYER = 9_000_000_000_000_000
WHOLE_EXPONENT_LIMIT = mpf(10) ** 15
MAX_WRITTEN_TENS = 3
FEASIBLE_EXPONENT = mpf(10) ** 100000
# Above 2^53 every double is an even integer; the calculator counts every
# value there as one, so a negative base to such a power is positive.
EVEN_INTEGERS = mpf(2) ** 53


class Ext:
    """sign * 10^10^...^mag with layer tens (a negative layer: the reciprocal);
    layer 0 holds the value itself (sign included in mag)."""

    def __init__(self, sign, layer, mag):
        self.sign, self.layer, self.mag = sign, layer, mag

    def __neg__(self):
        if self.layer == 0:
            return Ext(0, 0, -self.mag)
        return Ext(-self.sign, self.layer, self.mag)


class Skip(Exception):
    """A case too close to a layer boundary to tell its layer for sure."""


def near(a, b):
    return abs(a - b) <= abs(b) * mpf("1e-9")


def from_mpf(v):
    """The canonical form of an exact value."""
    if isnan(v) or isinf(v):
        return Ext(0, 0, v)
    if v == 0:
        return Ext(0, 0, mpf(0))
    sign = 1 if v > 0 else -1
    l = log10(abs(v))
    if near(l, LOG10_MAX) or near(l, LOG10_BOTTOM):
        raise Skip
    if LOG10_BOTTOM < l < LOG10_MAX:
        if l < log10(mpf(sys.float_info.min)):
            raise Skip  # a subnormal double has fewer than 10 digits
        return Ext(0, 0, v)
    if l > 0:
        return climb(sign, 1, l)
    return climb(sign, -1, -l)


def climb(sign, layer, mag):
    """Moves mag up the layers while it exceeds the doubles."""
    while mag > DBL_MAX:
        mag = log10(mag)
        layer += 1 if layer > 0 else -1
    if near(mag, DBL_MAX) or near(log10(mag), LOG10_MAX):
        raise Skip
    if abs(layer) > MAX_LAYER:
        return Ext(0, 0, mpf("inf") * sign if layer > 0 else mpf(0))
    return Ext(sign, layer, mag)


def tower(layer, mag):
    """The exact value of 10^10^...^mag while it has a feasible size."""
    v = mpf(mag)
    for _ in range(abs(layer)):
        # 10^v needs an exponent of 3.3 v bits: a few hundred thousand digits at most.
        if v > FEASIBLE_EXPONENT:
            return None
        v = power(10, v)
    return 1 / v if layer < 0 else v


def to_mpf(x):
    if x.layer == 0:
        return x.mag
    if abs(x.layer) > 2:
        return None
    v = tower(x.layer, x.mag)
    return None if v is None else x.sign * v


# --- texts ------------------------------------------------------------------


def general(v, digits=17):
    """printf %.17g of an mpf, exponent written with at least two digits."""
    if v == 0:
        return "0"
    text = mp.nstr(mpf(v), digits, min_fixed=-4, max_fixed=digits, strip_zeros=True)
    if "e" in text:
        mantissa, exponent = text.split("e")
        sign = "-" if exponent.startswith("-") else "+"
        digits_ = exponent.lstrip("+-").lstrip("0") or "0"
        text = f"{mantissa.removesuffix('.0')}e{sign}{digits_.zfill(2)}"
    return text.removesuffix(".0")


def whole_exponent(whole, fraction):
    mantissa = power(10, fraction)
    text = mp.nstr(mantissa, 17, min_fixed=-1, max_fixed=2, strip_zeros=True).removesuffix(".0")
    if mpf(text) >= 10:
        whole += 1
        text = "1"
    return f"{text}e{'-' if whole < 0 else '+'}{abs(int(whole))}"


def plain(x):
    if x.layer == 0:
        v = x.mag
        if isnan(v):
            return "nan"
        if isinf(v):
            return "inf" if v > 0 else "-inf"
        return general(v)
    w = floor(x.mag) if x.layer == 1 else -ceil(x.mag)
    f = x.mag - floor(x.mag) if x.layer == 1 else ceil(x.mag) - x.mag
    return whole_exponent(w, f)


def is_plain(x):
    return x.layer == 0 or (abs(x.layer) == 1 and x.mag < WHOLE_EXPONENT_LIMIT)


def text_positive(x):
    if is_plain(x):
        return plain(x)
    if x.layer < 0:
        exponent = Ext(1, -x.layer - 1, x.mag)
        if exponent.layer == 0:
            return "10^-" + general(x.mag)
        return "10^-" + text_positive(exponent)
    tens, top = x.layer, general(x.mag)
    if x.mag < WHOLE_EXPONENT_LIMIT:
        tens, top = x.layer - 1, plain(Ext(1, 1, x.mag))
    if tens > MAX_WRITTEN_TENS:
        return f"(10^)^{tens} {top}"
    return "10^" * tens + top


def text(x):
    if x.layer == 0:
        return plain(x)
    return ("-" if x.sign < 0 else "") + text_positive(Ext(1, x.layer, x.mag))


def parse(t):
    """Reads the operand texts of this script (the same grammar as the calculator)."""
    t = t.strip()
    sign = 1
    if t.startswith("-"):
        sign, t = -1, t[1:]
    if t.startswith("(10^)^"):
        count, rest = t[len("(10^)^"):].split(" ", 1)
        inner = parse(rest)
        assert inner.layer >= 1 and inner.sign > 0
        return Ext(sign, inner.layer + int(count), inner.mag)
    if t.startswith("10^"):
        inner = parse(t[3:])
        if inner.layer == 0:
            x = from_mpf(power(10, inner.mag))
        elif inner.sign > 0:
            x = Ext(1, inner.layer + 1, inner.mag)
        else:
            x = Ext(1, -inner.layer - 1, inner.mag)
        return -x if sign < 0 else x
    if t in ("inf", "nan"):
        return Ext(0, 0, sign * mpf(t))
    mantissa, _, exponent = t.partition("e")
    exponent = int(exponent or "0")
    if abs(exponent) < 300:
        # Within the doubles the calculator reads the nearest double.
        return Ext(0, 0, mpf(float(sign * float(t))))
    l = log10(mpf(mantissa)) + exponent
    x = climb(1, 1, l) if l > 0 else climb(1, -1, -l)
    return -x if sign < 0 else x


# --- operations ---------------------------------------------------------------

NAN = mpf("nan")


def direct(op, a, b):
    """The exact result of an operation on values of at most layer 2."""
    if op == "add":
        return a + b
    if op == "sub":
        return a - b
    if op == "mul":
        return a * b
    if op == "div":
        return a / b
    if op == "pow":
        if a < 0:
            if abs(b) >= EVEN_INTEGERS:
                return power(-a, b)
            if b != floor(b):
                return NAN
            r = power(-a, b)
            return -r if b % 2 == 1 else r
        return power(a, b)
    if op == "exp":
        return exp(a)
    if op == "ln":
        return NAN if a < 0 else log(a)
    if op == "log10":
        return NAN if a < 0 else log10(a)
    raise ValueError(op)


def raised(layer, mag, level, delta):
    """The top magnitude of the layer-`layer` value 10^...^mag after adding
    delta to its level-th logarithm (level 1: log10 x). Each level up the
    change becomes log10(1 + change / t) where t is that level's value; a t
    beyond what mpmath holds makes it vanish."""
    change = mpf(delta)
    for j in range(level + 1, layer + 1):
        t = tower(layer - j + 1, mag)
        if t is None or change == 0:
            return mag
        change = log10(1 + change / t)
    return mag + change


def identity_cases():
    """Operations on values of layer 2 and above by log-space identities."""
    log10e = log10(mp.e)
    for layer in (2, 3, 4, 7, 12345678901, MAX_LAYER - 1, MAX_LAYER):
        for mag in (mpf("400.5"), mpf("1.2345e56"), mpf("1.5e300")):
            x = Ext(1, layer, mag)
            for y in (10, 0.5, 1e100):
                yield "pow", x, from_mpf(mpf(y)), Ext(1, layer, raised(layer, mag, 2, log10(mpf(y))))
            yield "pow", x, from_mpf(mpf(-1)), Ext(1, -layer, mag)
            yield "mul", x, from_mpf(mpf(2)), Ext(1, layer, raised(layer, mag, 1, log10(mpf(2))))
            yield "mul", -x, from_mpf(mpf(3)), Ext(-1, layer, raised(layer, mag, 1, log10(mpf(3))))
            yield "mul", x, x, Ext(1, layer, raised(layer, mag, 2, log10(mpf(2))))
            yield "div", from_mpf(mpf(1)), x, Ext(1, -layer, mag)
            yield "div", x, from_mpf(mpf(7)), Ext(1, layer, raised(layer, mag, 1, -log10(mpf(7))))
            # Below 1e15 half a decade less; above, a change a double still holds.
            less = mag - mpf("0.5") if mag < WHOLE_EXPONENT_LIMIT else mag * (1 - mpf("1e-9"))
            smaller = Ext(1, layer, less)
            yield "add", x, smaller, x
            yield "sub", smaller, x, -x
            yield "sub", x, x, Ext(0, 0, mpf(0))
            if layer == 2:
                # 10^10^m1 * 10^10^m2 = 10^(10^m1 + 10^m2)
                yield "mul", x, smaller, Ext(1, 2, mag + log10(1 + power(10, less - mag)))
                yield "div", x, smaller, Ext(1, 2, mag + log10(1 - power(10, less - mag)))
            else:
                yield "mul", x, smaller, x
            if layer < MAX_LAYER:
                yield "pow", from_mpf(mpf(10)), x, Ext(1, layer + 1, mag)
                # log10 log10 e^x = log10 x + log10 log10 e, two levels below e^x.
                yield "exp", x, None, Ext(1, layer + 1, raised(layer + 1, mag, 2, log10(log10e)))
            else:
                yield "pow", from_mpf(mpf(10)), x, Ext(0, 0, mpf("inf"))
                yield "exp", x, None, Ext(0, 0, mpf("inf"))
                yield "pow", from_mpf(mpf(10)), -x, Ext(0, 0, mpf(0))
            yield "log10", x, None, Ext(1, layer - 1, mag) if layer > 1 else None
            # ln x = ln 10 * log10 x: one level below x, log10 grows by log10 ln 10.
            yield "ln", x, None, Ext(1, layer - 1, raised(layer - 1, mag, 1, log10(log(10))))
            yield "ln", Ext(1, -layer, mag), None, Ext(-1, layer - 1,
                                                       raised(layer - 1, mag, 1, log10(log(10))))


SMALL = ["2", "0.5", "3", "7.25", "-4", "1", "12345.678", "1e+300", "1e-300", "-1.7e+308",
         "9.9999999999999e+307", "1.5e+308", "2.5e-310"]
LARGE = ["1.2345e+400", "-6.02e+23456", "3.3e+1000000", "1e+309", "5e-400", "-2.5e-5000",
         "7.77e+123456789012", "10^1.5e+400", "10^-3e+1000"]
EXPONENTS = ["1000", "-1000", "0.5", "12345.5", "1e+06", "1e+20", "1e+300", "3", "-3",
             "1.2345e+400", "1e-05", "-2.5e-5000"]
EXP_ARGS = ["-1000", "1000", "709", "710", "100000", "1e+20", "-1e+20", "1e+300", "-1e+300",
            "1.2345e+400", "-1.2345e+400", "2.5e-310", "-6.02e+23456"]
LOG_ARGS = ["1.2345e+400", "5e-400", "7.77e+123456789012", "10^1.5e+400", "10^-3e+1000",
            "3.3e+1000000", "2", "1e-300", "1e+300", "-1.2345e+400"]


def direct_cases():
    pair_values = ["2", "-4", "12345.678", "1e+300", "1e-300", "1.5e+308"] + LARGE[:6] + LARGE[7:]
    for op in ("add", "sub", "mul", "div"):
        for a in pair_values:
            for b in pair_values:
                yield op, a, b
    for a in SMALL[:9] + ["-1.2345e+400", "1.2345e+400", "5e-400", "10^1.5e+400", "-4.5"]:
        for b in EXPONENTS:
            yield "pow", a, b
    for a in EXP_ARGS:
        yield "exp", a, None
    for a in LOG_ARGS:
        yield "ln", a, None
        yield "log10", a, None


def rank_op(p1, rank, p2):
    """P1 [rank] P2 by the calculator's rules, exactly: rank 1 addition, 2
    multiplication, 3 the power, 4 P1^(P1^(P2-1)), an integral rank above 4
    the left fold of P2 - 1 steps of the rank below, a fractional rank above 2
    the weighted geometric mean of its two integral neighbours, between 1
    and 2 the linear mix, a negative rank of magnitude 1 or 2 on -P1."""
    if rank < 0 and -rank in (1, 2):
        return rank_op(-p1, -rank, p2)
    if rank == 1:
        return p1 + p2
    if rank == 2:
        return p1 * p2
    if rank == 0.5:
        return p1 / p2
    if 1 < rank < 2:
        f = mpf(rank) - 1
        return (p1 + p2) * (1 - f) + f * p1 * p2
    if rank == 3:
        return direct("pow", p1, p2)
    if rank == 4:
        return direct("pow", p1, direct("pow", p1, p2 - 1))
    if rank == int(rank):
        acc = p1
        steps = int(p2) - 1
        for _ in range(steps):
            if log10(abs(acc) + 1) > FEASIBLE_EXPONENT / 10:
                raise Skip
            following = rank_op(acc, rank - 1, p1)
            if following == acc:
                break  # a fixed point: the remaining steps change nothing
            acc = following
        return acc
    n = int(rank)
    f = mpf(rank) - n
    lower = rank_op(p1, n, p2)
    upper = rank_op(p1, n + 1, p2)
    return direct("pow", lower, 1 - f) * direct("pow", upper, f)


# P1, rank, P2 of whole evaluations; each result at most on layer 2.
EVAL_CASES = [
    ("2", "5", "4"), ("3", "5", "3"), ("10", "4", "4"), ("3", "4.5", "3"),
    ("2", "4", "11"), ("10", "4", "5"), ("2", "6", "3"), ("2", "5", "5"),
    ("3", "4", "7"), ("7", "4", "5"), ("2", "4.5", "5"), ("3", "4.75", "3"),
    ("2", "4.5", "3"), ("10", "3.5", "400"), ("1e+300", "3", "1e+300"),
    ("1e+300", "2", "1e+300"), ("1e+308", "1", "1e+308"), ("1.5e+308", "1.5", "2"),
    ("1e+300", "0.5", "1e-300"), ("-2", "4", "3"), ("1e+308", "-2", "3"),
    ("1e+308", "-1", "-1e+308"), ("1", "5", "1e+400"), ("1.5", "5", "4"),
    ("2", "3.25", "3000"), ("1e-300", "3", "5"), ("1e+200", "2.5", "1e+200"),
    ("4", "5", "3"), ("1.2345e+400", "3", "2.5"), ("1.2345e+400", "4", "2"),
]




# --- whole "=" in the extended range -------------------------------------------


def from_log10(l):
    """The value 10^l, l a positive mpf of any size."""
    return from_mpf(power(10, l)) if l < 300 else climb(1, 1, l)


def log10_of(x):
    """log10 |x| of a value above 1 as an mpf (layers 0 to 2)."""
    if x.layer == 0:
        return log10(abs(x.mag))
    if x.layer == 1:
        return x.mag
    assert x.layer == 2
    return power(10, x.mag)


def is_plain_integer(t):
    """Whether "=" counts a typed term as integral: digits only (an exponent
    text such as 1e+300 is not, as the run-time reads its leading digits)."""
    return t.lstrip("-").isdigit()


def value_of(t):
    x = parse(t)
    v = to_mpf(x)
    assert v is not None, t
    return v


def forward_operation(p1, rank, p2):
    """The operation result of the three terms P1 [rank] P2, where the rules
    give one simply; "*" where the table does not check it."""
    r = mpf(rank)
    if p1 == p2:
        if r >= 2 and r < 6 and 1 <= value_of(p1) <= 6:
            # Both pairs equal: A [P] A.
            try:
                return text(from_mpf(rank_op(r, float(value_of(p1)), r)))
            except (Skip, ValueError, OverflowError, RecursionError):
                return "*"
        return "*"
    integral = all(is_plain_integer(t) for t in (p1, rank, p2))
    if integral and r >= 3:
        return "?"  # the counting rank of an operation above 3 has no rule
    if not integral and r >= 2 and value_of(p2) > 1:
        return "?"  # one pair equal: the other pair's second term is above 1
    return "*"


# P1, rank, P2 typed as three terms; the number result is P1 [rank] P2.
FORWARD = [
    # every integral rank class, within and beyond the doubles
    ("2", "1", "3"), ("1e+300", "1", "1e+300"), ("1.7e+308", "1", "1e+307"),
    ("1.7e+308", "1", "2e+307"), ("-1.7e+308", "1", "-2e+307"),
    ("2", "2", "3"), ("1e+154", "2", "1.7e+154"), ("1e+154", "2", "1.9e+154"),
    ("1e+200", "2", "1e+200"), ("-3e+300", "2", "5e+300"), ("1e-300", "2", "1e-30"),
    ("1e-300", "2", "1e-300"), ("2", "3", "10"), ("10", "3", "308"), ("10", "3", "309"),
    ("10", "3", "400"), ("2", "3", "1024"), ("2", "3", "1025"), ("7", "3", "1000"),
    ("10", "3", "1.7e+308"), ("10", "3", "1.9e+308"), ("10", "3", "-400"),
    ("1.0001", "3", "1e+10"), ("-2", "3", "1025"), ("-2", "3", "1024"),
    ("2", "4", "3"), ("10", "4", "4"), ("10", "4", "5"), ("2", "4", "11"), ("3", "4", "7"),
    ("7", "4", "5"), ("10", "4", "309.2"), ("10", "4", "309.3"), ("2", "4", "1.5"),
    ("2", "5", "4"), ("3", "5", "3"), ("4", "5", "3"), ("2", "5", "5"), ("1.5", "5", "4"),
    ("1", "5", "1e+400"), ("2", "6", "3"), ("2", "7", "3"),
    # negative ranks from -2 to -1: the rank on -P2
    ("5", "-1", "3"), ("1e+400", "-1", "3"), ("1e+400", "-2", "3"), ("5", "-1.5", "3"),
    ("1e+300", "-2", "1e+300"), ("2", "-1.25", "1e+400"),
    # fractional ranks between 1 and 6
    ("1.5e+308", "1.5", "2"), ("1e+300", "1.25", "1e+300"), ("2", "1.75", "1e+400"),
    ("1e+200", "2.5", "1e+200"), ("2", "3.25", "3000"), ("10", "3.5", "400"),
    ("3", "4.5", "3"), ("2", "4.5", "5"), ("3", "4.75", "3"), ("2", "4.5", "3"),
    ("10", "3.5", "309"), ("2", "3.5", "1100"), ("2", "5.5", "3"),
    ("3", "5.25", "2"), ("2", "4.25", "4"), ("1e+300", "2.5", "3"), ("1e+400", "2.5", "3"),
    ("1e+400", "3.5", "2"), ("2", "2.75", "1e+400"), ("4.5", "4.5", "4.5"),
    # operands beyond the doubles, typed in extended texts
    ("1.2345e+400", "3", "2.5"), ("1.2345e+400", "4", "2"), ("1.2345e+400", "1", "1.2345e+400"),
    ("-6.02e+23456", "2", "3.3e+1000000"), ("3.3e+1000000", "3", "0.5"),
    ("1e+309", "2", "1e-309"), ("5e-400", "2", "2e+400"), ("10^1.5e+400", "1", "2"),
    ("10", "3", "1.2345e+400"), ("1.2345e+400", "3", "1.2345e+400"),
    ("7.77e+123456789012", "2", "7.77e+123456789012"), ("2", "3", "-1.2345e+400"),
    ("10^1.5e+400", "2", "10^1.5e+400"), ("10^-3e+1000", "2", "3"),
]


def forward_rows():
    for p1, rank, p2 in FORWARD:
        r = float(rank)
        a, b = value_of(p1), value_of(p2)
        if r < 0:
            r, b = -r, -b  # the widened expression takes the rank on -P2
        try:
            number = text(from_mpf(rank_op(a, r, b)))
        except (Skip, OverflowError, RecursionError):
            print(f"left out: {p1} [{rank}] {p2} (next to a layer boundary or beyond exact mpmath)")
            continue
        kind = "rule-mpmath" if r != int(r) else "mpmath"
        yield kind, [p1, rank, p2], number, forward_operation(p1, rank, p2)


def identity_rows():
    """Binary operations above layer 2 from the log-space identities, typed as
    P1 [rank] P2: add rank 1, mul rank 2, pow rank 3, div rank 2 then 0.5."""
    for op, x, y, expected in identity_cases():
        if y is None or expected is None or op == "sub":
            continue
        terms = [text(x), {"add": "1", "mul": "2", "pow": "3", "div": "2"}[op], text(y)]
        if op == "div":
            terms.append("0.5")
        # Past the top or the bottom layer "=" says so and shows no number.
        beyond = expected.layer == 0 and (isinf(expected.mag) or expected.mag == 0)
        yield "identity", terms, "?" if beyond else text(expected), "*"


def inverse_rows():
    """Right and left inverses of results beyond the doubles whose answer is
    no larger than they are."""
    results = ["1e+1000", "1.2345e+400", "10^10^400.5", "10^10^1.5e+56", "3.2317006071311007e+616",
               "2.1981970178167422e+1663618948", "1e+308", "1.9e+308", "10^10^10^400"]
    for r in results:
        x = parse(r)
        for base in ("10", "2", "7.5"):
            lb = log10(mpf(base))
            if x.layer <= 2:
                lr = log10_of(x)
                # R [1/3] X: Y with X ^ Y = R.
                yield "mpmath", [r, "1/3", base], text(from_mpf(lr / lb)), "?"
                # R [1/4] X: Y with X ^ (X ^ (Y - 1)) = R.
                yield "mpmath", [r, "1/4", base], text(from_mpf(1 + log10(lr / lb) / lb)), "?"
                # R [o3] X: Y with Y ^ X = R.
                yield "mpmath", [r, "o3", base], text(from_log10(lr / mpf(base))), "?"
                # R [1/2] X: R / X.
                yield "mpmath", [r, "1/2", base], text(from_log10(lr - lb)), "?"
            else:
                # 10^10^10^m [1/4] 10 = 1 + 10^10^m: a layer-2 value plus one.
                if base == "10":
                    yield "identity", [r, "1/4", base], text(Ext(1, x.layer - 2, x.mag)), "?"
                    yield "identity", [r, "1/3", base], text(Ext(1, x.layer - 1, x.mag)), "?"
    yield from super_root_rows()


def super_root(r, height):
    """The X >= 1 with X [4] height = R for R up to layer 2: X ^ (X ^ k) = R
    with k = height - 1 is k u + ln u = ln ln R for u = ln X, solved by
    bisection in mpmath (the left side grows strictly)."""
    x = parse(r)
    k = mpf(height) - 1
    m = log(log10_of(x) * log(10))
    lo, hi = mpf(0), mpf(1)
    while k * hi + log(hi) < m:
        hi *= 2
    lo = hi / 2
    while k * lo + log(lo) > m:
        lo /= 2
    for _ in range(400):
        mid = (lo + hi) / 2
        if k * mid + log(mid) < m:
            lo = mid
        else:
            hi = mid
    return from_log10(lo / log(10))


def super_root_rows():
    """The super-root P1 [o4] P2, the X >= 1 with X [4] P2 = P1: an answer in
    the extended range only (the classic range keeps its "?")."""
    for r, height in [("16", "3"), ("27", "2"), ("16", "2"), ("1e+1000", "4"), ("1e+1000", "2"),
                      ("1e+1000", "10"), ("1.2345e+400", "2.5"), ("10^10^400.5", "10"),
                      ("10^10^1.5e+56", "3"), ("3.2317006071311007e+616", "2"),
                      ("1e+300", "1.5")]:
        yield "mpmath", [r, "o4", height], text(super_root(r, height)), "?"
    # Height 1: X [4] 1 = X itself.
    yield "mpmath", ["1e+308", "o4", "1"], "1e+308", "?"
    yield "mpmath", ["0.25", "o4", "1"], "0.25", "?"
    # Above layer 2: ln ln R = ln ln 10 + ln 10 * log10 log10 R, which k u
    # carries alone to every digit, so log10 X = log10 log10 R / k.
    yield "identity", ["10^10^10^400", "o4", "3"], text(Ext(1, 2, 400 - log10(2))), "?"
    yield "identity", ["(10^)^7 1.2345e+56", "o4", "3"], text(Ext(1, 6, mpf("1.2345e56"))), "?"
    # No single root X >= 1: below 1, or a height below 1.
    yield "no-root", ["0.5", "o4", "3"], "?", "?"
    yield "no-root", ["1e-400", "o4", "2"], "?", "?"
    yield "no-root", ["1e+1000", "o4", "0.5"], "?", "?"


def write_equals(output):
    rows = list(forward_rows()) + list(identity_rows()) + list(inverse_rows())
    output.parent.mkdir(parents=True, exist_ok=True)
    with output.open("w", encoding="utf-8") as f:
        f.write("# Whole \"=\" in the extended range, written by tools/gen_ext_reference.py.\n")
        f.write("# kind\tterms\tnumber result\toperation result\n")
        f.write("#\n")
        f.write("# terms: three (P1 | A | P2) or four (P1 | A1 | P2 | A2) typed terms.\n")
        f.write("# results: a value to 10 significant digits of its top magnitude, \"?\" for\n")
        f.write("#   no result, \"*\" where the table does not check it.\n")
        f.write("# kind: where the expected values come from:\n")
        f.write("#   mpmath       computed exactly with mpmath (values up to 10^10^m)\n")
        f.write("#   identity     log-space identities carried through the layers in mpmath\n")
        f.write("#   rule-mpmath  a fractional rank: only the calculator's own extension rule\n")
        f.write("#                defines it; its formula (the linear mix from 1 to 2, the\n")
        f.write("#                weighted geometric mean of the neighbouring integral ranks\n")
        f.write("#                from 2 up) evaluated independently with mpmath\n")
        f.write("#   no-root      the super-root finds no single root X >= 1: unknown\n")
        for kind, terms, number, operation in rows:
            f.write("\t".join([kind, " | ".join(terms), number, operation]) + "\n")
    print(f"{len(rows)} cases of \"=\" written to {output}")


# The super-root X [4] P2 = R for R in (1, e] and heights up to 1e15, where
# the root comes close to 1: X = e^u, k u e^(k u) = k ln R, k = P2 - 1.
SUPER_ROOT_RESULTS = ["1.0001", "1.001", "1.01", "1.1", "1.5", "2", "2.5", "2.7", "2.718281828459045"]
SUPER_ROOT_HEIGHTS = ["1.5", "2", "10", "1000", "5000", "10000", "228064", "1000000", "1e+08",
                      "1e+11", "1e+15"]


def super_root_cases():
    for r in SUPER_ROOT_RESULTS:
        for h in SUPER_ROOT_HEIGHTS:
            k = mpf(float(h)) - 1
            u = mp.lambertw(k * log(mpf(float(r)))).real / k
            yield r, h, text(from_mpf(exp(u)))


# --- digits of ill-conditioned folds -----------------------------------------

DEFAULT_DIGITS_OUTPUT = ROOT / "evaluate" / "testdata" / "shown_digits.txt"


def tower_fold(p1, m):
    """P1 [5] m for P1 > 1 in log space, as the state (k, v) with
    log10 applied k times to the value giving v; each step a <- a^(a^q),
    q = P1 - 1, by log^(k+1) a' from log^k a (the terms lost against the
    rest are below 1e-300 of it)."""
    q = mpf(float(p1)) - 1
    k, v = 0, mpf(float(p1))
    for _ in range(m - 1):
        if k == 0:
            l = v ** q * log10(v)  # log10 a'
            k, v = 1, l
        elif k == 1:
            k, v = 2, q * v + log10(v)
        elif k == 2:
            k, v = 3, v + log10(q + v * power(10, -v))
        elif k == 3:
            k, v = 4, v + log10(1 + log10(q) * power(10, -v))
        else:
            k += 1
        while v > DBL_MAX:
            k, v = k + 1, log10(v)
        while k > 0 and v <= LOG10_MAX:
            k, v = k - 1, power(10, v)
    return from_mpf(v) if k == 0 else climb(1, k, v)


# Folds whose error grows step by step, and fractional ranks over them: the
# writer must show no digit they do not hold.
ILL_CONDITIONED = [("1.1", "5", m) for m in (100, 104, 106, 108, 109, 110, 111, 112, 115, 130)] + [
    ("1.25", "5", 480), ("1.25", "5", 100), ("1.5", "5", 40), ("1.01", "5", 1000)]
DIRECT_FOLDS = [("0.27703", "5", "4"), ("0.27703", "4.707406", "4"), ("0.5", "5", "7"),
                ("2", "5", "4"), ("1.1", "4", "1000")]


def log10_fold(p1, rank, m):
    """log10 of P1 [rank] m for rank 4 or 5 (a fractional rank between them
    by the weighted geometric mean), each step a <- a^(a^q) as
    log10 a' = 10^(q log10 a) log10 a; values that stay within 10^(10^15)."""
    x = mpf(float(p1))
    l4 = power(10, (m - 1) * log10(x)) * log10(x)
    f = mpf(float(rank)) - 4
    if f == 0:
        return l4
    l = log10(x)
    for _ in range(int(m) - 1):
        l = power(10, (x - 1) * l) * l
    return (1 - f) * l4 + f * l


def from_log10_signed(l):
    if abs(l) < 300:
        return from_mpf(power(10, l))
    return climb(1, 1, l) if l > 0 else climb(1, -1, -l)


def write_digits(output):
    rows = []
    for p1, rank, m in ILL_CONDITIONED:
        rows.append((p1, rank, str(m), text(tower_fold(p1, m))))
    for p1, rank, p2 in DIRECT_FOLDS:
        rows.append((p1, rank, p2, text(from_log10_signed(log10_fold(p1, rank, int(p2))))))
    with output.open("w", encoding="utf-8") as f:
        f.write("# Results whose texts must show right digits only, written by\n")
        f.write("# tools/gen_ext_reference.py: P1, rank, P2 and the value to 17 digits.\n")
        for row in rows:
            f.write("\t".join(row) + "\n")
    print(f"{len(rows)} cases of shown digits written to {output}")


def main():
    write_digits(DEFAULT_DIGITS_OUTPUT)
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    write_equals(Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_EQUALS_OUTPUT)
    rows = []
    skipped = 0
    for op, a, b in direct_cases():
        x = parse(a)
        y = parse(b) if b is not None else None
        xv = to_mpf(x)
        yv = to_mpf(y) if y is not None else None
        assert xv is not None and (y is None or yv is not None), (op, a, b)
        try:
            expected = from_mpf(direct(op, xv, yv))
        except Skip:
            skipped += 1
            continue
        rows.append(("op", op, a, b or "-", text(expected)))
    for op, x, y, expected in identity_cases():
        if expected is None:
            continue
        rows.append(("op", op, text(x), text(y) if y is not None else "-", text(expected)))
    for p1, rank, p2 in EVAL_CASES:
        try:
            expected = from_mpf(rank_op(to_mpf(parse(p1)), float(rank), to_mpf(parse(p2))))
        except Skip:
            skipped += 1
            continue
        rows.append(("eval", rank, p1, p2, text(expected)))
    for r, h, expected in super_root_cases():
        rows.append(("root4", "o4", r, h, expected))
    output.parent.mkdir(parents=True, exist_ok=True)
    with output.open("w", encoding="utf-8") as f:
        f.write("# Reference values of the extended numbers, written by tools/gen_ext_reference.py.\n")
        f.write("# kind\toperation\tfirst\tsecond\texpected\n")
        for row in rows:
            f.write("\t".join(row) + "\n")
    print(f"{len(rows)} cases written to {output} ({skipped} next to a layer boundary left out)")


if __name__ == "__main__":
    main()
