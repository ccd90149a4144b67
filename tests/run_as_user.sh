#!/bin/sh
# Runs the command as the unprivileged user nobody when started as root, so that the tests of
# permission faults see what an ordinary user sees; otherwise runs it as it is.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null 2>&1; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
fi
exec "$@"
