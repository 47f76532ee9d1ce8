# The layering check on a small tree with three includes that point up (a lower floor, an
# earlier stage, a sibling) among allowed ones: it must fail and list exactly those three.
execute_process(COMMAND ${PYTHON} ${SRC}/tools/check_layering.py ${SRC}/tests/tools/layering_fixture
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}")
endif()
foreach(expected
    "base/upward.h:3: includes language/code/coding.h"
    "language/parser/reads_frontend.h:3: includes language/frontend/source_stack.h"
    "numerics/sibling.cpp:2: includes framework/application.h")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not listed: ${expected}\noutput:\n${out}${err}")
  endif()
endforeach()
string(REGEX MATCHALL "includes " listed "${out}")
list(LENGTH listed count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "expected 3 offending includes, got ${count}:\n${out}${err}")
endif()
