#!/usr/bin/env bash
# Checks formatting and the layers' include direction (scripts/check-source.sh), then
# builds and runs every test configuration (CMakePresets.json holds their switches):
#   1. the tests, the host test and the plug-in validator pluginval at its strictest on
#      the VST3 (RelWithDebInfo);
#   2. the benchmarks, built with the plug-in's shipped Release flags: medians over
#      interleaved repetitions, each against its baseline;
#   3. the tests with AddressSanitizer and UndefinedBehaviorSanitizer (Debug);
#   4. the threading tests with ThreadSanitizer;
#   5. the libFuzzer targets for a bounded time (clang).
# TESSARA_TEST_CONFIGS picks configurations (default "main bench asan tsan fuzz"); TESSARA_JOBS
# limits parallel build and test jobs (default: all cores). pluginval is built from the
# shared tools folder that holds its sources and build-pluginval.sh: TESSARA_PLUGINVAL_TOOLS,
# else ../shared/tools beside the checkout, else /work/shared/tools; without one the main
# configuration fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builds="${TESSARA_BUILD_ROOT:-$root/build}"
configs="${TESSARA_TEST_CONFIGS:-main bench asan tsan fuzz}"
jobs="${TESSARA_JOBS:-$(nproc)}"
fuzz_seconds="${TESSARA_FUZZ_SECONDS:-60}"

"$root/scripts/install-deps.sh"

# Formatting and the layers' include direction, before anything is built.
echo "=== checks ==="
"$root/scripts/check-source.sh"

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"

# Configures a build folder from its preset in CMakePresets.json (which holds each
# configuration's type and switches) and builds it.
configure_and_build() {
    local config="$1" dir="$builds/ci-$1"
    cmake -S "$root" --preset "$config" -B "$dir" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
}

# Every test process runs on a virtual display of its own (scripts/run-test.sh), so a
# failed test is a fault: it fails the run at once, with no second try.
run_ctest() {
    local dir="$1"
    shift
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" "$@"
}

# Builds pluginval into the build root (incrementally, with ccache, like the rest) and
# prints its path.
build_pluginval() {
    local tools="" candidate candidates=("$root/../shared/tools" /work/shared/tools)
    if [ -n "${TESSARA_PLUGINVAL_TOOLS:-}" ]; then
        candidates=("$TESSARA_PLUGINVAL_TOOLS")
    fi

    for candidate in "${candidates[@]}"; do
        if [ -x "$candidate/build-pluginval.sh" ] && [ -d "$candidate/pluginval" ]; then
            tools="$candidate"
            break
        fi
    done

    if [ -z "$tools" ]; then
        echo "error: pluginval's sources are missing: no build-pluginval.sh and pluginval/ in" \
            "${candidates[*]} (TESSARA_PLUGINVAL_TOOLS names the folder that holds them)" >&2
        return 1
    fi

    # The build script runs as many jobs as nproc says, and nproc honours OMP_NUM_THREADS.
    # It prints the binary's path last.
    local output
    if ! output="$(OMP_NUM_THREADS="$jobs" CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache \
        "$tools/build-pluginval.sh" "$builds/pluginval")"; then
        echo "error: pluginval did not build; see $builds/pluginval (cmake --build $builds/pluginval)" >&2
        return 1
    fi
    tail -n 1 <<<"$output"
}

# Validates a plug-in at strictness 10 with its editor tests, under the virtual display
# with its window manager, in a fresh home whose maker-wide settings switch the notice
# download off (as the tests do).
run_pluginval() {
    local pluginval="$1" plugin="$2" home status=0
    home="$(mktemp -d "${TMPDIR:-/tmp}/tessara-pluginval-XXXXXX")"
    mkdir -p "$home/.local/share/Velmora/Settings"
    printf '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<VELMORA_GLOBAL_SETTINGS VL-pn1="0"/>\r\n' \
        >"$home/.local/share/Velmora/Settings/Velmora.vls"

    HOME="$home" XDG_DATA_HOME="$home/.local/share" "$root/scripts/with-display.sh" \
        timeout 900 "$pluginval" --strictness-level 10 --validate-in-process --validate "$plugin" || status=$?
    rm -rf "$home"

    if [ "$status" -ne 0 ]; then
        echo "error: pluginval failed on $plugin (exit status $status)" >&2
        return 1
    fi
}

for config in $configs; do
    echo "=== $config ==="
    case "$config" in
        main)
            configure_and_build main
            pluginval="$(build_pluginval)"
            run_ctest "$builds/ci-main"
            echo "--- pluginval"
            run_pluginval "$pluginval" "$builds/ci-main/Tessara_artefacts/RelWithDebInfo/VST3/Tessara.vst3"
            ;;
        bench)
            configure_and_build bench
            bench="$builds/ci-bench/tessara_benchmarks"
            # One core, so that every repetition runs on the same one.
            pin=()
            if command -v taskset >/dev/null; then
                pin=(taskset -c "$(($(nproc) - 1))")
            fi
            # The audio engine: medians of interleaved repetitions, against the floor.
            "$root/scripts/with-display.sh" "${pin[@]}" "$bench" --benchmark_filter='^ProcessBlock' \
                --benchmark_repetitions=31 --benchmark_min_time=0.1 --benchmark_enable_random_interleaving=true \
                --benchmark_display_aggregates_only=true
            "$root/scripts/with-display.sh" "${pin[@]}" "$bench" --benchmark_filter='-^ProcessBlock' \
                --benchmark_min_time=0.05
            ;;
        asan)
            configure_and_build asan
            run_ctest "$builds/ci-asan"
            ;;
        tsan)
            configure_and_build tsan
            run_ctest "$builds/ci-tsan" -R 'Concurrency'
            ;;
        fuzz)
            if ! ls "$root"/tests/fuzz/*.cpp >/dev/null 2>&1; then
                echo "no fuzz targets"
                continue
            fi
            configure_and_build fuzz
            for fuzzer in "$builds"/ci-fuzz/fuzz_*; do
                [ -x "$fuzzer" ] || continue
                name="$(basename "$fuzzer")"
                corpus="$builds/ci-fuzz/corpus/$name"
                mkdir -p "$corpus"
                cp -r "$root/tests/fuzz/corpus/$name/." "$corpus/" 2>/dev/null || true
                echo "--- $name (${fuzz_seconds}s)"
                "$root/scripts/with-display.sh" "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 \
                    -rss_limit_mb=2048 -print_final_stats=1 "$corpus"
            done
            ;;
        *)
            echo "error: unknown test configuration '$config'" >&2
            exit 1
            ;;
    esac
done

echo "All test configurations passed: $configs"
