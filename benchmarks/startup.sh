#!/usr/bin/env bash
# Whole-process start-up figures under Xvfb, the two programs interleaved run
# by run: Sultrix from start to its first paint of a filled grid (sample server,
# http), beside a bare Qt window showing one Japanese label that quits after its
# first paint. Each: wall time, CPU time (user + system) and peak RSS, medians.
# Then Sultrix's peak RSS with an https address (the TLS backend loaded), once
# its first refresh has ended.
# Usage: benchmarks/startup.sh BUILD_DIR BENCH_BUILD_DIR [RUNS]
# BENCH_BUILD_DIR is configured with -DSULTRIX_BUILD_BENCHMARKS=ON, so that its
# Sultrix quits at the first filled grid when SULTRIX_QUIT_AFTER_FILLED_PAINT is set.
set -euo pipefail
build=$(realpath "$1"); bench=$(realpath "$2"); runs=${3:-15}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb :77 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
export DISPLAY=:77 QT_QPA_PLATFORM=xcb
"$build/tools/sample-server/sample-server" --port 0 --observed-hours 24 >"$work/server.out" &
sleep 0.5
port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")
cp "$bench/src/Sultrix" "$bench"/src/tbl*.xml "$work/"
settings() { printf '[URL]\nToday=%s/jp/amedas_h/today-\nYesterday=%s/jp/amedas_h/yesterday-\n' "$1" "$1" >"$work/Sultrix.ini"; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
measure() { # name command...: appends "wall cpu kB" to $work/name
  local name=$1; shift
  /usr/bin/time -f '%e %U %S %M' -o "$work/one" "$@" >/dev/null 2>&1 || true
  awk '{printf "%d %d %d\n", $1 * 1000, ($2 + $3) * 1000, $4}' "$work/one" >>"$work/$name"
}
report() {
  printf '%-8s wall %4d ms  cpu %4d ms  peak RSS %6d kB\n' "$1" \
    "$(cut -d' ' -f1 "$work/$1" | median)" "$(cut -d' ' -f2 "$work/$1" | median)" "$(cut -d' ' -f3 "$work/$1" | median)"
}

settings "http://127.0.0.1:$port"
for _ in $(seq "$runs"); do
  measure bare "$bench/benchmarks/bench_bare_window"
  rm -rf "$work/Log" "$work/Sultrix.INI"
  SULTRIX_QUIT_AFTER_FILLED_PAINT=1 measure sultrix "$work/Sultrix"
done
report bare
report sultrix

# https: a TLS server whose certificate is not trusted; the refresh fails after
# the handshake, with the TLS backend loaded.
tls_port=$((port + 1))
openssl s_server -quiet -accept "$tls_port" -cert "$(dirname "$0")/../tests/fixtures/tls-cert.pem" \
  -key "$(dirname "$0")/../tests/fixtures/tls-key.pem" -www >/dev/null 2>&1 &
sleep 0.5
settings "https://127.0.0.1:$tls_port"
for _ in $(seq 5); do
  rm -rf "$work/Log" "$work/Sultrix.INI"
  "$work/Sultrix" 2>/dev/null &
  pid=$!
  for _ in $(seq 200); do
    grep -qs '処理終了.*Act_GetURLDataExecute' "$work"/Log/*.log && break
    sleep 0.05
  done
  grep VmHWM /proc/$pid/status | awk '{print $2}' >>"$work/https.kb"
  kill $pid; wait $pid 2>/dev/null || true
done
echo "sultrix https peak RSS after the first refresh: $(median <"$work/https.kb") kB"
