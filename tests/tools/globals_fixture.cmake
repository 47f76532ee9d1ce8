# The globals check on a library with an unlisted writable global: it must fail naming that
# global alone, not the listed one, the constant or the thread's own.
execute_process(COMMAND ${PYTHON} ${SRC}/tools/check_globals.py
  ${SRC}/tests/tools/globals_fixture/allowlist.txt ${NM} ${LIBRARY}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a library with an unlisted writable global:\n${out}")
endif()
string(FIND "${out}" "zota::fixtureCounter is a writable external global" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the unlisted global was not named:\n${out}${err}")
endif()
foreach(passed fixtureCache kFixtureLimit fixtureScratch)
  string(FIND "${out}" "${passed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${passed} was listed:\n${out}")
  endif()
endforeach()
