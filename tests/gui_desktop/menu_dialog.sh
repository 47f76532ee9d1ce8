# What the wizard probes share, sourced after program_window.sh: a menu command of the program
# window chosen by keys and the dialog it opens waited for, and a wizard's text run in batch.

# menu_dialog MENU ITEM TITLE WHAT: the menu of Alt+MENU opened at the end of the program
# window and its item ITEM (the item's key) chosen; sets DIALOG to the window titled to
# match the regular expression TITLE, focused, or fails naming WHAT when none came in 10 s.
menu_dialog() {
  xdotool key ctrl+End
  xdotool key "alt+$1"
  xdotool key "$2"
  DIALOG=$(wait_for_window "$3")
  [ -n "$DIALOG" ] || { import -window root "$WORK/no_dialog.png"; fail "no $4 within 10 s"; }
  xdotool windowfocus --sync "$DIALOG"
}

# batch_check PATTERN WHAT: the program on standard input run by zotapro RUN in the work
# folder; fails naming WHAT when the run fails, reports an error or prints no line matching
# the extended regular expression PATTERN.
batch_check() {
  cat > "$WORK/batch.zpf"
  (ZOTAPRO=$(realpath "$PROBE") && cd "$WORK" && "$ZOTAPRO" RUN batch.zpf >/dev/null 2>&1) ||
    fail "the batch run of $2 failed: $(cat "$WORK/batch.lst")"
  grep -q '^##' "$WORK/batch.lst" && fail "the batch run of $2 gave an error: $(cat "$WORK/batch.lst")"
  grep -Eq "$1" "$WORK/batch.lst" || fail "the batch run of $2 printed no '$1': $(cat "$WORK/batch.lst")"
}
