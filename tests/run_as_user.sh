#!/bin/sh
# Runs the test program as the unprivileged user nobody when started as root, so that the tests
# of permission faults see what an ordinary user sees; otherwise runs it as it is. Exits 77
# (skipped) when nobody cannot start it, as in a build folder that only root may enter.
if [ "$(id -u)" -eq 0 ]; then
    as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
    if ! command -v setpriv >/dev/null 2>&1 || ! $as_nobody "$@" --gtest_list_tests >/dev/null 2>&1
    then
        echo "nobody cannot run $1 here; permission faults not shown" >&2
        exit 77
    fi
    exec $as_nobody "$@"
fi
exec "$@"
