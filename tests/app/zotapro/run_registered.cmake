# Instructions whose handlers are installed at start-up, run end to end: ALLOCATE and
# SCRATCH, END(RESET) (refused inside compiled code, whose storage it would free), and
# ENVIRONMENT PRO=, which reads the procedure library at once.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_program name text)
  file(WRITE ${WORK}/${name}.zpf "${text}")
  execute_process(COMMAND ${ZOTAPRO} RUN ${WORK}/${name}.zpf RESULT_VARIABLE rc)
  file(READ ${WORK}/${name}.lst listing)
  set(rc ${rc} PARENT_SCOPE)
  set(listing "${listing}" PARENT_SCOPE)
endfunction()

function(expect_run name text status pattern)
  run_program(${name} "${text}")
  if(NOT rc EQUAL ${status} OR NOT listing MATCHES "${pattern}")
    message(FATAL_ERROR "${name}.zpf exited with ${rc} (expected ${status}), listing:\n${listing}")
  endif()
endfunction()

expect_run(allocate
  "ALLOCATE 2 100\nDISPLAY \"rows\" %ROWS(%X) \"columns\" %COLS(%X)\nSCRATCH 3 1 10 FIRST\nDISPLAY \"offset\" FIRST\n"
  0 "rows 100 columns 2.*offset 2")

# The name declared before the reset is free again after it.
expect_run(reset
  "DECLARE INTEGER N\nEND(RESET)\nDECLARE REAL N\nCOMPUTE N = 1.5\nDISPLAY \"N is\" N\n"
  0 "N is 1.50000")
expect_run(reset_in_block
  "DO I = 1, 2\nEND(RESET)\nENDDO\n"
  1 "## END.RESET. is not allowed in a compiled block")
expect_run(reset_in_procedure
  "PROCEDURE P\nEND(RESET)\nEND\nEXECUTE P\nDISPLAY \"not reached\"\n"
  1 "## END.RESET. is not allowed in a compiled block")
if(listing MATCHES "not reached\n")
  message(FATAL_ERROR "the run went on after the refused reset:\n${listing}")
endif()

file(WRITE ${WORK}/library.zpf "DISPLAY \"library read\"\nPROCEDURE FROMLIB\nDISPLAY \"in FROMLIB\"\nEND\n")
expect_run(uses_library
  "ENVIRONMENT PRO=${WORK}/library.zpf\nDISPLAY \"after\"\nEXECUTE FROMLIB\n"
  0 "library read.*after.*in FROMLIB")
