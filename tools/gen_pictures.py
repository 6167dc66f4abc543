#!/usr/bin/python3
"""Make the formula pictures of the calculator.

Reads res/formulas/<id>.tex (one LaTeX body per picture; its first line is
"% <id> <width>x<height>: what it shows") and res/formulas/preamble.tex (the
shared macros), and writes res/pictures/<id>.png: a one-bit PNG, black formula
on white, at exactly the given size. Also writes res/contact-sheet.png (every
picture framed and labelled, at its own size and doubled; git-ignored) to look
at after a run.

How: latex makes a DVI; dvipng draws it with METAFONT bitmap fonts made for
the very resolution of the picture (a screen mode, so strokes stay whole at
one bit per pixel); the grey of the rules is thresholded; the ink is centred
on the white canvas. The resolution starts at MAX_DPI and is lowered step by
step until the ink fits inside the canvas with MARGIN white pixels around it.
Nothing is scaled after drawing.

Run it through tools/gen_pictures.sh, which installs the Debian packages it
needs (texlive-latex-base, texlive-lang-cyrillic, dvipng, python3-pil).
Options: picture numbers to make only those (the contact sheet then shows
just them), --keep to leave the work folder for inspection.
The build never runs this: the PNGs are committed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FORMULAS = os.path.join(ROOT, "res", "formulas")
PICTURES = os.path.join(ROOT, "res", "pictures")
SHEET = os.path.join(ROOT, "res", "contact-sheet.png")

MAX_DPI = 110      # the resolution the pictures are drawn at when they fit
MIN_DPI = 60       # below this a formula is no longer legible: an error
MARGIN = 2         # white pixels kept between the ink and the canvas border
MF_MODE = ("ibmvga", 110)  # METAFONT screen mode and its base resolution

HEADER = re.compile(r"^%\s*(\d+)\s+(\d+)x(\d+):")


class PictureError(Exception):
    pass


def read_sources():
    """The pictures as (id, width, height, body), ordered by id."""
    pictures = []
    for name in sorted(os.listdir(FORMULAS)):
        if not re.fullmatch(r"\d+\.tex", name):
            continue
        with open(os.path.join(FORMULAS, name), encoding="utf-8") as f:
            body = f.read()
        m = HEADER.match(body)
        if not m or m.group(1) + ".tex" != name:
            raise PictureError(f"{name}: first line must be '% <id> <w>x<h>: ...'")
        pictures.append((int(m.group(1)), int(m.group(2)), int(m.group(3)), body))
    return pictures


def run(cmd, cwd):
    result = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, errors="replace")
    if result.returncode != 0:
        tail = "\n".join(result.stdout.splitlines()[-25:])
        raise PictureError(f"{' '.join(cmd)} failed:\n{tail}")
    return result.stdout


def render(work, pid, width, height, body, dpi, preamble):
    """Typeset one picture at dpi; returns its ink as a cropped one-bit image."""
    to_pt = 72.27 / dpi
    stem = f"p{pid}_{dpi}"
    with open(os.path.join(work, stem + ".tex"), "w", encoding="utf-8") as f:
        f.write(preamble)
        f.write(f"\\newcommand{{\\canvaswidth}}{{{(width - 2 * MARGIN) * to_pt:.3f}pt}}\n")
        f.write(f"\\newcommand{{\\canvasheight}}{{{(height - 2 * MARGIN) * to_pt:.3f}pt}}\n")
        f.write("\\begin{document}\n")
        f.write(body)
        f.write("\n\\end{document}\n")
    run(["latex", "-interaction=nonstopmode", "-halt-on-error", stem + ".tex"], work)
    with open(os.path.join(work, stem + ".log"), encoding="utf-8", errors="replace") as f:
        log = f.read()
    if "Missing character" in log:
        raise PictureError(f"picture {pid}: a glyph is missing from its font")
    # A box wider than the canvas (the summary picture sets its width) does
    # not fit at this resolution.
    overfull = "Overfull \\hbox" in log
    mode, base = MF_MODE
    run(["dvipng", "--freetype0", "--mode", mode, "--bdpi", str(base), "-Q", "1",
         "-D", str(dpi), "-T", "tight", "-bg", "White", "-fg", "Black", "-q",
         "-o", stem + ".png", stem + ".dvi"], work)
    grey = Image.open(os.path.join(work, stem + ".png")).convert("L")
    ink = grey.point(lambda v: 0 if v < 128 else 255).convert("1")
    box = Image.eval(ink.convert("L"), lambda v: 255 - v).getbbox()
    if box is None:
        raise PictureError(f"picture {pid}: nothing drawn")
    return ink.crop(box), overfull


def make_picture(work, pid, width, height, body, preamble):
    """The picture on its canvas and the resolution it was drawn at."""
    room_w, room_h = width - 2 * MARGIN, height - 2 * MARGIN
    dpi = MAX_DPI
    tried = set()
    while dpi >= MIN_DPI:
        tried.add(dpi)
        ink, overfull = render(work, pid, width, height, body, dpi, preamble)
        if ink.width <= room_w and ink.height <= room_h and not overfull:
            break
        # Guess the resolution that fits, then creep down from there.
        scale = min(room_w / ink.width, room_h / ink.height, 1.0)
        guess = int(dpi * scale) // 2 * 2
        dpi = guess if guess < dpi and guess not in tried else dpi - 2
    else:
        raise PictureError(f"picture {pid}: does not fit {width}x{height} at {MIN_DPI} dpi")
    canvas = Image.new("1", (width, height), 1)
    canvas.paste(ink, ((width - ink.width) // 2, (height - ink.height) // 2))
    return canvas, dpi, ink.size


def contact_sheet(made):
    """All pictures framed on one sheet: at their size, then doubled."""
    font = ImageFont.load_default()
    gap, label_h = 12, 14
    rows = []
    for pid, img, dpi in made:
        big = img.resize((img.width * 2, img.height * 2), Image.NEAREST)
        rows.append((f"{pid}  {img.width}x{img.height}  {dpi} dpi", img, big))
    sheet_w = max(img.width + big.width for _, img, big in rows) + 3 * gap + 4
    sheet_h = sum(label_h + big.height + gap for _, _, big in rows) + gap
    sheet = Image.new("RGB", (sheet_w, sheet_h), (200, 200, 200))
    draw = ImageDraw.Draw(sheet)
    y = gap
    for label, img, big in rows:
        draw.text((gap, y), label, fill=(0, 0, 160), font=font)
        y += label_h
        x = gap
        for shown in (img, big):
            draw.rectangle((x - 1, y - 1, x + shown.width, y + shown.height), outline=(255, 0, 0))
            sheet.paste(shown.convert("RGB"), (x, y))
            x += shown.width + gap + 2
        y += big.height + gap
    sheet.save(SHEET)


def main(argv):
    keep = "--keep" in argv
    wanted = {int(a) for a in argv if a.isdigit()}
    pictures = read_sources()
    if wanted - {p[0] for p in pictures}:
        raise PictureError(f"no source for {sorted(wanted - {p[0] for p in pictures})}")
    with open(os.path.join(FORMULAS, "preamble.tex"), encoding="utf-8") as f:
        preamble = f.read()
    os.makedirs(PICTURES, exist_ok=True)
    work = tempfile.mkdtemp(prefix="vrel-pictures-")
    made = []
    try:
        for pid, width, height, body in pictures:
            if wanted and pid not in wanted:
                continue
            canvas, dpi, ink = make_picture(work, pid, width, height, body, preamble)
            canvas.save(os.path.join(PICTURES, f"{pid}.png"), optimize=True)
            made.append((pid, canvas, dpi))
            print(f"{pid}: {width}x{height} at {dpi} dpi, ink {ink[0]}x{ink[1]} "
                  f"({100 * ink[0] // width}% x {100 * ink[1] // height}%)")
        contact_sheet(made)
        print(f"contact sheet: {SHEET}")
    finally:
        if keep:
            print(f"work folder kept: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except PictureError as e:
        sys.exit(f"gen_pictures: {e}")
