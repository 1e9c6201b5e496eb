#!/usr/bin/env bash
# Set-up, build, then every test; non-zero on any failure.
#
# --sanitize: the same tests in a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (every UBSan report fatal) in its own folder
# (build-sanitize), then each libFuzzer target for VX_FUZZ_SECONDS (30)
# seconds, starting from its seed corpus in tests/fuzz/corpus/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Set-up installs PostgreSQL: its tests fail rather than skip without a server.
export VX_REQUIRE_POSTGRES=${VX_REQUIRE_POSTGRES-1}

if [[ ${1:-} != --sanitize ]]; then
  "$root/scripts/setup.sh"
  build=${VX_BUILD_DIR:-$root/build}
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
  exit
fi
shift

build=${VX_SANITIZE_BUILD_DIR:-$root/build-sanitize}
VX_SANITIZE=1 VX_BUILD_DIR="$build" "$root/scripts/setup.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"

seconds=${VX_FUZZ_SECONDS:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for fuzzer in "$build"/bin/fuzz_*; do
  name=$(basename "$fuzzer")
  mkdir -p "$work/$name"
  seeds=()
  [ -d "$root/tests/fuzz/corpus/$name" ] && seeds=("$root/tests/fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  (cd "$work" && "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
       -print_final_stats=1 "$work/$name" "${seeds[@]}" 2>"$work/$name.log") || {
    tail -n 60 "$work/$name.log"
    echo "fuzz: $name failed"
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$work/$name.log" | sed "s/^/fuzz: $name /"
done
