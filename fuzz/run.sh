#!/bin/bash
# Builds the fuzz target natively with clang and runs it.
#   fuzz/run.sh [SECONDS]   default 300
# The working corpus lives in build-fuzz/corpus, next to seed stores written
# afresh by the test fixture builder; crashes land in build-fuzz/ as crash-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KARUMOA_FUZZ_DIR:-$root/build-fuzz}
seconds=${1:-300}

need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${need[@]}" >/dev/null
fi

CXX=clang++ cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

mkdir -p "$build/corpus" "$build/seeds"
"$build/dbx_seeds" "$build/seeds"
cd "$build"
./dbx_fuzz -max_total_time="$seconds" -max_len=4194304 -timeout=120 -rss_limit_mb=2048 corpus seeds
