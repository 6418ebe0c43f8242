#!/usr/bin/env bash
# Builds the fuzz targets with clang in their own build folder and runs each for a fixed
# number of inputs from its seed corpus. Usage: tests/fuzz/run.sh [extra libFuzzer flags]
# RUNS (default 200000) and KYREL_FUZZ_BUILD (default build-fuzz at the top) can be set.
# RUNS counts the inputs of the quick targets; the slower ones (regions built from every
# shape, a decoded picture a run) take a share of it, so that CI's fuzzing stays within
# about three minutes on two cores.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${KYREL_FUZZ_BUILD:-$root/build-fuzz}
runs=${RUNS:-200000}

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target hsrgnlist_fuzz catalog_fuzz bmp_fuzz gif_fuzz winpath_fuzz disc_fuzz

# New inputs the fuzzer finds go to a scratch copy, so the seed corpus stays as written.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The fuzzers' own folders (a drive's tree) go with it too: they end without tidying up.
export TMPDIR=$work

# Each target, the share of RUNS it takes in percent and, where inputs are whole disc images
# rather than small files, the largest input in bytes (4096 otherwise).
for entry in hsrgnlist:20 catalog:100 bmp:20 gif:20 winpath:100 disc:200:81920; do
  IFS=: read -r target share max_len <<<"$entry"
  target_runs=$((runs * share / 100))
  mkdir -p "$work/$target"
  cp "$here/corpus/$target"/* "$work/$target/"
  echo "fuzz: $target, $target_runs inputs" >&2
  "$build/${target}_fuzz" -runs="$target_runs" -timeout=10 -max_len="${max_len:-4096}" \
    -rss_limit_mb=2048 -print_final_stats=1 "$@" "$work/$target"
done
