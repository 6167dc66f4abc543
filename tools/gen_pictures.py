#!/usr/bin/python3
"""Make the formula pictures of the calculator.

Reads res/formulas/<id>.tex (one LaTeX body per picture; its first line is
"% <id> <width>x<height>: what it shows") and res/formulas/preamble.tex (the
shared macros), and writes one-bit PNGs, black formula on white, each at
exactly its size (1x) or exactly twice it (@2x):
  res/pictures/<id>.png, res/pictures/<id>@2x.png          Russian
  res/pictures/en/<id>.png, res/pictures/en/<id>@2x.png    English
English files are written only for the pictures that come out different
(decimal points for commas, English words); the program falls back to the
Russian file for the others. Also writes res/contact-sheet.png (every picture
framed and labelled, both languages, 1x and @2x; git-ignored) to look at
after a run.

How: latex makes a DVI; dvipng draws it with METAFONT bitmap fonts made for
the very resolution of the picture (a screen mode, so strokes stay whole at
one bit per pixel); the grey of the rules is thresholded; the ink is centred
on the white canvas. The resolution starts at MAX_DPI and is lowered step by
step until the ink fits inside the canvas with MARGIN white pixels around it.
The @2x picture is typeset again at twice the resolution the 1x one settled
on (lowered further only if it does not fit), so its layout is the 1x one
with finer strokes. Nothing is scaled after drawing.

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
LANGUAGES = ("ru", "en")   # the first is the full set, the others differ from it
SCALES = (1, 2)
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


def file_name(pid, language, scale):
    """Where a picture goes, relative to res/pictures."""
    name = f"{pid}@{scale}x.png" if scale > 1 else f"{pid}.png"
    return name if language == LANGUAGES[0] else os.path.join(language, name)


def render(work, pid, width, height, body, dpi, margin, language, preamble):
    """Typeset one picture at dpi; returns its ink as a cropped one-bit image."""
    to_pt = 72.27 / dpi
    stem = f"p{pid}_{language}_{dpi}"
    with open(os.path.join(work, stem + ".tex"), "w", encoding="utf-8") as f:
        f.write(preamble)
        f.write("\\englishtrue\n" if language == "en" else "\\englishfalse\n")
        f.write(f"\\newcommand{{\\canvaswidth}}{{{(width - 2 * margin) * to_pt:.3f}pt}}\n")
        f.write(f"\\newcommand{{\\canvasheight}}{{{(height - 2 * margin) * to_pt:.3f}pt}}\n")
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


def make_picture(work, pid, width, height, body, language, preamble, scale=1, start_dpi=None):
    """The picture on its canvas (scale times its size) and the resolution it
    was drawn at. The search starts at start_dpi, or at MAX_DPI times scale."""
    width, height, margin = width * scale, height * scale, MARGIN * scale
    room_w, room_h = width - 2 * margin, height - 2 * margin
    dpi = start_dpi or MAX_DPI * scale
    min_dpi = MIN_DPI * scale
    tried = set()
    while dpi >= min_dpi:
        tried.add(dpi)
        ink, overfull = render(work, pid, width, height, body, dpi, margin, language, preamble)
        if ink.width <= room_w and ink.height <= room_h and not overfull:
            break
        # Guess the resolution that fits, then creep down from there.
        fit = min(room_w / ink.width, room_h / ink.height, 1.0)
        guess = int(dpi * fit) // 2 * 2
        dpi = guess if guess < dpi and guess not in tried else dpi - 2
    else:
        raise PictureError(f"picture {pid} ({language}): does not fit {width}x{height} "
                           f"at {min_dpi} dpi")
    canvas = Image.new("1", (width, height), 1)
    canvas.paste(ink, ((width - ink.width) // 2, (height - ink.height) // 2))
    return canvas, dpi, ink.size


def contact_sheet(made):
    """All pictures framed on one sheet, a row per picture and language: 1x
    beside @2x. made holds (id, language, [(image, dpi) per scale])."""
    font = ImageFont.load_default()
    gap, label_h = 12, 14
    rows = []
    for pid, language, drawn in made:
        (one, dpi1), (two, dpi2) = drawn
        rows.append((f"{pid} {language}  {one.width}x{one.height} at {dpi1} dpi, "
                     f"@2x at {dpi2} dpi", one, two))
    sheet_w = max(one.width + two.width for _, one, two in rows) + 3 * gap + 4
    sheet_h = sum(label_h + two.height + gap for _, _, two in rows) + gap
    sheet = Image.new("RGB", (sheet_w, sheet_h), (200, 200, 200))
    draw = ImageDraw.Draw(sheet)
    y = gap
    for label, one, two in rows:
        draw.text((gap, y), label, fill=(0, 0, 160), font=font)
        y += label_h
        x = gap
        for shown in (one, two):
            draw.rectangle((x - 1, y - 1, x + shown.width, y + shown.height), outline=(255, 0, 0))
            sheet.paste(shown.convert("RGB"), (x, y))
            x += shown.width + gap + 2
        y += two.height + gap
    sheet.save(SHEET)


def make_language(work, pid, width, height, body, language, preamble):
    """The picture in one language at every scale: [(image, dpi)]. Each scale
    above 1 starts from the 1x resolution times the scale."""
    drawn = []
    for scale in SCALES:
        start = drawn[0][1] * scale if drawn else None
        canvas, dpi, ink = make_picture(work, pid, width, height, body, language, preamble,
                                        scale, start)
        drawn.append((canvas, dpi))
        w, h = canvas.size
        print(f"{pid} {language} {w}x{h}: at {dpi} dpi, ink {ink[0]}x{ink[1]} "
              f"({100 * ink[0] // w}% x {100 * ink[1] // h}%)")
    return drawn


def write(drawn, pid, language):
    for scale, (canvas, _) in zip(SCALES, drawn):
        path = os.path.join(PICTURES, file_name(pid, language, scale))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        canvas.save(path, optimize=True)


def remove(pid, language):
    for scale in SCALES:
        path = os.path.join(PICTURES, file_name(pid, language, scale))
        if os.path.exists(path):
            os.remove(path)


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
    differing = {language: [] for language in LANGUAGES[1:]}
    try:
        for pid, width, height, body in pictures:
            if wanted and pid not in wanted:
                continue
            base = make_language(work, pid, width, height, body, LANGUAGES[0], preamble)
            write(base, pid, LANGUAGES[0])
            made.append((pid, LANGUAGES[0], base))
            for language in LANGUAGES[1:]:
                drawn = make_language(work, pid, width, height, body, language, preamble)
                same = all(a.tobytes() == b.tobytes() for (a, _), (b, _) in zip(base, drawn))
                if same:
                    # Nothing to translate: the program shows the base picture.
                    remove(pid, language)
                    continue
                write(drawn, pid, language)
                made.append((pid, language, drawn))
                differing[language].append(pid)
        for language, ids in differing.items():
            print(f"{language} differs in {len(ids)}: {' '.join(map(str, ids))}")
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
