# What the wizard probes share, sourced after program_window.sh: a menu command of the program
# window chosen by keys and the dialog it opens waited for.

# menu_dialog MENU ITEM TITLE WHAT: the menu of Alt+MENU opened at the end of the program
# window and its item ITEM (the item's key) chosen; sets DIALOG to the window titled to
# match the regular expression TITLE, focused, or fails naming WHAT when none came in 10 s.
menu_dialog() {
  xdotool key ctrl+End
  xdotool key "alt+$1"
  sleep 0.4
  xdotool key "$2"
  DIALOG=$(wait_for_window "$3")
  [ -n "$DIALOG" ] || { import -window root "$WORK/no_dialog.png"; fail "no $4 within 10 s"; }
  xdotool windowfocus --sync "$DIALOG"
}
