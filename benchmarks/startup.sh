#!/usr/bin/env bash
# Whole-process start-up figures under Xvfb: Sultrix from start to the end of
# its first refresh (the grid filled from a local sample server) and its peak
# memory then, beside a bare Qt window that shows one label and quits.
# Usage: benchmarks/startup.sh BUILD_DIR BENCH_BUILD_DIR [RUNS]
set -euo pipefail
build=$(realpath "$1"); bench=$(realpath "$2"); runs=${3:-10}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb :77 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
export DISPLAY=:77 QT_QPA_PLATFORM=xcb
"$build/tools/sample-server/sample-server" --port 0 --observed-hours 24 >"$work/server.out" &
sleep 0.5
port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")
cp "$build/src/Sultrix" "$build"/src/tbl*.xml "$work/"
printf '[URL]\nToday=http://127.0.0.1:%s/jp/amedas_h/today-\nYesterday=http://127.0.0.1:%s/jp/amedas_h/yesterday-\n' \
  "$port" "$port" >"$work/Sultrix.ini"

now() { date +%s%N; }
mkfifo "$work/never"
exec 9<>"$work/never" # an fd that never has data: read -t on it is a builtin sleep
log="$work/Log/$(date +%Y%m%d).log"
# The refresh's start and end lines both name it; read with builtins only, so
# that waiting spawns no process that would compete with the one measured.
refreshed() {
  local text=""
  [ -f "$log" ] || return 1
  read -r -d '' text <"$log" || true
  [[ "$text" == *Act_GetURLDataExecute*Act_GetURLDataExecute* ]]
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for _ in $(seq "$runs"); do
  rm -rf "$work/Log" "$work/Sultrix.INI"
  start=$(now)
  "$work/Sultrix" 2>/dev/null &
  pid=$!
  until refreshed; do read -r -t 0.002 -u 9 || true; done
  end=$(now)
  echo $(( (end - start) / 1000000 )) >>"$work/sultrix.ms"
  grep VmHWM /proc/$pid/status | awk '{print $2}' >>"$work/sultrix.kb"
  kill $pid; wait $pid 2>/dev/null || true
done
for _ in $(seq "$runs"); do
  start=$(now)
  /usr/bin/time -f %M -o "$work/bare.kb.one" "$bench/benchmarks/bench_bare_window" 2>/dev/null
  end=$(now)
  echo $(( (end - start) / 1000000 )) >>"$work/bare.ms"
  cat "$work/bare.kb.one" >>"$work/bare.kb"
done
echo "Sultrix start to first filled grid: median $(median <"$work/sultrix.ms") ms, peak RSS $(median <"$work/sultrix.kb") kB"
echo "bare Qt window start to quit:       median $(median <"$work/bare.ms") ms, peak RSS $(median <"$work/bare.kb") kB"
