# The layering check on a small tree with includes that point up (a lower floor, an earlier
# stage, a sibling; in angle brackets, through "..", with a comment inside the directive,
# from .hh, .ipp, .inc, .inl, .tpp and .def files; of test and benchmark code; the interpreter
# from the desktop's framework; the interpreter's state, a handler and anything past the
# session facade from the desktop's shell; a later stage of the desktop from an earlier one;
# Qt outside gui/) and includes it cannot follow (absolute paths,
# a macro's name) among allowed ones: it must fail and list exactly those.
execute_process(COMMAND ${PYTHON} ${SRC}/tools/check_layering.py ${SRC}/tests/tools/layering_fixture
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}")
endif()
foreach(expected
    "base/upward.h:3: includes language/code/coding.h"
    "language/parser/reads_frontend.h:3: includes language/frontend/source_stack.h"
    "numerics/sibling.cpp:2: includes framework/application.h"
    "base/angle.h:3: includes instructions/regression/linreg_instruction.h"
    "base/climbs.cpp:2: includes instructions/regression/linreg_instruction.h"
    "base/upward_hh.hh:2: includes language/code/coding.h"
    "base/upward_ipp.ipp:2: includes language/code/coding.h"
    "base/upward_inc.inc:2: includes language/code/coding.h"
    "numerics/uses_tests.cpp:2: includes tests/base/io_test_support.h"
    "numerics/uses_tests.cpp:3: includes bench/bench_main.h"
    "base/upward_inl.inl:2: includes language/code/coding.h"
    "base/upward_tpp.tpp:2: includes language/code/coding.h"
    "base/upward_def.def:2: includes language/code/coding.h"
    "base/commented.h:2: includes language/code/coding.h"
    "base/commented.h:3: includes language/code/coding.h"
    "base/absolute.h:2: includes /work/tree/instructions/regression/linreg_instruction.h"
    "base/absolute.h:3: includes /usr/include/stdio.h"
    "base/macro.h:3: includes what a macro names"
    "gui/framework/reaches_up.cpp:2: includes language/interpreter/runs.h"
    "gui/shell/past_the_facade.cpp:2: includes language/workspace/series.h"
    "gui/shell/past_the_facade.cpp:3: includes language/interpreter/runs.h"
    "gui/shell/past_the_facade.cpp:4: includes instructions/regression/linreg_instruction.h"
    "gui/wizards/writes_into_shell.cpp:2: includes gui/shell/zota_text_document.h"
    "gui/dialogs/uses_a_window.cpp:2: includes gui/graph_window/graph_window.h"
    "base/uses_qt.cpp:2: includes QtCore/qstring.h: only gui/ may use Qt")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not listed: ${expected}\noutput:\n${out}${err}")
  endif()
endforeach()
string(REGEX MATCHALL "includes " listed "${out}")
list(LENGTH listed count)
if(NOT count EQUAL 25)
  message(FATAL_ERROR "expected 25 offending includes, got ${count}:\n${out}${err}")
endif()
