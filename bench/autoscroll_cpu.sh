#!/bin/bash
# Measures the CPU time that `docshow view` uses while a document scrolls by itself: a long
# document in an 80x25 tmux window, automatic scrolling started with Ctrl-S and sped up to a step
# every tick with Ins, then SECONDS seconds (default 30) of scrolling. Waiting for ticks and keys
# should cost next to nothing, so the CPU share printed at the end should stay near 0%.
#
#   autoscroll_cpu.sh path/to/docshow [SECONDS] [PERIOD_INS_PRESSES]
set -euo pipefail

docshow=${1:?usage: autoscroll_cpu.sh path/to/docshow [SECONDS] [INS_PRESSES]}
seconds=${2:-30}
ins_presses=${3:-3}
docshow=$(realpath "$docshow")
command -v tmux >/dev/null || { echo "autoscroll_cpu: needs tmux" >&2; exit 1; }

work=$(mktemp -d)
session="docshow-bench-$$"
# A tmux server of its own, so that no other tmux session is touched.
tmux() { command tmux -L "$session" "$@"; }
cleanup() {
  tmux kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for ((line = 1; line <= 1500; ++line)); do
  printf 'Line %04d scrolls by itself.\n' "$line"
done >"$work/long.txt"
"$docshow" make "$work/long.txt" -o "$work/LONG.EXE" >/dev/null

tmux -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "LANG=C.UTF-8 TERM=tmux-256color '$docshow' view '$work/LONG.EXE'"
row_digits() { tmux capture-pane -t "$session" -p | tail -1 | grep -o 'Row=[0-9]*' || true; }
# Keys sent before the viewer has the terminal in raw mode would meet the tty's own handling
# (Ctrl-S is XOFF there), so wait for the first screen.
for ((try = 0; try < 50; ++try)); do
  [[ -n $(row_digits) ]] && break
  sleep 0.1
done
pid=$(pgrep -n -f "docshow view $work/LONG.EXE")
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

tmux send-keys -t "$session" C-s
for ((press = 0; press < ins_presses; ++press)); do
  tmux send-keys -t "$session" IC
done
sleep 0.5
start_row=$(row_digits)
start_cpu=$(cpu_ticks)
start_time=$(date +%s.%N)
sleep "$seconds"
end_cpu=$(cpu_ticks)
end_time=$(date +%s.%N)
# A key other than Ins, Del and Space stops the scrolling and updates the Row digits.
tmux send-keys -t "$session" Right
sleep 0.3
end_row=$(row_digits)
tmux send-keys -t "$session" Escape

hz=$(getconf CLK_TCK)
awk -v ticks=$((end_cpu - start_cpu)) -v hz="$hz" -v t0="$start_time" -v t1="$end_time" \
  -v from="$start_row" -v to="$end_row" 'BEGIN {
    cpu = ticks / hz; wall = t1 - t0;
    printf "scrolled from %s to %s in %.1f s\n", from, to, wall;
    printf "CPU time %.2f s, %.2f%% of one CPU\n", cpu, 100 * cpu / wall;
  }'
