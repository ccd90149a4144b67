#!/usr/bin/env bash
# Runs a command on the X display that is set, where scripts/test --windows runs every Wine
# process of its run; without one, on a virtual X server of its own.
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec "$(dirname "$0")/../window/with_x_server.sh" "$@"
