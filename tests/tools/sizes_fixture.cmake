# The function size check on a small tree: a function past the limit that the allow-list does
# not name and a stale entry must both be listed, the named long function must not.
execute_process(COMMAND ${PYTHON} ${SRC}/tools/check_function_sizes.py ${SRC}/tests/tools/sizes_fixture
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with a long function:\n${out}")
endif()
foreach(expected "numerics/long.cpp: TooLong is 114 lines"
                 "tools/long_functions.allow:3: numerics/long.cpp Short is not over")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not listed: ${expected}\noutput:\n${out}${err}")
  endif()
endforeach()
string(FIND "${out}" "Allowed" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the allowed function was listed:\n${out}")
endif()
