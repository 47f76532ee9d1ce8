# Hostile programs run end to end, each under a time limit: every one ends within seconds,
# either with its sound result and exit 0 or with a numbered message and a non-zero exit.
# Bytes a CMake string cannot hold (NUL) are written by printf.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures "")

# Runs WORK/name.zpf; rc, the listing, and what went to the error stream.
function(run_file name)
  execute_process(COMMAND ${ZOTAPRO} RUN ${WORK}/${name}.zpf TIMEOUT 60
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  set(listing "")
  if(EXISTS ${WORK}/${name}.lst)
    file(READ ${WORK}/${name}.lst listing)
  endif()
  set(rc "${rc}" PARENT_SCOPE)
  set(listing "${listing}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# status "ok": exit 0 and the listing matches pattern; "message": exit 1 (not a crash or a
# time-out) and the listing matches pattern; "message_or_na": that, or exit 0 and "NA" shown;
# "ends": exit 0 or 1, whatever the listing.
function(check name status pattern)
  run_file(${name})
  set(good FALSE)
  if(status STREQUAL "ok" AND rc STREQUAL "0" AND listing MATCHES "${pattern}")
    set(good TRUE)
  elseif(status MATCHES "^message" AND rc STREQUAL "1" AND listing MATCHES "${pattern}")
    set(good TRUE)
  elseif(status STREQUAL "message_or_na" AND rc STREQUAL "0" AND listing MATCHES "\nNA\n")
    set(good TRUE)
  elseif(status STREQUAL "ends" AND (rc STREQUAL "0" OR rc STREQUAL "1"))
    set(good TRUE)
  endif()
  if(NOT good)
    set(failures "${failures}\n${name}: exit ${rc} (wanted ${status} /${pattern}/):\n${listing}${err}"
      PARENT_SCOPE)
  endif()
endfunction()

function(expect name text status pattern)
  file(WRITE ${WORK}/${name}.zpf "${text}")
  check(${name} ${status} "${pattern}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# As expect, the text given to printf (so "\000" is a NUL byte).
function(expect_bytes name text status pattern)
  execute_process(COMMAND printf "${text}" OUTPUT_FILE ${WORK}/${name}.zpf)
  check(${name} ${status} "${pattern}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Control characters and the byte-order mark.
expect_bytes(nul_delete "DELETE A\\000B\\nDISPLAY \"after\"\\n" message
  "## Character code 0 cannot stand in a program \\(line 1, column 9\\)")
expect_bytes(nul_catalog "CATALOG A\\000\\n" message "## Character code 0 .*column 10")
expect_bytes(control_in_text "DISPLAY \"a\\033b\"\\n" message
  "DISPLAY \"a\\?b\"\n+## Character code 27 cannot stand in a program \\(line 1, column 11\\)")
# The error marker follows a whole UTF-8 character, never a part of one.
expect(marker_after_character "COMPUTE X = 1 + été\n" message "1 \\+ é<<<<\n## ")
expect_bytes(byte_order_mark "\\357\\273\\277DISPLAY \"marked\"\\n" ok "\nmarked")

# Draws with parameters no generator can serve: the draw's message or NA, never a loop. The
# lognormal and truncated normal draws have finite answers for some of these (a huge mean, a
# zero spread), so they need only end.
foreach(value 0 -1 %NA 1e308 1e308*10)
  foreach(draw "%RANGAMMA(@)" "%RANCHISQR(@)" "%RANT(@)" "%RANBETA(@,1.0)" "%RANBETA(1.0,@)"
               "%RANDIRICHLET(||@,1.0||)" "%RANMVT(%IDENTITY(2),@)" "%RANWISHART(2,@)"
               "%RANLOGNORMAL(@,1.0)" "%RANTRUNCATE(0.0,@,-1.0,1.0)")
    string(REPLACE "@" "${value}" call "${draw}")
    string(MAKE_C_IDENTIFIER "draw_${call}" name)
    set(status message_or_na)
    if(draw MATCHES "LOGNORMAL|TRUNCATE")
      set(status ends)
    endif()
    expect(${name} "COMPUTE X = ${call}\nDISPLAY X\n" ${status}
      "## Invalid parameter or dimension")
  endforeach()
endforeach()

# Program files that are not regular files, and a file that sources itself.
execute_process(COMMAND ${ZOTAPRO} RUN ${WORK} TIMEOUT 60 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "1" OR NOT err MATCHES "is not a regular file" OR EXISTS ${WORK}.lst)
  set(failures "${failures}\nRUN of a folder: exit ${rc}: ${err}")
endif()
execute_process(COMMAND ${ZOTAPRO} RUN /dev/zero TIMEOUT 60 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "1" OR NOT err MATCHES "is not a regular file")
  set(failures "${failures}\nRUN of /dev/zero: exit ${rc}: ${err}")
endif()
execute_process(COMMAND mkfifo ${WORK}/fifo.zpf)
execute_process(COMMAND ${ZOTAPRO} RUN ${WORK}/fifo.zpf TIMEOUT 60 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "1" OR NOT err MATCHES "is not a regular file")
  set(failures "${failures}\nRUN of a FIFO: exit ${rc}: ${err}")
endif()
file(MAKE_DIRECTORY ${WORK}/folder)
expect(source_dot "SOURCE .\n" message "## \\. is not a regular file")
expect(source_folder "SOURCE folder\n" message "## folder is not a regular file")
expect(source_fifo "SOURCE fifo.zpf\n" message "## fifo.zpf is not a regular file")
expect(source_device "SOURCE /dev/zero\n" message "## /dev/zero is not a regular file")
expect(self "DISPLAY \"level\"\nSOURCE self.zpf\n" message
  "## self.zpf is not read: program files are nested 201 deep already")

# Values that were silently wrong.
set(nines "999999999999999999999999999999999999999999999999999999999999")
expect(long_literal "COMPUTE X = ${nines}.0 / 1e59\nDISPLAY \"ratio\" X\n" ok "ratio 10.0000")
expect(long_value "COMPUTE X = %VALUE(\"${nines}\") / 1e59\nDISPLAY \"ratio\" X\n" ok
  "ratio 10.0000")
file(WRITE ${WORK}/defined.zpf "COMPUTE Y = X / 1e59\nDISPLAY \"ratio\" Y\n")
execute_process(COMMAND ${ZOTAPRO} RUN ${WORK}/defined.zpf -DX=${nines} TIMEOUT 60
  RESULT_VARIABLE rc)
file(READ ${WORK}/defined.lst listing)
if(NOT rc STREQUAL "0" OR NOT listing MATCHES "ratio 10.0000")
  set(failures "${failures}\n-D of 60 nines: exit ${rc}: ${listing}")
endif()
set(big 9223372036854775807)
expect(clamped_pieces
  "DISPLAY %LEFT(\"abc\",${big}) %MID(\"abc\",2,${big}) %RIGHT(\"abc\",${big})\n" ok
  "\nabc bc abc\n")
foreach(overflow "${big}+1" "-${big}-2" "${big}*2" "2**63" "(-${big}-1)/(-1)" "-(-${big}-1)")
  string(MAKE_C_IDENTIFIER "overflow_${overflow}" name)
  expect(${name} "DECLARE INTEGER I\nCOMPUTE I = ${overflow}\nDISPLAY I\n" message
    "## INTEGER overflow")
endforeach()
string(REPEAT "IF 1\n" 32768 deep)
expect(nested_too_deep "{\n${deep}DISPLAY 1\n}\n" message "## Blocks are nested more than 32767 deep")
# Empty matrices copied whole: no storage to copy from.
set(empty "DECLARE RECTANGULAR RA\nDECLARE RECTANGULAR RB\nCOMPUTE RB = RA\n")
string(APPEND empty "DECLARE SYMMETRIC SA\nDECLARE SYMMETRIC SB\nCOMPUTE SB = SA\n")
expect(empty_copies "${empty}DISPLAY \"sizes\" %ROWS(RB) %ROWS(SB)\n" ok "sizes 0 0")
# Long lines: a sum of 20000 terms and a comma list of 20000 assignments (their speed is
# in bench/parser.cpp).
string(REPEAT "+1" 19999 terms)
expect(long_sum "COMPUTE X = 1${terms}\nDISPLAY \"sum\" X\n" ok "sum 20000")
string(REPEAT "X=X+1," 19999 steps)
expect(long_comma_list "COMPUTE X = 0\nCOMPUTE ${steps}X=X+1\nDISPLAY \"count\" X\n" ok
  "count 20000")
expect(julian_year "COMPUTE X = %YMDJULIAN(1e9,1,1)\n" message "## year is 1e\\+09 but must be")

if(failures)
  message(FATAL_ERROR "hostile programs:${failures}")
endif()
