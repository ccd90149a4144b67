#!/usr/bin/env bash
# Runs a command on a virtual X server of its own with a window manager, so that windows get the
# frame a desktop gives them: Xvfb on a free display number, openbox on it, then the command
# with DISPLAY set and Qt on its X11 platform. Exits 77 (skipped) only when Xvfb cannot start.
set -uo pipefail

work=$(mktemp -d)
xvfb=
wm=
finish() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

# Xvfb picks a free display and writes its number once it takes connections; should it not
# start, the pipe closes unwritten.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
display=
read -r -t 60 display <"$work/display" || true
if [ -z "$display" ]; then
    echo "Skipped: Xvfb could not be started: $(cat "$work/xvfb.log" 2>/dev/null)" >&2
    exit 77
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
# A window manager announces itself on the root window once it manages windows.
for ((tries = 0; tries < 600; tries++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    if ! kill -0 "$wm" 2>/dev/null; then
        echo "openbox did not start: $(cat "$work/wm.log")" >&2
        exit 1
    fi
    sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "openbox did not take over the display: $(cat "$work/wm.log")" >&2
    exit 1
fi

"$@"
