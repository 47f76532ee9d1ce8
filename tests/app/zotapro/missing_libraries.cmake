# With the libraries opened on first use missing, each format that needs one is refused with
# its numbered message (the program ends with status 1, no crash, no file written), as are a
# graph file and a large matrix product, and a page fetch fails as a fetch does. The
# libraries are hidden by empty files bound over them in a mount namespace of the run's own;
# where that cannot be made (not root), the test is skipped.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${DATA}/datafiles/pandas.dta ${DATA}/datafiles/scipy_v5.mat DESTINATION ${WORK})
file(WRITE ${WORK}/empty.so "")
file(WRITE ${WORK}/dta.zpf "OPEN DATA pandas.dta\nDATA(FORMAT=DTA,ORG=COL) 1 4 GDP COUNT\n")
file(WRITE ${WORK}/mat.zpf "OPEN DATA scipy_v5.mat\nDATA(FORMAT=MAT,ORG=COL,SHEET=\"X\") 1 3 X1 X2\n")
file(WRITE ${WORK}/xlsx.zpf "ALLOCATE 3\nSET X = T\nOPEN COPY out.xlsx\nCOPY(FORMAT=XLSX) / X\n")
file(WRITE ${WORK}/odbc.zpf "ALLOCATE 3\nDATA(FORMAT=ODBC,ORG=COL,SQL=\"DSN=none;SELECT 1\") / X\n")
file(WRITE ${WORK}/http.zpf "HTTP(URL=\"http://127.0.0.1:9/x\")\nDISPLAY \"after\"\n")
file(WRITE ${WORK}/graph.zpf "ALLOCATE 12\nSET X = T\nGSAVE(FORMAT=PNG) \"g*.png\"\nGRAPH 1\n# X\n")
file(WRITE ${WORK}/product.zpf
  "DECLARE RECTANGULAR A B\nDIMENSION A(40,40)\nCOMPUTE A = %CONST(1.0)\nCOMPUTE B = A*A\n")

set(hide "")
foreach(path ${LATE})
  string(APPEND hide "mount --bind ${WORK}/empty.so ${path} && ")
endforeach()
execute_process(COMMAND unshare -m sh -c "${hide}true" RESULT_VARIABLE can)
if(NOT can STREQUAL "0")
  message(STATUS "no private mount namespace here: skipped")
  return()
endif()

foreach(case "dta;1;FORMAT=DTA without" "mat;1;FORMAT=MAT without" "xlsx;1;FORMAT=XLSX without"
             "odbc;1;FORMAT=ODBC without" "http;0;cannot be opened" "graph;1;without lib"
             "product;1;Matrix algebra without")
  list(GET case 0 name)
  list(GET case 1 status)
  list(GET case 2 text)
  execute_process(COMMAND unshare -m sh -c "${hide}exec ${ZOTAPRO} RUN ${name}.zpf"
    WORKING_DIRECTORY ${WORK} TIMEOUT 60 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  file(READ ${WORK}/${name}.lst listing)
  if(NOT rc STREQUAL status OR NOT listing MATCHES "## [^\n]*${text}")
    message(FATAL_ERROR "${name}: exit ${rc}, listing:\n${listing}")
  endif()
endforeach()
if(EXISTS ${WORK}/out.xlsx OR EXISTS ${WORK}/g1.png)
  message(FATAL_ERROR "a file was written without its library")
endif()
