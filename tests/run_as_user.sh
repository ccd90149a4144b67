#!/bin/sh
# Runs the test program as the unprivileged user nobody when started as root, so that the tests
# of permission faults see what an ordinary user sees; otherwise runs it as it is. Exits 77
# (skipped) when nobody cannot start it, as in a build folder that only root may enter, and 1
# when the arguments select no test. HOROMINE_AS_A_USER tells the tests that they are meant to
# run as an ordinary user, so that one still finding itself root fails instead of skipping.
run=""
if [ "$(id -u)" -eq 0 ]; then
    run="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
    if ! command -v setpriv >/dev/null 2>&1 || ! $run "$@" --gtest_list_tests >/dev/null 2>&1
    then
        echo "nobody cannot run $1 here; permission faults not shown" >&2
        exit 77
    fi
fi
# Test names are listed indented under their suite.
if ! $run "$@" --gtest_list_tests | grep -q '^  '; then
    echo "no test selected by: $*" >&2
    exit 1
fi
HOROMINE_AS_A_USER=1 exec $run "$@"
