#!/usr/bin/env bash
# Runs a command under a virtual X server with a small window manager, as windows,
# popup menus, alert windows and the clipboard need.
set -euo pipefail

exec xvfb-run -a -s "-screen 0 1920x1080x24" \
    sh -c 'matchbox-window-manager -use_titlebar no >/dev/null 2>&1 & sleep 1; exec "$@"' sh "$@"
