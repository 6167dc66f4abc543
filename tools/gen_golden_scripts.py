#!/usr/bin/env python3
"""Writes the random key scripts of the golden-output test.

The scripts themselves are kept (cli/golden/scripts.txt), not only a seed:
random generators differ between languages and library versions. Each line
is "<layout><TAB><script>", the layout being the --layout the script starts
with. Run tools/gen_golden.sh to regenerate the expected outputs.
"""
import random
import sys

DIGITS = [str(d) for d in range(10)]
PREFIX = ["1/X", "oX", "o/1", "-"]


def number(rng, split, long_numbers):
    """Words typing one term: digits, maybe a point, maybe prefix keys."""
    words = []
    n = rng.choice([1, 1, 1, 2, 2, 3]) if not long_numbers else rng.randint(6, 25)
    for _ in range(n):
        words.append(rng.choice(DIGITS))
    if rng.random() < 0.35:
        words.insert(rng.randint(0, len(words)), ".")
        if rng.random() < 0.05:
            words.insert(rng.randint(0, len(words)), ".")
    while rng.random() < 0.3:
        words.insert(rng.randint(1, len(words)), rng.choice(PREFIX))
    if rng.random() < 0.08:
        words.append("BkSp")
    return words


def with_halves(rng, words, half):
    """In the split layout the digit and point keys are pressed on a half."""
    out = []
    for w in words:
        if (w in DIGITS or w == ".") and rng.random() < 0.9:
            h = half if rng.random() < 0.9 else ("o" if half == "n" else "n")
            out.append(w + h)
        else:
            out.append(w)
    return out


def expression(rng, split, long_numbers):
    terms = rng.choice([3, 3, 3, 4, 4, 2, 5])
    starts_with_number = rng.random() < 0.8
    words = []
    for t in range(terms):
        is_number = (t % 2 == 0) == starts_with_number
        term = number(rng, split, long_numbers and rng.random() < 0.5)
        if split:
            term = with_halves(rng, term, "n" if is_number else "o")
            if t == 0 and not starts_with_number:
                pass
        else:
            if t > 0 or not starts_with_number:
                words.append("PA")
        words.extend(term)
    return words


def script(rng):
    layout = 2 if rng.random() < 0.3 else 1
    split = layout == 2
    words = []
    long_numbers = rng.random() < 0.1
    for _ in range(rng.choice([1, 1, 1, 2, 2, 3])):
        r = rng.random()
        if r < 0.08:
            words.append("layout")
            split = not split
        elif r < 0.12:
            words.append("AC")
        words.extend(expression(rng, split, long_numbers))
        words.append("=")
        while rng.random() < 0.2:
            words.append("=")
        if rng.random() < 0.2:
            # keys right after a result
            pool = DIGITS + PREFIX + ["BkSp", ".", "AC"] + ([] if split else ["PA"])
            words.append(rng.choice(pool))
    if rng.random() < 0.1:
        # pure noise of every key, no PA while split
        for _ in range(rng.randint(1, 30)):
            pool = DIGITS + PREFIX + ["BkSp", ".", "AC", "=", "layout"]
            if not split:
                pool.append("PA")
            if split:
                pool += [d + h for d in DIGITS + ["."] for h in "no"]
            w = rng.choice(pool)
            if w == "layout":
                split = not split
            words.append(w)
    return layout, " ".join(words)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 24000
    rng = random.Random(20261217)
    for _ in range(count):
        layout, s = script(rng)
        print(f"{layout}\t{s}")


if __name__ == "__main__":
    main()
