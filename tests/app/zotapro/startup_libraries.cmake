# The program does not load, at start-up, a library that is opened on first use: none of
# them is among the libraries it needs (each would be bound in every run of every program).
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${OBJDUMP} -p ${ZOTAPRO} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump cannot read ${ZOTAPRO}")
endif()
string(REGEX MATCHALL "NEEDED +[^ \n]+" needed "${dump}")
if(NOT needed)
  message(FATAL_ERROR "no NEEDED entry read from ${ZOTAPRO}")
endif()
foreach(soname ${LATE})
  if("${needed}" MATCHES "NEEDED +${soname}")
    message(FATAL_ERROR "${soname} is linked into zotapro: it would load at every start")
  endif()
endforeach()
# Nor does anything it needs bring one in: an empty program loads none of them at all.
file(WRITE ${WORK}/empty.zpf "")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${ZOTAPRO} RUN empty.zpf
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE loads TIMEOUT 60)
if(NOT rc STREQUAL "0" OR NOT loads MATCHES "file=libc.so.6")
  message(FATAL_ERROR "the empty program did not run as expected (exit ${rc}):\n${loads}")
endif()
foreach(soname ${LATE})
  if("${loads}" MATCHES "file=${soname} ")
    message(FATAL_ERROR "${soname} is loaded by an empty program")
  endif()
endforeach()
# A batch run never maps the graphical toolkit.
if("${loads}" MATCHES "file=[^ \n]*libQt")
  message(FATAL_ERROR "an empty batch program maps a Qt library:\n${loads}")
endif()

# The matrix library, opened by the first large product, leaves the environment of the
# programs a run starts afterwards as the user set it.
file(WRITE ${WORK}/product.zpf "DECLARE RECTANGULAR A B\nDIMENSION A(40,40)\n"
  "COMPUTE A = %CONST(1.0)\nCOMPUTE B = A*A\nOS \"echo env=$OPENBLAS_NUM_THREADS. > env.txt\"\n")
foreach(value 5 unset)
  if(value STREQUAL "unset")
    set(expected "env=.")
    set(env -E env --unset=OPENBLAS_NUM_THREADS)
  else()
    set(expected "env=${value}.")
    set(env -E env OPENBLAS_NUM_THREADS=${value})
  endif()
  file(REMOVE ${WORK}/env.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} ${env} ${ZOTAPRO} RUN product.zpf
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
  file(READ ${WORK}/env.txt seen)
  if(NOT rc STREQUAL "0" OR NOT seen STREQUAL "${expected}\n")
    message(FATAL_ERROR "environment after the first product: ${seen} (exit ${rc})")
  endif()
endforeach()
message(STATUS "none of ${LATE} is needed at start-up")
