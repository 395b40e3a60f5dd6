#!/usr/bin/env bash
# The resident memory of the running application over a series of full-display captures taken with the
# global shortcut (Alt+Shift+3), as a user takes them: each capture is written, recognised, labelled and
# shown in the shelf. Prints the figure at start, after every tenth capture, and after the idle release of
# the recognition engines.
#
#   bench/memory_after_captures.sh [build/src/glimplet] [captures=50] [idle seconds=70]
#
# Runs on a private Xvfb of 1920×1080 with openbox (and trayer when installed), in a scratch home, so it
# touches none of the user's captures or settings. Needs xdotool.
set -euo pipefail
app=$(realpath "${1:-build/src/glimplet}")
captures=${2:-50}
idle=${3:-70}
command -v xdotool >/dev/null || { echo "needs xdotool" >&2; exit 2; }
# shellcheck source=bench/private_desktop.sh
. "$(dirname "$0")/private_desktop.sh"
use_home memory

"$app" >"$scratch/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
sleep 3

rss() { awk '/^VmRSS:/ { printf "%.1f MB", $2 / 1024 }' "/proc/$app_pid/status"; }
threads() { ls "/proc/$app_pid/task" | wc -l; }
count() { find "$XDG_DATA_HOME" -path '*Captures*' -name '*.png' 2>/dev/null | wc -l; }

echo "start: $(rss), $(threads) threads"
for i in $(seq "$captures"); do
  xdotool key alt+shift+3
  # The next capture waits for this one's file, as a user would see it appear.
  for _ in $(seq 100); do [ "$(count)" -ge "$i" ] && break; sleep 0.05; done
  [ "$(count)" -ge "$i" ] || { echo "capture $i never arrived" >&2; tail -20 "$scratch/app.log" >&2; exit 1; }
  sleep 1
  if [ "$i" = 1 ] || [ $((i % 10)) = 0 ]; then
    echo "after $i captures: $(rss), $(threads) threads"
  fi
done
sleep "$idle"
echo "after ${idle} s idle: $(rss), $(threads) threads"
