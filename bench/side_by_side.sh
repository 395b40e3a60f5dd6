#!/usr/bin/env bash
# The product's figures side by side with their references, in one run on one private X server, rounds
# interleaved so that the load of the machine falls on every road alike; medians are printed.
#
#   1. hot key → PNG complete: the running application's Alt+Shift+3 until the file is in the captures
#      folder, against scrot's whole process writing the same screen, and the in-process grab + libpng
#      road of bench_capture_to_png;
#   2. start-up to tray: launch until the icon is embedded in the tray host, and the shared libraries the
#      program loads;
#   3. resident memory after 30 captures and after the idle release (bench/memory_after_captures.sh);
#   4. text recognition against Tesseract's own API on the same image (bench_TextRecognitionBench).
#
#   bench/side_by_side.sh [build directory=build] [rounds=7]
#
# Installs nothing: a reference or tool that is missing is named and its figure skipped. The benchmark
# programs are built with the default options (GLIMPLET_BUILD_BENCHMARKS=ON).
set -euo pipefail
build=$(realpath "${1:-build}")
rounds=${2:-7}
here=$(dirname "$(realpath "$0")")
app="$build/src/glimplet"
[ -x "$app" ] || { echo "no $app: build first" >&2; exit 2; }
for tool in trayer xdotool xwininfo bc; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup installs it)" >&2; exit 2; }
done
missing=()
command -v scrot >/dev/null || missing+=("scrot (the scrot reference is skipped)")
[ -x "$build/bench/bench_capture_to_png" ] || missing+=("bench_capture_to_png (grab + libpng is skipped)")
[ -x "$build/bench/bench_TextRecognitionBench" ] || missing+=("bench_TextRecognitionBench (OCR is skipped)")

# shellcheck source=bench/private_desktop.sh
. "$here/private_desktop.sh"

now() { date +%s%N; }
ms() { echo "scale=1; ($2 - $1) / 1000000" | bc; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A fresh home for each launch, so every start is a first start of the same kind.
intro_key=Glimplet.didShowMenuBarIntroduction.v3
fresh_home() {
  use_home "$1"
  # A user who has seen the introduction: its bubble is not part of any figure here.
  mkdir -p "$XDG_CONFIG_HOME/Glimplet"
  echo "{ \"$intro_key\": true }" >"$XDG_CONFIG_HOME/Glimplet/defaults.json"
}
# The tray host makes its panel with the first icon; the icon is a glimplet window inside it.
icon_embedded() {
  xwininfo -root -tree | awk '/"panel" "trayer"/ { inside = 1; next } inside && /"glimplet"/ { found = 1 } END { exit !found }'
}
captures() { find "$XDG_DATA_HOME/Glimplet/Captures" -maxdepth 1 -name '*.png' 2>/dev/null | wc -l; }

# ---- 2. Start-up to tray, and 1. hot key → PNG in the same launches ----
: >"$scratch/startup" >"$scratch/hotkey" >"$scratch/scrot"
for round in $(seq "$rounds"); do
  fresh_home "$round"
  start=$(now)
  "$app" >"$scratch/app.$round.log" 2>&1 &
  app_pid=$!
  until icon_embedded; do
    kill -0 "$app_pid" 2>/dev/null || { echo "the application ended; its log:" >&2; cat "$scratch/app.$round.log" >&2; exit 1; }
    sleep 0.002
  done
  ms "$start" "$(now)" >>"$scratch/startup"
  [ "$round" = 1 ] && libraries=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$app_pid/maps" | sort -u | wc -l)
  sleep 1
  before=$(captures)
  start=$(now)
  xdotool key alt+shift+3
  until [ "$(captures)" -gt "$before" ]; do sleep 0.001; done
  ms "$start" "$(now)" >>"$scratch/hotkey"
  if command -v scrot >/dev/null; then
    start=$(now)
    scrot --overwrite "$scratch/scrot.png"
    ms "$start" "$(now)" >>"$scratch/scrot"
  fi
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
done

echo "Figures from $(nproc) cores under whatever load the machine has now (load average $(cut -d' ' -f1-3 /proc/loadavg)); medians of $rounds rounds."
echo "start-up to tray icon:        $(median <"$scratch/startup") ms, ${libraries:-?} shared libraries loaded"
echo "hot key → PNG complete:       $(median <"$scratch/hotkey") ms"
if command -v scrot >/dev/null; then
  echo "scrot, whole process:         $(median <"$scratch/scrot") ms"
fi
if [ -x "$build/bench/bench_capture_to_png" ]; then
  "$build/bench/bench_capture_to_png" --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true \
    --benchmark_filter=SideBySide 2>/dev/null | sed -n 's/^/grab + libpng (in process): /p' | grep -i median || true
fi

# ---- 3. Memory after 30 captures ----
echo "resident memory (bench/memory_after_captures.sh, 30 captures):"
"$here/memory_after_captures.sh" "$app" 30 70 | sed 's/^/  /'

# ---- 4. Text recognition against Tesseract's API ----
if [ -x "$build/bench/bench_TextRecognitionBench" ]; then
  echo "text recognition against Tesseract's own API (same image):"
  "$build/bench/bench_TextRecognitionBench" --benchmark_repetitions="$rounds" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -i median | sed 's/^/  /'
fi

for what in "${missing[@]}"; do echo "missing: $what"; done
