#!/usr/bin/env python3
"""The window's translations (res/translations/*.ts) against the sources.

  translations.py check   runs lupdate over the sources into a temporary copy
                          of each .ts file and fails when any text is new or
                          changed (unfinished), gone (vanished, obsolete) or
                          translated as nothing. The committed files are not
                          touched. CTest runs this.
  translations.py update  brings the committed .ts files up to date with the
                          sources: new texts come in unfinished, texts gone
                          from the sources are dropped. Translate the
                          unfinished ones (Qt Linguist, or by hand: fill the
                          <translation> and remove type="unfinished").
  translations.py update --carry-moved
                          the same, and a text that moved to another context
                          (a tr() now in another class) keeps its finished
                          translation: lupdate brings it over as unfinished,
                          and it is marked finished when it is the very
                          translation the same source had before.

--lupdate PATH names the lupdate program (found on PATH or in Qt's folder
otherwise).
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Where the window's texts are: tr(), QT_TRANSLATE_NOOP(), translate() and
# the forms. Tests are left out: their texts are never shown.
SOURCE_PATTERNS = ["ui/*.cpp", "ui/*.h", "ui/*.ui", "entry/keys.h"]
TS_PATTERN = "res/translations/*.ts"

# -I: a tr() in a member function defined outside its class takes its
# context from the class's header (vrel::MainWindow, as Qt looks it up).
LUPDATE_OPTIONS = ["-silent", "-locations", "none", "-no-ui-lines", "-I", ROOT]


def sources():
    found = []
    for pattern in SOURCE_PATTERNS:
        for path in sorted(glob.glob(os.path.join(ROOT, pattern))):
            if not path.endswith("_test.cpp"):
                found.append(path)
    return found


def ts_files():
    return sorted(glob.glob(os.path.join(ROOT, TS_PATTERN)))


def find_lupdate(given):
    if given:
        return given
    for candidate in (shutil.which("lupdate"), "/usr/lib/qt6/bin/lupdate"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("translations: lupdate not found (Debian package qt6-l10n-tools)")


def run_lupdate(lupdate, ts, extra):
    # A list file keeps the command short however many sources there are.
    with tempfile.NamedTemporaryFile("w", suffix=".lst", delete=False) as listing:
        listing.write("\n".join(sources()) + "\n")
    try:
        command = [lupdate, *LUPDATE_OPTIONS, *extra, "@" + listing.name, "-ts", ts]
        done = subprocess.run(command, capture_output=True, text=True)
    finally:
        os.unlink(listing.name)
    # Silent lupdate says something only when it could not place a text
    # (an unknown class, say): such a text would never be found at run time.
    if done.returncode != 0 or done.stderr.strip():
        sys.exit(f"translations: lupdate failed on {ts}:\n{done.stdout}{done.stderr}")


def problems(ts):
    """(context, source, what) of every entry that is not a finished translation."""
    found = []
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            source = message.findtext("source", "")
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "missing"
            if kind in ("unfinished", "vanished", "obsolete", "missing"):
                found.append((name, source, kind))
                continue
            forms = translation.findall("numerusform") or [translation]
            if any(not (form.text or "").strip() for form in forms):
                found.append((name, source, "empty"))
    return found


def check(lupdate):
    files = ts_files()
    if not files:
        print("translations: no .ts files in res/translations")
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for ts in files:
            copy = os.path.join(work, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            run_lupdate(lupdate, copy, [])
            for context, source, kind in problems(copy):
                failed += 1
                shown = source.replace("\n", "\\n")
                print(f"{os.path.relpath(ts, ROOT)}: {kind}: [{context}] \"{shown}\"")
    if failed:
        print(f"{failed} text(s) need work: run python3 tools/translations.py update, "
              "then translate what it marks unfinished")
        return 1
    print(f"every text of {len(sources())} sources is translated in {len(files)} file(s)")
    return 0


def translations_of(message):
    """The translation of a message, its plural forms one by one."""
    translation = message.find("translation")
    if translation is None:
        return ()
    forms = translation.findall("numerusform")
    return tuple(f.text or "" for f in forms) or (translation.text or "",)


def finished_translations(ts):
    """{source: {forms}} of the finished translations of a .ts file."""
    known = {}
    for message in ET.parse(ts).getroot().iter("message"):
        translation = message.find("translation")
        if translation is None or translation.get("type"):
            continue
        known.setdefault(message.findtext("source", ""), set()).add(translations_of(message))
    return known


def carry_moved(ts, known):
    """Marks finished the unfinished entries whose translation is a finished
    one of the same source in `known`; edits the text, keeping lupdate's
    layout. Returns how many."""
    with open(ts, encoding="utf-8") as f:
        text = f.read()
    carried = 0

    def carry(match):
        nonlocal carried
        block = match.group(0)
        if 'type="unfinished"' not in block:
            return block
        message = ET.fromstring(block)
        if translations_of(message) in known.get(message.findtext("source", ""), set()):
            carried += 1
            return block.replace(' type="unfinished"', "", 1)
        return block

    text = re.sub(r"<message[^>]*>.*?</message>", carry, text, flags=re.S)
    with open(ts, "w", encoding="utf-8") as f:
        f.write(text)
    return carried


def update(lupdate, carry=False):
    for ts in ts_files():
        known = finished_translations(ts) if carry else {}
        run_lupdate(lupdate, ts, ["-no-obsolete"])
        if carry:
            print(f"{os.path.relpath(ts, ROOT)}: {carry_moved(ts, known)} moved text(s) kept "
                  "their translation")
        left = [p for p in problems(ts) if p[2] != "vanished"]
        print(f"{os.path.relpath(ts, ROOT)}: {len(left)} text(s) to translate")
        for context, source, _ in left:
            shown = source.replace("\n", "\\n")
            print(f"  [{context}] \"{shown}\"")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["check", "update"])
    parser.add_argument("--lupdate")
    parser.add_argument("--carry-moved", action="store_true",
                        help="with update: moved texts keep their finished translation")
    args = parser.parse_args()
    lupdate = find_lupdate(args.lupdate)
    return check(lupdate) if args.command == "check" else update(lupdate, args.carry_moved)


if __name__ == "__main__":
    sys.exit(main())
