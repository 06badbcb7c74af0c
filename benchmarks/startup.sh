#!/usr/bin/env bash
# Whole-process start-up figures under Xvfb, on the default path (the agency's
# JSON service from the sample server), in December and in summer (the
# heat-stress index on). The programs run interleaved, run by run:
#   bare    a bare Qt window showing one Japanese label
#   static  the program's window painting the same content from fixed data
#           (no network, settings, log or tray)
#   sultrix Sultrix from start to its first paint of a filled grid
# and, in summer, Sultrix with a ministry that answers each file 5 s late.
# Each Sultrix start is cold (no files kept from an earlier run) or warm (a
# second start on the same day, with the finished blocks kept in its cache).
# Each: wall time to the first filled paint, CPU time (user + system) and peak
# RSS of the whole run, medians, and the ratios to the yardsticks. With CALLGRIND=1, instructions to the first filled
# paint too (CALLGRIND_RUNS interleaved runs under callgrind, 3 by default).
# In summer the program and the static window count only a paint that shows the
# heat-stress values too; the late ministry's run counts today's hours alone.
# A run that never paints a filled grid fails the script.
# Usage: benchmarks/startup.sh BUILD_DIR BENCH_BUILD_DIR [RUNS]
# BENCH_BUILD_DIR is configured with -DSULTRIX_BUILD_BENCHMARKS=ON, so that its
# Sultrix quits at the first filled grid when SULTRIX_QUIT_AFTER_FILLED_PAINT is set.
set -euo pipefail
build=$(realpath "$1"); bench=$(realpath "$2"); runs=${3:-15}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# Xvfb picks a free display itself and says which on the descriptor given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
server() { # name latest-time [options...]: starts a sample server, sets $port_<name>
  local name=$1 latest=$2; shift 2
  "$build/tools/sample-server/sample-server" --port 0 --latest-time "$latest" "$@" >"$work/$name.server" &
  sleep 0.5
  local port; port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/$name.server")
  [ -n "$port" ] || { echo "startup.sh: the sample server did not start" >&2; exit 1; }
  eval "port_$name=$port"
}
server december 2026-12-16T14:50
server summer 2026-07-20T14:50
server slow 2026-07-20T14:50 --wbgt-delay 5
for name in december summer slow december-warm summer-warm; do
  mkdir -p "$work/$name"
  cp "$bench/src/Sultrix" "$bench"/src/tbl*.xml "$work/$name/"
  port=$(eval echo "\$port_${name%-warm}")
  printf '[URL]\nSource=amedas\nAmedasBase=http://127.0.0.1:%s/bosai/amedas/\nURL=72086.html?groupCode=54&amp;areaCode=000\nPointName=高松\n[WBGT]\nBase=http://127.0.0.1:%s/\n' \
    "$port" "$port" >"$work/$name/Sultrix.ini"
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
measure() { # name command...: appends "wall-ms cpu-ms peak-kB" (to the tenth of a ms) to $work/name.runs
  # wall: from the start to the first filled paint, which the program says on
  # standard error on the monotonic clock; cpu and peak RSS: the whole process.
  local name=$1; shift
  python3 -c '
import re, resource, subprocess, sys, time
start = time.monotonic()
try:
    run = subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
except subprocess.TimeoutExpired:
    sys.exit("startup.sh: %s painted no filled grid within 60 s" % sys.argv[1])
painted = re.search(rb"filled paint at ([0-9.]+) ms", run.stderr)
if not painted:
    sys.exit("startup.sh: %s ended without painting a filled grid" % sys.argv[1])
wall = float(painted.group(1)) / 1000 - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.1f %.1f %d" % (wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss))
' "$name" "$@" >>"$work/$name.runs"
}
fresh() { # folder: a fresh log and placement; a cold start's folder loses its kept files too
  rm -rf "$work/$1/Log"; sed -i '/^\[TFormMain\]/,$d' "$work/$1/Sultrix.ini"
  case $1 in *-warm) ;; *) rm -rf "$work/$1/cache" ;; esac
}
sultrix() { # folder what: one start of Sultrix, to the first paint of today's
  # hours (1) or of the heat-stress values too (wbgt)
  fresh "$1"
  XDG_CACHE_HOME="$work/$1/cache" SULTRIX_QUIT_AFTER_FILLED_PAINT=$2 measure "sultrix-$1" "$work/$1/Sultrix"
}
# The warm folders' first start keeps the day's finished blocks.
sultrix december-warm 1; sultrix summer-warm wbgt; rm -f "$work"/sultrix-*-warm.runs
for _ in $(seq "$runs"); do
  measure bare "$bench/benchmarks/bench_bare_window"
  measure static-december "$bench/benchmarks/bench_static_window"
  sultrix december 1
  measure static-summer "$bench/benchmarks/bench_static_window" --summer
  sultrix summer wbgt
  sultrix slow 1
  sultrix december-warm 1
  sultrix summer-warm wbgt
done
column() { cut -d' ' -f"$2" "$work/$1.runs" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
report() { # name [yardstick...]
  local name=$1; shift
  printf '%-16s wall %7.1f ms  cpu %6.1f ms  peak RSS %6d kB' "$name" \
    "$(column "$name" 1)" "$(column "$name" 2)" "$(column "$name" 3)"
  for yardstick in "$@"; do
    printf '   vs %s: cpu %s× RSS %s×' "$yardstick" \
      "$(ratio "$(column "$name" 2)" "$(column "$yardstick" 2)")" "$(ratio "$(column "$name" 3)" "$(column "$yardstick" 3)")"
  done
  echo
}
echo "medians of $runs interleaved runs"
report bare
report static-december bare
report sultrix-december static-december bare
report sultrix-december-warm static-december bare
report static-summer bare
report sultrix-summer static-summer bare
report sultrix-summer-warm static-summer bare
report sultrix-slow static-summer bare
echo "summer's wall time with a ministry 5 s late, to December's:" \
  "$(ratio "$(column sultrix-slow 1)" "$(column sultrix-december 1)")×"

if [ "${CALLGRIND:-0}" = 1 ]; then
  instructions() { # name command...: appends the run's instructions to $work/name.instructions
    local name=$1 out="$work/callgrind.out"; shift
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>"$work/callgrind.err" || true
    grep -q 'filled paint at' "$work/callgrind.err" ||
      { echo "startup.sh: $name under callgrind ended without painting a filled grid" >&2; exit 1; }
    awk '/^summary:/ {print $2}' "$out" >>"$work/$name.instructions"
  }
  callgrind_sultrix() { # folder what
    fresh "$1"
    XDG_CACHE_HOME="$work/$1/cache" SULTRIX_SLOWDOWN=50 SULTRIX_QUIT_AFTER_FILLED_PAINT=$2 \
      instructions "sultrix-$1" "$work/$1/Sultrix"
  }
  for _ in $(seq "${CALLGRIND_RUNS:-3}"); do
    instructions bare "$bench/benchmarks/bench_bare_window"
    instructions static-december "$bench/benchmarks/bench_static_window"
    callgrind_sultrix december 1
    callgrind_sultrix december-warm 1
    instructions static-summer "$bench/benchmarks/bench_static_window" --summer
    callgrind_sultrix summer wbgt
    callgrind_sultrix summer-warm wbgt
  done
  # Qt's HTTP stack alone for each start's downloads: the paths the program
  # asked for, as a server that logs them saw, downloaded by a bare
  # QCoreApplication, less the same program asking none. A warm start's
  # paths are those of a second start with the first one's kept files.
  floor_paths() { # season latest-time what: sets $work/floor-<season>-{cold,warm}.paths
    server "floor$1" "$2" --log-requests
    mkdir -p "$work/floor$1"
    cp "$bench/src/Sultrix" "$bench"/src/tbl*.xml "$work/floor$1/"
    sed "s|127.0.0.1:[0-9]*|127.0.0.1:$(eval echo "\$port_floor$1")|g" "$work/$1/Sultrix.ini" >"$work/floor$1/Sultrix.ini"
    for start in cold warm; do
      local seen; seen=$(wc -l <"$work/floor$1.server")
      XDG_CACHE_HOME="$work/floor$1/cache" SULTRIX_QUIT_AFTER_FILLED_PAINT=$3 "$work/floor$1/Sultrix" >/dev/null 2>&1 || true
      sed -i '/^\[TFormMain\]/,$d' "$work/floor$1/Sultrix.ini"
      tail -n +"$((seen + 1))" "$work/floor$1.server" | sed -n 's/^GET \(\/[^ ]*\) 200$/\1/p' >"$work/floor-$1-$start.paths"
    done
  }
  floor_paths december 2026-12-16T14:50 1
  floor_paths summer 2026-07-20T14:50 wbgt
  for _ in $(seq "${CALLGRIND_RUNS:-3}"); do
    for what in december-cold december-warm summer-cold summer-warm none; do
      paths="$work/floor-$what.paths"; [ $what = none ] && paths="$work/floor-summer-cold.paths"
      port=$port_floorsummer; case $what in december-*) port=$port_floordecember ;; esac
      valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$bench/benchmarks/bench_network_floor" \
        "http://127.0.0.1:$port" "$([ $what = none ] && echo --none)" <"$paths" >/dev/null 2>&1 ||
        { echo "startup.sh: bench_network_floor failed" >&2; exit 1; }
      awk '/^summary:/ {print $2}' "$work/callgrind.out" >>"$work/floor-$what.instructions"
    done
  done
  millions() { median <"$work/$1.instructions" | awk '{printf "%.1f", $1 / 1e6}'; }
  echo "instructions to the first filled paint, medians of ${CALLGRIND_RUNS:-3} interleaved runs"
  for pair in bare: static-december:bare sultrix-december:static-december sultrix-december-warm:static-december \
    static-summer:bare sultrix-summer:static-summer sultrix-summer-warm:static-summer; do
    name=${pair%%:*} yardstick=${pair#*:}
    printf '%-21s %7.1f M' "$name" "$(millions "$name")"
    [ -n "$yardstick" ] && printf '   vs %s: %s×' "$yardstick" \
      "$(ratio "$(median <"$work/$name.instructions")" "$(median <"$work/$yardstick.instructions")")"
    case $name in sultrix-*)
      # The floor: the static window plus what the start's own downloads cost in Qt.
      kind=${name#sultrix-}; case $kind in *-warm) ;; *) kind=$kind-cold ;; esac
      floor=$(awk -v s="$(median <"$work/$yardstick.instructions")" -v a="$(median <"$work/floor-$kind.instructions")" \
        -v b="$(median <"$work/floor-none.instructions")" 'BEGIN {print s + a - b}')
      printf '   vs static + %d downloads (%.1f M): %s×' "$(wc -l <"$work/floor-$kind.paths")" \
        "$(awk -v f="$floor" 'BEGIN {print f / 1e6}')" "$(ratio "$(median <"$work/$name.instructions")" "$floor")"
      ;;
    esac
    echo
  done
  for kind in december-cold december-warm summer-cold summer-warm; do
    echo "$kind start asks for $(wc -l <"$work/floor-$kind.paths") files:" \
      "$(grep -c '/point/' "$work/floor-$kind.paths" || true) observation blocks"
  done
  echo "a warm December start asks for:"; sed 's/^/  /' "$work/floor-december-warm.paths"
fi

# https: a TLS server whose certificate is not trusted; the refresh fails after
# the handshake, with the TLS backend loaded. Peak RSS once it has ended.
tls_port=$((port_december + 100))
openssl s_server -quiet -accept "$tls_port" -cert "$(dirname "$0")/../tests/fixtures/tls-cert.pem" \
  -key "$(dirname "$0")/../tests/fixtures/tls-key.pem" -www >/dev/null 2>&1 &
sleep 0.5
sed -i "s|AmedasBase=.*|AmedasBase=https://127.0.0.1:$tls_port/bosai/amedas/|" "$work/december/Sultrix.ini"
for _ in $(seq 5); do
  rm -rf "$work/december/Log"; sed -i '/^\[TFormMain\]/,$d' "$work/december/Sultrix.ini"
  "$work/december/Sultrix" 2>/dev/null &
  pid=$!
  for _ in $(seq 200); do
    grep -qs '処理終了.*Act_GetURLDataExecute' "$work"/december/Log/*.log && break
    sleep 0.05
  done
  grep VmHWM /proc/$pid/status | awk '{print $2}' >>"$work/https.kb"
  kill $pid; wait $pid 2>/dev/null || true
done
echo "sultrix https peak RSS after the first refresh: $(median <"$work/https.kb") kB"
