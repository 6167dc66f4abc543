#!/usr/bin/env bash
# Remake the formula pictures of res/pictures/ (Russian and English, 1x and
# @2x) from res/formulas/*.tex and write res/contact-sheet.png to look at
# (see tools/gen_pictures.py).
# Installs the typesetting packages first when any is missing. Only needed
# after a change to res/formulas/: the build uses the committed PNGs.
#   bash tools/gen_pictures.sh            # every picture
#   bash tools/gen_pictures.sh 169 205    # just these
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(texlive-latex-base texlive-lang-cyrillic dvipng python3-pil)
missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Debian's Python, which has the Pillow package just installed.
exec /usr/bin/python3 tools/gen_pictures.py "$@"
