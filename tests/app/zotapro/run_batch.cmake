# Batch runs end to end: the listing appears beside the program, and a run that ends on an
# error exits non-zero with the message in the listing.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SRC}/examples/sample.zpf DESTINATION ${WORK})
execute_process(COMMAND ${ZOTAPRO} RUN ${WORK}/sample.zpf RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zotapro RUN sample.zpf exited with ${rc}")
endif()
if(NOT EXISTS ${WORK}/sample.lst)
  message(FATAL_ERROR "no listing sample.lst")
endif()

# Loops, a procedure with options and a function.
file(COPY ${SRC}/examples/loops.zpf DESTINATION ${WORK})
execute_process(COMMAND ${ZOTAPRO} RUN ${WORK}/loops.zpf RESULT_VARIABLE rc)
file(READ ${WORK}/loops.lst listing)
if(NOT rc EQUAL 0 OR NOT listing MATCHES "halved sum to 4 15.00000"
   OR NOT listing MATCHES "pass 3 squared length of 8 4 is 80.00000")
  message(FATAL_ERROR "loops.zpf exited with ${rc}: ${listing}")
endif()

# Longley's regression: the certified coefficients, the exclusion test and the robust
# standard errors (tests/app/zotapro/longley_reference.R).
file(COPY ${SRC}/examples/longley.zpf ${SRC}/examples/longley.csv DESTINATION ${WORK})
execute_process(COMMAND ${ZOTAPRO} RUN ${WORK}/longley.zpf RESULT_VARIABLE rc)
file(READ ${WORK}/longley.lst listing)
foreach(expected
    "1. Constant                         -3482.258635 890.42038361 -3.910802918   0.00356040"
    "5. ARMED                               -0.010332   0.00214274 -4.821985310   0.00094437"
    "7. YEAR                                 1.829151   0.45547850  4.015889813   0.00303680"
    "F\\(2,9\\)=      0.80322 with Significance Level 0.47756111"
    "With Heteroscedasticity-Consistent \\(Eicker-White\\) Standard Errors"
    "1. Constant                         -52.07147384 12.800128280 -4.068043124"
    "4. UNEMPLOYED                        -0.00031035  0.000058072 -5.344172596")
  if(NOT listing MATCHES "${expected}")
    message(FATAL_ERROR "longley.zpf: not listed: ${expected}\n${listing}")
  endif()
endforeach()
if(NOT rc EQUAL 0 OR listing MATCHES "## ")
  message(FATAL_ERROR "longley.zpf exited with ${rc}: ${listing}")
endif()
# The report it exports is a workbook (a zip container) beside the program.
file(READ ${WORK}/longley.xlsx head LIMIT 2 HEX)
if(NOT head STREQUAL "504b")
  message(FATAL_ERROR "longley.zpf wrote no workbook")
endif()

file(WRITE ${WORK}/bad.zpf "* a comment\nNOSUCHWORD 1 2\n")
execute_process(COMMAND ${ZOTAPRO} -run ${WORK}/bad.zpf RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "a failing program exited with 0")
endif()
file(READ ${WORK}/bad.lst listing)
if(NOT listing MATCHES "## ")
  message(FATAL_ERROR "the listing holds no message: ${listing}")
endif()

# A program that cannot be opened gives no run and no listing.
execute_process(COMMAND ${ZOTAPRO} RUN ${WORK}/missing.zpf RESULT_VARIABLE rc)
if(EXISTS ${WORK}/missing.lst)
  message(FATAL_ERROR "a listing was made for a missing program")
endif()

# Report variables in a program: global, in an array, local to a procedure, released.
file(COPY ${SRC}/examples/reports.zpf DESTINATION ${WORK})
execute_process(COMMAND ${ZOTAPRO} RUN ${WORK}/reports.zpf RESULT_VARIABLE rc)
file(READ ${WORK}/reports.lst listing)
if(NOT rc EQUAL 0 OR NOT listing MATCHES "reports released")
  message(FATAL_ERROR "reports.zpf exited with ${rc}: ${listing}")
endif()
