#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a
# Release build with warnings as errors (the GUI tests headless; the window
# manager tests each on an X server and window manager of their own), once more
# under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (the GUI
# suites too: a freed dialog or desk used by a later event shows there), and the
# analysis tests (the multi-threaded solve) under ThreadSanitizer.
# Leaks are checked in every process, Qt's included: Qt 6 on the offscreen
# platform reports none; on the X server only libdbus keeps a buffer (the window
# manager suite's tests/wm/lsan.supp names that library alone), so no
# suppression hides any of ours.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVIR_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVIR_SANITIZE=ON -DTAVIR_WERROR=ON -DTAVIR_GUI=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIR_TSAN=ON -DTAVIR_WERROR=ON -DTAVIR_GUI=OFF
cmake --build build-tsan -j "$jobs" --target tavir_analysis_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/tavir_analysis_tests
