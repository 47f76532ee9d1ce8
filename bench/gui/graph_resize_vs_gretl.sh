#!/bin/bash
# A 10^5-point line graph redrawn at 50 sizes (600 x 400 growing by 4 x 2): the graph
# window resized on a private X server (bench_graph_resize, each size painted) beside
# gnuplot, which draws gretl's graphs, plotting the same points at the same sizes into PNG
# images in one process. gretl's own graph window is not driven: it shows the image gnuplot
# drew at its first size, and resizing the window does not draw it again (only its resize
# dialog does, through gnuplot), so gnuplot at each size is what a redraw costs there.
# Prints the time of a redraw for each. Optional: POINTS (default 100000), TIMES (default
# 50). Not part of the tests.
set -e
cd "$(dirname "$0")/../.."
points="${POINTS:-100000}"
times="${TIMES:-50}"
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
zota_need Xvfb gnuplot
zota_build zotapro bench_graph_resize
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
cat >"$work/g.zpf" <<ZPF
GSAVE(FORMAT=ZGFZ) "$work/g*.zgfz"
ALLOCATE $points
SET X = SIN(T/50)+T/20000
GRAPH
# X
ZPF
(cd "$work" && "$OLDPWD/build-rel/bin/zotapro" RUN g.zpf >/dev/null)
# T/20000 divides whole numbers in the program: the same steps here.
awk -v n="$points" 'BEGIN { for (t = 1; t <= n; t++) print t, sin(t / 50) + int(t / 20000) }' >"$work/g.dat"
echo "load: $(uptime)"
QT_QPA_PLATFORM=xcb build-rel/bench/bench_graph_resize "$work/g1.zgfz" "$times" 2>/dev/null
{
  for i in $(seq 0 $((times - 1))); do
    echo "set terminal pngcairo size $((600 + 4 * i)),$((400 + 2 * i))"
    echo "set output '$work/p.png'"
    echo "plot '$work/g.dat' with lines notitle"
  done
} >"$work/plots.gp"
start=$(date +%s%N)
gnuplot "$work/plots.gp"
end=$(date +%s%N)
awk -v ns="$((end - start))" -v t="$times" 'BEGIN { printf "gnuplot: %d plots in %.1f ms, %.1f ms a redraw\n", t, ns / 1e6, ns / 1e6 / t }'
echo "load: $(uptime)"
