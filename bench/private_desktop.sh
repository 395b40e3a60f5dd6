# Sourced by the bench scripts: a private desktop for one run. Makes $scratch (removed at exit with every
# process listed in $pids), starts Xvfb of 1920×1080 with the Composite extension, openbox and (when
# installed) trayer, and exports DISPLAY. use_home NAME points HOME and the XDG folders at a fresh scratch
# home, so no run touches the user's captures or settings.
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 +extension Composite -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$scratch/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
if command -v trayer >/dev/null; then
  trayer --edge top --align right --widthtype request --height 24 --transparent false >/dev/null 2>&1 &
  pids+=($!)
fi
sleep 1

use_home() {
  export HOME="$scratch/home.$1" XDG_RUNTIME_DIR="$scratch/runtime.$1"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}
