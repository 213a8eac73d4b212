#!/usr/bin/env bash
# Checks the sources before anything is built, and fails on the first kind of fault:
#   1. formatting: every C++ file is as clang-format leaves it with the committed
#      .clang-format (clang-format --dry-run --Werror);
#   2. layers: an include runs only with the layers' direction,
#        services <- uikit <- presets <- editor, and services <- engine <- editor,
#      so services includes only services, uikit adds services, presets adds uikit, engine
#      adds services, and editor may include every layer.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# The C++ files: those git tracks, or (outside a checkout) those on disk beside the builds.
cxx_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -- '*.cpp' '*.h'
    else
        find . -path ./build -prune -o -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
            -printf '%P\0'
    fi
}

status=0

echo "--- formatting"
if ! command -v clang-format >/dev/null; then
    echo "error: clang-format is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
unformatted="$(cxx_files | xargs -0 -r -n 50 -P 4 clang-format --dry-run --Werror 2>&1 \
    | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)" || true
if [ -n "$unformatted" ]; then
    echo "error: these files are not formatted (clang-format -i FILE... formats them):" >&2
    sed 's/^/  /' <<<"$unformatted" >&2
    status=1
fi

echo "--- layers"
# The layers each layer may include beside its own.
declare -A allowed=(
    [services]="services"
    [uikit]="services uikit"
    [presets]="services uikit presets"
    [engine]="services engine"
    [editor]="services uikit presets engine editor"
)
# Includes against the direction that the code has today, each named exactly: the
# processor creates its editor (createEditor) and owns the look-and-feel that every
# editor of the instance shares. Any other include against the direction fails.
known_exceptions=(
    "engine -> editor/TessaraProcessorEditor.h"
    "engine -> uikit/CorvelLookAndFeel.h"
)

while IFS= read -r match; do
    file="${match%%:*}"
    rest="${match#*:}"
    line="${rest%%:*}"
    [[ "${rest#*:}" =~ include[[:space:]]*[\"\<]([^\">]+) ]] || continue
    header="${BASH_REMATCH[1]}"
    from="${file#source/}"
    from="${from%%/*}"
    to="${header%%/*}"

    [ -n "${allowed[$from]:-}" ] || continue
    case " ${allowed[$from]} " in
        *" $to "*) continue ;;
    esac

    exception=""
    for known in "${known_exceptions[@]}"; do
        if [ "$known" = "$from -> $header" ]; then
            exception=yes
        fi
    done
    [ -z "$exception" ] || continue

    echo "error: $file:$line: $from includes $header, against the layers' direction" >&2
    status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](services|uikit|presets|engine|editor)/' source \
    --include='*.cpp' --include='*.h' || true)

exit "$status"
