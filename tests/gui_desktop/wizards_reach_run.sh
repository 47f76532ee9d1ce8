#!/bin/bash
# The wizards of the Data, Statistics and Time Series menus and the View menu's pickers end
# to end under a private X server, as a user drives them: a pasted program makes quarterly
# series and fits a regression; each wizard of the table below opens from its menu row, its
# fields are filled by keys and clicks, OK writes its text at the end of the program window
# and runs it, and the table's lines and output are then read back from the window through
# the clipboard. The pickers paste a function call, a reserved and a user variable into one
# line, which is run. After END(RESET) the multivariate GARCH dialog opens with its
# remembered series dropped, and holding an unknown name is cancelled: no alert. Each form's
# screenshot goes to the work folder.
# Usage: with_xvfb.sh wizards_reach_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/menu_dialog.sh"
. "$(dirname "$0")/waits.sh"
start_zotapro

PROGRAM=$'\nCALENDAR(Q) 1980:1\nALLOCATE 2019:4\nSEED 7\nSET X1 = %RAN(1.0)\nSET X2 = %RAN(1.0)\nSET Y = 1+0.5*X1-0.3*X2+%RAN(1.0)\nSET D = Y>1\nSET P = 100+T+%RAN(1.0)\nACCUMULATE P\nCOMPUTE K = 3\nLINREG Y\n# CONSTANT X1 X2'
LINES=$(printf '%s' "$PROGRAM" | grep -c '')
run_lines "$PROGRAM" $((LINES - 1)) 0
wait_for_text '^3\. X2 ' 20 >/dev/null || fail "the program's regression did not come out"

# back_to_program: the program window given the keyboard again.
back_to_program() {
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null
  wait_for_focus "$WINDOW" || fail "the program window never took the keyboard back"
}

# pick_name MENU-ROW WHAT NAME SHOT: a variable picker of the View menu opened, NAME typed
# into its name list (clicked first), Return, the picker gone; a screenshot SHOT.png.
pick_name() {
  menu_dialog v "$1" '^Insert Identifier$' "$2"
  wait_for_focus "$DIALOG" || fail "the $2 never took the keyboard"
  xdotool mousemove --window "$DIALOG" 392 39 click 1
  xdotool type --delay 30 "$3"
  import -window root "$WORK/$4.png"
  xdotool key Return
  wait_none '^Insert Identifier$' 5 || fail "the $2 stayed open after Return"
  back_to_program
}

# The pickers of the View menu build one line: a function call with its argument typed in
# the argument dialog, then a reserved variable and a user variable, each found by typing
# its name into the picker's name list; the line then runs.
xdotool key ctrl+End
xdotool type 'DISPLAY '
menu_dialog v f '^Function Wizard$' 'function picker'
wait_for_focus "$DIALOG" || fail "the function picker never took the keyboard"
import -window root "$WORK/function_picker.png"
xdotool mousemove --window "$DIALOG" 392 39 click 1
xdotool type --delay 30 SQRT
xdotool key Return
# The argument dialog, titled as the picker, over it; the keyboard in its field.
wait_until 5 '[ "$(xdotool search --onlyvisible --name "^Function Wizard\$" 2>/dev/null | wc -l)" -ge 2 ]' ||
  fail "no argument dialog for SQRT"
ARGUMENTS=$(xdotool search --onlyvisible --name '^Function Wizard$' 2>/dev/null | grep -vx "$DIALOG" | head -1)
wait_for_focus "$ARGUMENTS" || fail "the argument dialog never took the keyboard"
xdotool type 4
import -window root "$WORK/function_arguments.png"
xdotool key Return
wait_none '^Function Wizard$' 5 || fail "the function picker stayed open after the paste"
back_to_program
xdotool type +
pick_name e 'reserved variable picker' %NOBS reserved_picker
xdotool type +
pick_name u 'user variable picker' K user_picker
TEXT=$(wait_for_text '^DISPLAY SQRT\(4\)\+%NOBS\+K$' 10) || fail "the pickers pasted no 'DISPLAY SQRT(4)+%NOBS+K': $(printf '%s\n' "$TEXT" | tail -3)"
xdotool key ctrl+End Return
# 2 + the regression's 160 observations + 3.
TEXT=$(wait_for_text '^ *165(\.0*)?$' 10) || fail "the pickers' line did not give 165: $(printf '%s\n' "$TEXT" | tail -3)"

# One row a wizard:
#   name|menu key|row key|dialog title|steps|lines written (';' between)|a line of its output
# Steps, ';' between: t:TEXT typed; k:KEYS pressed; c:X,Y clicked in the dialog (window
# coordinates); a:X,Y the same with Ctrl held; p:X,Y a click that opens a pop-up, waited
# for; w:TITLE the dialog now the window so titled, waited for with the keyboard;
# s a screenshot of the form (NAME.png, then NAME-2.png...). The last step accepts.
# Written lines and output are extended regular expressions matched against whole lines.
WIZARDS=$(cat <<'TABLE'
transform|d|t|Transformations|t:LP;k:Tab;k:Home;k:Tab;k:Home;t:P;s;k:Return|SET LP = LOG\(P\)|
differencing|d|d|Differencing|k:Home;t:P;k:Tab;t:DP;s;k:Return|DIFF P / DP|
graph_parameters|d|p|Graph Parameters|c:139,239;w:Select Font;c:454,35;k:ctrl+a;t:18;s;k:Return;w:Graph Parameters;s;k:Return|GRPARM\(BOLD\) HEADER 18|
scatter|d|s|Scatter Graph|c:293,47;a:230,83;c:58,245;w:Choose X-Y;s;k:Return;w:Scatter Graph;c:394,336;t:Y against X1;s;k:Return|SCATTER.*;# X1 Y|
moving_window|d|m|Moving-Window Statistics|p:331,21;k:Home;t:Y;k:Return;c:182,77;t:4;c:193,159;t:YM;s;k:Return|MVStats\(WIDTH=4,MEANS=YM\) Y|
univariate|s|u|Univariate Statistics|k:Home;t:Y;c:128,104;c:317,104;s;k:Return|STATS Y;EXTREMUM Y|
covariance|s|c|Covariance Matrix|k:ctrl+a;t:X1 X2 Y;s;k:Return|VCV;# X1 X2 Y|^Covariance.Correlation Matrix
ddv|s|m|Limited/Discrete Dependent Variables|k:Home;t:D;c:302,160;k:ctrl+a;t:CONSTANT X1 X2;s;k:Return|DDV\(DIST=PROBIT\) D;# Constant X1 X2|^Binary Probit
regression_tests|s|t|Regression Restrictions|s;k:Return;w:Exclusion Restrictions;c:21,56;a:21,74;s;k:Return|TEST\(ZEROS\);# 2 3|
constant_restrictions|s|t|Regression Restrictions|c:22,79;k:Return;w:Coefficient Restrictions;c:250,75;t:0.5;k:Return;s;c:330,282|TEST\(NOZEROS\);# 2;# 0\.5|^Chi-Squared\(1\)=
cross|t|c|Cross Correlations|k:Home;t:X1;k:Tab;k:Home;t:X2;c:211,133;t:-2;c:540,133;t:2;s;k:Return|CROSS\(FROM=-2,TO=2\) X1 X2|^Cross Correlations of Series X1 and X2
garch|t|g|GARCH \(univariate\)|k:Home;t:Y;c:174,49;t:1990:1;s;k:Return|GARCH\(P=1,Q=1\) 1990:01 \* Y|^GARCH Model
garch_mv|t|m|GARCH \(multivariate\)|k:ctrl+a;t:X1 X2;s;k:Return|GARCH\(P=1,Q=1\) / X1 X2|^MV-GARCH
arima|t|i|ARIMA Models|k:Home;t:P;c:29,237;s;k:Return|BOXJENK.* P|^Box-Jenkins
var|t|v|VAR \(Setup/Estimate\)|k:ctrl+a;t:VM;k:Tab;k:ctrl+a;t:X1 X2;c:302,76;k:ctrl+a;t:CONSTANT;c:302,104;k:ctrl+a;t:2;s;k:Return|SYSTEM\(MODEL=VM\);VARIABLES X1 X2;LAGS 1 TO 2;DET Constant;END\(SYSTEM\);ZEZOROTE|^VAR/System
coint_test|t|t|Cointegration Test|k:ctrl+a;t:X1 X2;s;k:Return|@EGTEST;# X1 X2|^Engle-Granger Cointegration Test
coint_estimation|t|s|Cointegration Estimation|k:ctrl+a;t:X1 X2;s;k:Return|@JOHMLE\(RANK=1\);# X1 X2|^Johansen Cointegration Analysis
monte_carlo|t|b|Monte Carlo/Gibbs Sampling|c:288,105;k:ctrl+a;t:10;s;k:Return|COMPUTE NDRAWS=10;DO DRAW=1,NDRAWS;END DO|
calendar|d|c|Calendar|s;c:145,60;k:ctrl+a;t:1980;s;k:Return|CALENDAR\(Q\) 1980:1|
TABLE
)

# Steps of one row, in the dialog DIALOG; screenshots named after NAME.
do_steps() {
  local shots=0 step xy windows
  IFS=';' read -ra STEPS <<< "$1"
  for step in "${STEPS[@]}"; do
    case "$step" in
      t:*) xdotool type --delay 30 -- "${step#t:}" ;;
      k:*) xdotool key ${step#k:} ;;
      c:*|a:*) xy=${step#?:}
         [ "${step%%:*}" = a ] && xdotool keydown ctrl
         xdotool mousemove --window "$DIALOG" "${xy%,*}" "${xy#*,}" click 1
         [ "${step%%:*}" = a ] && xdotool keyup ctrl ;;
      p:*) xy=${step#p:}
         windows=$(xdotool search --onlyvisible --pid "$APP" '' 2>/dev/null | wc -l)
         xdotool mousemove --window "$DIALOG" "${xy%,*}" "${xy#*,}" click 1
         wait_until 5 '[ "$(xdotool search --onlyvisible --pid "$APP" "" 2>/dev/null | wc -l)" -gt "$windows" ]' ||
           fail "$NAME: the click at $xy opened no pop-up" ;;
      w:*) DIALOG=$(wait_for_window "^${step#w:}\$")
         [ -n "$DIALOG" ] || { import -window root "$WORK/$NAME-no-window.png"; fail "$NAME: no ${step#w:} window"; }
         xdotool windowfocus --sync "$DIALOG" 2>/dev/null
         wait_for_focus "$DIALOG" || fail "$NAME: ${step#w:} never took the keyboard" ;;
      s) shots=$((shots + 1))
         import -window root "$WORK/$NAME$([ $shots -gt 1 ] && echo "-$shots").png" ;;
      *) fail "$NAME: unknown step '$step'" ;;
    esac
  done
}

# The text the rows read is the program window's: a window a row's run opens (the scatter's
# graph) may come up after the program window took the keyboard back, and take it.
window_text() {
  [ -n "${TEXT_OF:-}" ] && xdotool windowfocus --sync "$TEXT_OF" 2>/dev/null
  copy_window_text
}
TEXT_OF=$WINDOW
while IFS='|' read -r NAME MENU ROW TITLE STEPS WRITTEN OUTPUT; do
  back_to_program
  BEFORE=$(window_text | wc -l)
  menu_dialog "$MENU" "$ROW" "^$TITLE\$" "$TITLE dialog"
  wait_for_focus "$DIALOG" || fail "$NAME: the dialog never took the keyboard"
  do_steps "$STEPS"
  # The dialog gone (an alert left open names the field it refused), the text is read back.
  wait_none "^$TITLE\$" 5 || { import -window root "$WORK/$NAME-refused.png"; fail "$NAME: the dialog is still open after OK"; }
  back_to_program
  IFS=';' read -ra LINES_WRITTEN <<< "$WRITTEN"
  TEXT=$(wait_for_text "^${LINES_WRITTEN[-1]}\$" 20) || fail "$NAME: no '${LINES_WRITTEN[-1]}' written: $(printf '%s\n' "$TEXT" | tail -n +$BEFORE)"
  [ -n "$OUTPUT" ] && { TEXT=$(wait_for_text "$OUTPUT" 30) || fail "$NAME: no '$OUTPUT' in its output: $(printf '%s\n' "$TEXT" | tail -n +$BEFORE)"; }
  NEW=$(printf '%s\n' "$TEXT" | tail -n +$BEFORE)
  printf '%s\n' "$NEW" > "$WORK/$NAME.txt"
  for line in "${LINES_WRITTEN[@]}"; do
    grep -Eqx -- "$line" "$WORK/$NAME.txt" || fail "$NAME: no '$line' written: $NEW"
  done
  grep -q '^## ' "$WORK/$NAME.txt" && fail "$NAME: its text gave an error: $NEW"
done <<< "$WIZARDS"
TEXT_OF=

# After END(RESET) the dialog opens with no alert (the keyboard is its own), the series it
# remembered (X1 X2) gone from its list; Cancel never checks the fields: an unknown name
# typed, then its Cancel button, and the dialog goes with no alert.
back_to_program
run_lines $'\nEND(RESET)\nDISPLAY "RESET DONE"' 1 0
wait_for_text '^RESET DONE$' 20 >/dev/null || fail "END(RESET) did not run"
menu_dialog t m '^GARCH \(multivariate\)$' 'multivariate GARCH dialog'
wait_for_focus "$DIALOG" || { import -window root "$WORK/garch_mv_open_alert.png"; fail "the dialog opened under an alert"; }
# An empty field copies nothing: the text is then empty.
FIELD=$(window_text)
[ -z "$FIELD" ] || fail "the variables field kept '$FIELD' after END(RESET)"
xdotool key ctrl+a
xdotool type NOSUCH
import -window root "$WORK/garch_mv_cancel.png"
xdotool mousemove --window "$DIALOG" 361 347 click 1
wait_none '^GARCH \(multivariate\)$' 5 || { import -window root "$WORK/garch_mv_cancel_refused.png"; fail "the dialog stayed open after Cancel"; }
xdotool search --onlyvisible --name '^zotapro$' >/dev/null 2>&1 &&
  { import -window root "$WORK/garch_mv_cancel_alert.png"; fail "Cancel gave an alert"; }
wait_for_focus "$WINDOW" || fail "the program window did not take the keyboard back after Cancel"

stop_zotapro
echo "wizards reached: $(printf '%s\n' "$WIZARDS" | cut -d'|' -f1 | tr '\n' ' ')"
