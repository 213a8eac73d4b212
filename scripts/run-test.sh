#!/usr/bin/env bash
# CTest runs every test binary through this: each test process gets a virtual display of
# its own (with-display.sh), so that parallel GUI tests never take each other's keyboard
# focus, pointer or clipboard. Listing a binary's tests, as the build does, needs none.
set -euo pipefail

for argument in "$@"; do
    if [ "$argument" = "--gtest_list_tests" ]; then
        exec "$@"
    fi
done

exec "$(dirname "${BASH_SOURCE[0]}")/with-display.sh" "$@"
