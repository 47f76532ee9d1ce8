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
