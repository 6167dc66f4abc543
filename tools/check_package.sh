#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks it:
#   tools/check_package.sh [BUILD]      (default build/)
# the exact list of files, the control fields, the desktop entry and the
# metainfo through their validators, the manual pages through groff, and
# that the packaged vrel answers --version without a display, and lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
version=$(sed -n 's/^#define VREL_VERSION "\(.*\)"$/\1/p' "$build/generated/vrel_version.h")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

cmake --build "$build" --target vrel vrel-keys vrel_man >/dev/null
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  exit 1
}
deb=$work/out/vrel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAILED: no $deb"; ls "$work/out"; exit 1; }

# The files, exactly: nothing missing, nothing more (no tests, benchmarks or
# screenshot tool).
# The rank plot's module, in the folder the build was configured with.
moduledir=$(sed -n 's/^VREL_PLOT_MODULE_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
expected=(
  ./usr/bin/vrel
  ./usr/bin/vrel-keys
  "./usr/$moduledir/vrel-rank-plot.so"
  ./usr/share/applications/org.tarvenic.Vrel.desktop
  ./usr/share/doc/vrel/changelog.gz
  ./usr/share/doc/vrel/copyright
  ./usr/share/icons/hicolor/128x128/apps/org.tarvenic.Vrel.png
  ./usr/share/icons/hicolor/16x16/apps/org.tarvenic.Vrel.png
  ./usr/share/icons/hicolor/22x22/apps/org.tarvenic.Vrel.png
  ./usr/share/icons/hicolor/24x24/apps/org.tarvenic.Vrel.png
  ./usr/share/icons/hicolor/256x256/apps/org.tarvenic.Vrel.png
  ./usr/share/icons/hicolor/32x32/apps/org.tarvenic.Vrel.png
  ./usr/share/icons/hicolor/48x48/apps/org.tarvenic.Vrel.png
  ./usr/share/icons/hicolor/64x64/apps/org.tarvenic.Vrel.png
  ./usr/share/icons/hicolor/scalable/apps/org.tarvenic.Vrel.svg
  ./usr/share/man/man1/vrel-keys.1.gz
  ./usr/share/man/man1/vrel.1.gz
  ./usr/share/metainfo/org.tarvenic.Vrel.metainfo.xml
)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort >"$work/files"
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package's files differ from the list above"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vrel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), wanted $version"
[ "$(field Section)" = math ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "Vrel developers <vrel@tarvenic.org>" ] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
# libxcb1 comes with the platform plugins: vrel no longer links it itself.
for dep in qt6-qpa-plugins libqt6widgets6 libc6; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
[ -n "$(field Description)" ] || fail "no Description"

dpkg-deb -x "$deb" "$work/root"
share=$work/root/usr/share

desktop-file-validate "$share/applications/org.tarvenic.Vrel.desktop" || fail "desktop-file-validate"
grep -qx "StartupWMClass=vrel" "$share/applications/org.tarvenic.Vrel.desktop" ||
  fail "StartupWMClass is not the window's class, vrel"
appstreamcli validate --no-net "$share/metainfo/org.tarvenic.Vrel.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\"" "$share/metainfo/org.tarvenic.Vrel.metainfo.xml" ||
  fail "the metainfo has no release $version"

for page in vrel vrel-keys; do
  gz=$share/man/man1/$page.1.gz
  # gzip -n: no name or time in the header, so builds are the same.
  [ "$(od -An -tx1 -j4 -N4 "$gz" | tr -d ' ')" = 00000000 ] || fail "$page.1.gz has a time stamp"
  warnings=$(zcat "$gz" | groff -man -ww -z 2>&1) || true
  [ -z "$warnings" ] || fail "groff warns on $page(1): $warnings"
  zcat "$gz" | grep -q "^\.TH .*\"Vrel $version\"" || fail "$page(1) does not name version $version"
done

for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/org.tarvenic.Vrel.png
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$dims" = "${size}x${size}" ] || fail "icon $size is $dims"
done

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/vrel" --version) ||
  fail "packaged vrel --version failed"
[ "$out" = "vrel $version" ] || fail "packaged vrel --version says: $out"

# Debian's own checks: no error and no warning.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian"; }

if [ "$failures" -eq 0 ]; then
  echo "ok: $(basename "$deb"): ${#expected[@]} files, Depends: $depends"
fi
[ "$failures" -eq 0 ]
