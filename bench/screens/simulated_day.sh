#!/usr/bin/env bash
# A whole simulated day (24 virtual hours of random use of every screen) on the virtual
# clock, optionally under the sanitizers' build: prints the virtual hours, the real
# seconds, the events delivered and the memory each hour.
# Usage: bench/screens/simulated_day.sh [BUILD_DIR] (default: build; try build-asan).
set -euo pipefail
build=${1:-build}
QT_QPA_PLATFORM=offscreen KYREL_AO=null KYREL_DAY_HOURS=${HOURS:-24} KYREL_DAY_HOURLY=1 \
  "$build/bin/screens_test" --gtest_filter='SimulatedDay.*' | grep -E '^(hour|simulated day)'
