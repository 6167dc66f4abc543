#!/usr/bin/env bash
# Checks how the built vrel starts without a window to show:
#   tools/check_start.sh path/to/vrel VERSION
# --help and --version answer with no display; with none (or one that cannot
# be reached, or a platform plugin that cannot start) one line on standard
# error and status 1, not Qt's abort.
set -uo pipefail
vrel=$1
version=$2
failures=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# PATTERN is an extended regular expression a line must match, "empty" for
# no output at all, or "any".
matches() {
  case $1 in
    empty) [ ! -s "$2" ] ;;
    any) true ;;
    *) grep -Eq -- "$1" "$2" ;;
  esac
}

# run NAME EXPECTED-STATUS STDOUT-PATTERN STDERR-PATTERN ENV... -- ARGS...
run() {
  local name=$1 want=$2 out_pattern=$3 err_pattern=$4
  shift 4
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${envs[@]}" \
    timeout 20 "$vrel" "$@" >"$out" 2>"$err" </dev/null
  local status=$?
  local ok=1
  [ "$status" -eq "$want" ] || ok=0
  matches "$out_pattern" "$out" || ok=0
  matches "$err_pattern" "$err" || ok=0
  if [ "$ok" -eq 1 ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: status $status (wanted $want)"
    echo "--- stdout:"; cat "$out"
    echo "--- stderr:"; cat "$err"
    failures=$((failures + 1))
  fi
}

no_display='^vrel: no display to show the window on \(.*\); vrel-keys works without one$'
run "no DISPLAY" 1 empty "$no_display" --
run "unreachable DISPLAY" 1 empty "$no_display" DISPLAY=:97 --
run "xcb asked for, no DISPLAY" 1 empty "$no_display" QT_QPA_PLATFORM=xcb --
run "unreachable -display" 1 empty "$no_display" -- -display :97
run "--version without display" 0 "^vrel ${version//./\\.}\$" empty -- --version
run "-v without display" 0 "^vrel ${version//./\\.}\$" empty DISPLAY=:97 -- -v
run "--help without display" 0 '^Usage: vrel \[OPTION\]' empty -- --help
run "unknown option" 2 empty "^vrel: unknown option '--bogus'" QT_QPA_PLATFORM=offscreen -- --bogus
# Qt's own options are Qt's: the window opens (and quits at its first paint,
# saying when, for the start-up benchmark).
run "Qt's options pass" 0 '^first-paint [0-9]+$' any QT_QPA_PLATFORM=offscreen \
  VREL_QUIT_AFTER_FIRST_PAINT=1 \
  -- -style Fusion -reverse

# The platform plugin fails inside Qt: one line and status 1, not Qt's abort.
no_window='^vrel: no window system to show the window on \(.+\); vrel-keys works without one$'
run "WAYLAND_DISPLAY names no compositor" 1 empty "$no_window" WAYLAND_DISPLAY=wayland-9 --
run "missing platform plugin" 1 empty "$no_window" QT_QPA_PLATFORM=nosuch --
run "wayland asked for, no compositor" 1 empty "$no_window" QT_QPA_PLATFORM=wayland \
  WAYLAND_DISPLAY=wayland-9 --

# A text that cannot be written (a full disk) is a failure, said once.
for arg in --help --version; do
  env -u DISPLAY timeout 20 "$vrel" "$arg" >/dev/full 2>"$err" </dev/null
  status=$?
  if [ "$status" -ne 1 ] || ! grep -Eq '^vrel: cannot write the output: .+$' "$err" ||
    [ "$(wc -l <"$err")" -ne 1 ]; then
    echo "FAILED: $arg to a full disk: status $status (wanted 1)"; cat "$err"
    failures=$((failures + 1))
  else
    echo "ok: $arg to a full disk"
  fi
done

# SIGTERM closes the window as its close button does: status 0, settings saved.
home=$(mktemp -d)
env -u DISPLAY XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  QT_QPA_PLATFORM=offscreen timeout 20 "$vrel" </dev/null >/dev/null 2>&1 &
pid=$!
sleep 3
kill -TERM "$pid"
wait "$pid"
status=$?
if [ "$status" -ne 0 ] || [ -z "$(find "$home/config" -name '*.conf' 2>/dev/null)" ]; then
  echo "FAILED: SIGTERM: status $status (wanted 0, the settings saved)"
  failures=$((failures + 1))
else
  echo "ok: SIGTERM closes the window"
fi
rm -rf "$home"

# Exactly one line on standard error in each failing case.
for envs in "" "WAYLAND_DISPLAY=wayland-9" "QT_QPA_PLATFORM=nosuch"; do
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $envs timeout 20 "$vrel" 2>"$err" >/dev/null
  if [ "$(wc -l <"$err")" -ne 1 ]; then
    echo "FAILED: the message with '$envs' is not one line:"; cat "$err"
    failures=$((failures + 1))
  fi
done

# The charts are the plot module's: the window starts without them.
if LC_ALL=C ldd "$vrel" | grep -q 'libQt6Charts'; then
  echo "FAILED: vrel links the charts library; the plot module should hold it"
  failures=$((failures + 1))
fi
inits=$(LD_DEBUG=files QT_QPA_PLATFORM=offscreen VREL_QUIT_AFTER_FIRST_PAINT=1 timeout 20 \
  "$vrel" 2>&1 >/dev/null | grep 'calling init:' || true)
loaded=$(grep -E 'libQt6Charts|vrel-rank-plot' <<<"$inits" || true)
if [ -n "$loaded" ]; then
  echo "FAILED: the plot's libraries load at start:"; echo "$loaded"
  failures=$((failures + 1))
fi
# The pictures and the icon are read in the format their names give: no
# image format plugin (nor libjpeg) is asked at start.
loaded=$(grep -E 'imageformats|libjpeg' <<<"$inits" || true)
if [ -n "$loaded" ]; then
  echo "FAILED: image format plugins load at start:"; echo "$loaded"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
