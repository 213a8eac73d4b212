#!/usr/bin/env bash
# Runs a command under a virtual X server of its own with a small window manager, as
# windows, popup menus, alert windows and the clipboard need. Every call gets its own
# server (the X server picks a free display number itself), so commands run side by
# side never share a pointer, a keyboard focus or a clipboard; the server and the window
# manager end with the command, whose exit status this returns.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/tessara-display-XXXXXX")"
server=""
manager=""
command=""
watchdog=""

cleanup() {
    local pid
    for pid in $command $manager $server $watchdog; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server writes its display number to the pipe once it accepts connections.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
server=$!

number=""
if ! read -r -t 20 number <"$work/displayfd" || [ -z "$number" ]; then
    echo "error: the virtual X server did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"
unset XAUTHORITY

matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
manager=$!

# A window manager announces itself on the root window; JUCE's windows need it there
# before the first one opens.
for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
    fi
    if ! kill -0 "$manager" 2>/dev/null; then
        echo "error: the window manager did not start on $DISPLAY" >&2
        exit 1
    fi
    sleep 0.025
done

# Should this script be killed outright (a test runner's timeout), the server, the window
# manager and the command still end. The watchdog holds none of the command's output
# streams open, so a reader of them sees the end as soon as the command ends.
"$@" &
command=$!
(
    while kill -0 $$ 2>/dev/null; do
        sleep 1
    done
    kill "$command" "$manager" "$server"
) </dev/null >/dev/null 2>&1 &
watchdog=$!

status=0
wait "$command" || status=$?
command=""
exit "$status"
