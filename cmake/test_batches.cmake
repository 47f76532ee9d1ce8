# Test programs, and the floors' libraries under them, compiled a few files to a unit: most of
# a file's compile time is the tree's and the test framework's headers, which a batch then
# reads once. scripts/test.sh builds its trees so (the sanitized, the thread checker's and the
# fuzz tree: most of CI's time on a small machine); a developer's build and the README's
# Release tree compile file by file unless they ask (-DZOTA_TEST_BATCHES=ON). The GUI's
# libraries are batched too; their own files stay on the list as headers only, for the moc and
# uic steps, which read each source's own includes.
#
# A batch is a generated file of #include lines naming each source by its path under the source
# folder, found through -I of that folder: the compiler cache takes that path relative to the
# source folder, so a fresh clone elsewhere still hits. A new file moves only the later batches
# of its own folder.
option(ZOTA_TEST_BATCHES "Compile the test programs' and the floors' files a few to a unit" OFF)
set(ZOTA_TEST_BATCH_SIZE 8 CACHE STRING "Files to a unit when ZOTA_TEST_BATCHES is on")

# Files that cannot share a unit: their file-local helpers take a name another file's helpers
# or a shared test header also take. Each is compiled alone.
set(ZOTA_TEST_FILES_ALONE
  tests/app/zotapro/test_input_programs.cpp
  tests/app/zotapro/test_model_programs.cpp
  tests/app/zotapro/test_nonlinear_programs.cpp
  tests/app/zotapro/test_plot_programs.cpp
  tests/app/zotapro/test_polynomial_programs.cpp
  tests/app/zotapro/test_procedure_programs.cpp
  tests/app/zotapro/test_selection_programs.cpp
  tests/base/test_calendar_days.cpp
  tests/base/test_fmt.cpp
  tests/base/test_fortran.cpp
  tests/datafiles/test_spreadsheets.cpp
  tests/datafiles/test_text_tables.cpp
  tests/estimators/garch/test_garch_model.cpp
  tests/estimators/panel/test_panel.cpp
  tests/estimators/quantile/test_entering_observation.cpp
  tests/estimators/quantile/test_l1_steps.cpp
  tests/estimators/spectral/test_spectral_kernels.cpp
  tests/instructions/graphs/test_graph_files.cpp
  tests/instructions/graphs/test_graph_instruction.cpp
  tests/instructions/graphs/test_graph_settings.cpp
  tests/instructions/limited/test_censored.cpp
  tests/instructions/panel/test_panel_instruction.cpp
  tests/instructions/panel/test_pregress.cpp
  tests/language/parser/test_parser_forms.cpp
  tests/language/parser/test_parser_names.cpp
  tests/language/workspace/test_matrix.cpp
  tests/language/workspace/test_matrix_views.cpp
  tests/numerics/distributions/test_distributions.cpp
  tests/numerics/distributions/test_distributions_discrete.cpp
  tests/numerics/distributions/test_distributions_ged.cpp
  tests/numerics/distributions/test_distributions_noncentral.cpp
  tests/numerics/distributions/test_gamma.cpp
  tests/numerics/distributions/test_normal.cpp
  tests/numerics/optimisers/test_optimiser_record.cpp
  tests/numerics/optimisers/test_programs.cpp
  tests/online/test_fred_programs.cpp
  tests/online/test_online_security.cpp
  tests/reports/test_report_store.cpp
  tests/reports/test_report_text.cpp
  tests/zotadata/test_zotadata_appl.cpp
  tests/zotadata/test_zotadata_graphs.cpp
  tests/zotadata/test_zotadata_transfer.cpp
  tests/app/zotapro/test_written_file_programs.cpp
  tests/datafiles/test_round_trips.cpp
  tests/gui/test_forecast_wizard_ranges.cpp
  tests/gui/test_fred_series_formats.cpp
  tests/gui/test_interpreter_dialogs.cpp
  tests/gui/test_proc_updater.cpp
  tests/gui/test_quick_stats.cpp
  tests/gui/test_report_queue.cpp
  tests/gui/test_report_window.cpp
  tests/gui/test_selection.cpp
  tests/gui/test_wizards_regression.cpp
  tests/gui/test_wizards_stats.cpp
  tests/gui/test_wizards_timeseries.cpp
  tests/gui/test_wizards_ts.cpp
  tests/gui/test_wizards_modal.cpp
  tests/gui/test_wizards_procedures.cpp
  tests/instructions/timeseries/test_steps_uforecast.cpp
  # Each takes a helper's or a constant's name that a neighbour of its unit takes too, or
  # calls such a helper (scripts/check_batches.py finds the overloads, which compile).
  tests/app/zotapro/test_censored_programs.cpp
  tests/app/zotapro/test_estimate_programs.cpp
  tests/gui/test_series_list.cpp
  tests/instructions/data/test_edit_programs.cpp
  tests/numerics/linalg/test_eigen_sym.cpp
  tests/numerics/linalg/test_svd.cpp
  tests/app/zotapro/test_formula_programs.cpp
  tests/functions/test_scalar.cpp
  tests/gui/test_text_marks.cpp
  tests/gui/test_text_document.cpp
  tests/instructions/program/test_declarations.cpp
  tests/instructions/regression/test_linreg.cpp

  # The floors' own files, which the test trees batch too (not the README's Release tree):
  # each defines a file-local name (unnamed namespace or static: kMaxRows, ConstraintsAt,
  # Packed, TempDoubles, Work, Slot...) that an earlier file of its folder's unit also
  # defines, or an overload that makes a call of such a file ambiguous.
  base/textsource.cpp
  datafiles/spreadsheets/xlsx_reader.cpp
  estimators/garch/garch_multivariate.cpp
  estimators/nonlinear/nonlinear_least_squares.cpp
  estimators/var/var_least_squares.cpp
  functions/decompositions.cpp
  functions/matrix/products.cpp
  functions/models.cpp
  functions/sequences.cpp
  instructions/data/data_instruction.cpp
  instructions/graphs/graph_instruction.cpp
  instructions/nonlinear/maximize.cpp
  instructions/program/overlay_instruction.cpp
  instructions/regression/initial_instruction.cpp
  instructions/regression/pls_instruction.cpp
  instructions/regression/restriction_general.cpp
  instructions/systems/nlsystem.cpp
  instructions/systems/vcv_instructions.cpp
  instructions/timeseries/forecast_setup.cpp
  language/eval/scalar_statement.cpp
  language/frontend/instruction_lookup.cpp
  language/frontend/source_stack.cpp
  numerics/distributions/multivariate.cpp
  # And each that overloads such a name or whose later neighbours call one, which the
  # compiler takes without a word and may prefer: the XLS reader's Damaged(const char*)
  # took the DBF reader's calls of its own Damaged(std::string), and a damaged DBF file got
  # the XLS file's message.
  # scripts/check_batches.py finds these in a configured tree; scripts/test.sh runs it.
  datafiles/spreadsheets/biff8_writer.cpp
  datafiles/spreadsheets/dbf.cpp
  datafiles/spreadsheets/dif.cpp
  functions/distributions.cpp
  numerics/distributions/extreme.cpp
  online/oecd_series.cpp
  functions/control.cpp
  instructions/data/input_instructions.cpp
  instructions/limited/ldv_instruction.cpp
  language/parser/lexer.cpp
  # The GUI's: a file-local helper of the same name as an earlier file's of its unit.
  gui/wizards/regression_base.cpp
  gui/wizards/regression_tests_wizard.cpp)

# Shared test headers that define one name differently (the message an action raised): a
# file that includes one shares its unit only with files that include the same one.
set(ZOTA_TEST_HEADERS_APART eval_test_support.h frontend_test_support.h series_test_support.h)

# Writes the batch of ${key} numbered by how many that key had, and puts it on the list.
macro(_zota_flush_batch)
  if(_n GREATER 0)
    if(NOT DEFINED _count_${_key})
      set(_count_${_key} 0)
    endif()
    set(_file ${CMAKE_CURRENT_BINARY_DIR}/test_batches/${target}/${_key}_${_count_${_key}}.cpp)
    math(EXPR _count_${_key} "${_count_${_key}} + 1")
    # Written only when it changes, so a configure does not rebuild every batch.
    set(_old "")
    if(EXISTS ${_file})
      file(READ ${_file} _old)
    endif()
    if(NOT _old STREQUAL _content)
      file(WRITE ${_file} "${_content}")
    endif()
    list(APPEND _new ${_file})
  endif()
  set(_content "")
  set(_n 0)
  set(_aliases_in_batch "")
endmacro()

function(zota_batch_test_sources target)
  if(NOT ZOTA_TEST_BATCHES)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  # A batch is a run of neighbouring files of one folder, so the program's files keep their
  # order (the test framework runs the tests in the order their files are linked, and some
  # tests still lean on what an earlier one left).
  set(_new)
  set(_content "")
  set(_n 0)
  set(_key "")
  set(_aliases_in_batch "")
  foreach(_s ${_sources})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_s})
    # Generated files (in the build folder) and files with options of their own (the thread
    # checker's exceptions) are compiled alone, as are the listed ones.
    set(_alone FALSE)
    get_source_file_property(_own_options ${_s} COMPILE_OPTIONS)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${_s} NORMALIZE _generated)
    if(_generated OR _own_options OR _rel MATCHES "^\\.\\./" OR NOT _rel MATCHES "\\.cpp$"
       OR _rel IN_LIST ZOTA_TEST_FILES_ALONE OR _rel MATCHES "/test_main\\.cpp$")
      set(_alone TRUE)
    endif()
    if(_alone)
      _zota_flush_batch()
      list(APPEND _new ${_s})
      continue()
    endif()
    get_filename_component(_dir ${_rel} DIRECTORY)
    foreach(_h ${ZOTA_TEST_HEADERS_APART})
      file(STRINGS ${_s} _uses REGEX "#include \"([^\"]*/)?${_h}\"" LIMIT_COUNT 1)
      if(_uses)
        string(REPLACE ".h" "" _h ${_h})
        set(_dir "${_dir}/${_h}")
        break()
      endif()
    endforeach()
    string(MAKE_C_IDENTIFIER "${_dir}" _this)
    # A unit holds one file of each file-local namespace alias (the dialogs' "it" for their
    # item numbers), and one that opens a dialog's item numbers to the whole file.
    file(STRINGS ${_s} _aliases REGEX "^( *namespace [A-Za-z_][A-Za-z_0-9]* = |using namespace item::)")
    list(TRANSFORM _aliases REPLACE "^ *namespace ([A-Za-z_0-9]+) = .*" "\\1")
    list(TRANSFORM _aliases REPLACE "^using namespace item::.*" "using item")
    set(_clash FALSE)
    foreach(_a ${_aliases})
      if(_a IN_LIST _aliases_in_batch)
        set(_clash TRUE)
      endif()
    endforeach()
    if(NOT _this STREQUAL _key OR _n EQUAL ZOTA_TEST_BATCH_SIZE OR _clash)
      _zota_flush_batch()
      set(_key ${_this})
    endif()
    list(APPEND _aliases_in_batch ${_aliases})
    string(APPEND _content "#include \"${_rel}\"\n")
    math(EXPR _n "${_n} + 1")
  endforeach()
  _zota_flush_batch()
  # A batch that an earlier configure wrote and this one did not is stale (and would mislead
  # scripts/check_batches.py).
  file(GLOB _written ${CMAKE_CURRENT_BINARY_DIR}/test_batches/${target}/*.cpp)
  foreach(_file ${_written})
    if(NOT _file IN_LIST _new)
      file(REMOVE ${_file})
    endif()
  endforeach()
  # The GUI's archives keep their files as headers only: moc finds a class's header beside its
  # source (the property is the folder's; only these archives compile the GUI's files).
  get_target_property(_moc ${target} AUTOMOC)
  get_target_property(_type ${target} TYPE)
  if(_moc AND _type STREQUAL "STATIC_LIBRARY")
    foreach(_s ${_sources})
      if(NOT _s IN_LIST _new)
        set_source_files_properties(${_s} PROPERTIES HEADER_FILE_ONLY ON)
        list(APPEND _new ${_s})
      endif()
    endforeach()
  endif()
  # The batched files leave this program's own list only: another program of the folder may
  # compile the same file alone.
  set_property(TARGET ${target} PROPERTY SOURCES ${_new})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()

# Qt's test library hands every program that links it the absolute source and build folders
# as definitions (for QFINDTESTDATA, which no test here uses): a clone in another folder would
# then miss the cache for every GUI test unit. Called after each find_package of Qt6 Test.
function(zota_qt_test_without_folders)
  get_target_property(_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  if(_defs)
    list(FILTER _defs EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
    set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_defs}")
  endif()
endfunction()
