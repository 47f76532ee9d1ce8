# What the side-by-side scripts of desktop windows share (bash, sourced from the tree's root).

# zota_need TOOL...: stops the script when one of the programs it drives is missing.
zota_need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
  done
}

# zota_start_xvfb: a private X server, 1280x800; sets DISPLAY, and xvfb to its process,
# which the caller's EXIT trap (set before the call) kills.
zota_start_xvfb() {
  # -noreset: a reset when the last client leaves drops one still connecting.
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset -ac >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 10 number <&3
  export DISPLAY=":$number"
}
