# Test programs compiled a few files to a unit: most of a test file's compile time is the test
# framework's and the tree's headers, which a batch then reads once. scripts/test.sh builds so
# (the sanitized tree is most of CI's time on a small machine); a developer's build compiles
# file by file unless it asks (-DZOTA_TEST_BATCHES=ON).
#
# A batch is a generated file of #include lines naming each source by its path under the source
# folder, found through -I of that folder: the compiler cache takes that path relative to the
# source folder, so a fresh clone elsewhere still hits. Batches are made per folder, in name
# order, so a new file moves only its own folder's batches.
option(ZOTA_TEST_BATCHES "Compile the test programs' files a few to a unit" OFF)
set(ZOTA_TEST_BATCH_SIZE 8 CACHE STRING "Test files to a unit when ZOTA_TEST_BATCHES is on")

# Files that cannot share a unit: their file-local helpers take a name another test file's
# helpers or a shared test header also take. Each is compiled alone.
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
  tests/instructions/timeseries/test_steps_uforecast.cpp)

# Shared test headers that define one name differently (the message an action raised): a
# file that includes one shares its unit only with files that include the same one.
set(ZOTA_TEST_HEADERS_APART eval_test_support.h frontend_test_support.h series_test_support.h)

function(_zota_write_batch target folder index content out_list)
  string(MAKE_C_IDENTIFIER "${folder}" _f)
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/test_batches/${target}/${_f}_${index}.cpp)
  # Written only when it changes, so a configure does not rebuild every batch.
  set(_old "")
  if(EXISTS ${_file})
    file(READ ${_file} _old)
  endif()
  if(NOT _old STREQUAL content)
    file(WRITE ${_file} "${content}")
  endif()
  set(${out_list} ${${out_list}} ${_file} PARENT_SCOPE)
endfunction()

function(zota_batch_test_sources target)
  if(NOT ZOTA_TEST_BATCHES)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  # Group the sources under the source folder by their folder, in name order.
  set(_folders)
  foreach(_s ${_sources})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_s})
    # Only the tests' own files: the floors' sources that a program compiles again (the
    # shifted tables' copy) keep their file-local names apart only file by file.
    if(NOT _rel MATCHES "^tests/.*\\.cpp$" OR _rel IN_LIST ZOTA_TEST_FILES_ALONE
       OR _rel MATCHES "/test_main\\.cpp$")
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
    string(MAKE_C_IDENTIFIER "${_dir}" _key)
    list(APPEND _in_${_key} ${_rel})
    list(APPEND _folders ${_dir})
  endforeach()
  list(REMOVE_DUPLICATES _folders)
  set(_batches)
  set(_batched)
  foreach(_dir ${_folders})
    string(MAKE_C_IDENTIFIER "${_dir}" _key)
    list(SORT _in_${_key})
    set(_content "")
    set(_n 0)
    set(_index 0)
    foreach(_rel ${_in_${_key}})
      string(APPEND _content "#include \"${_rel}\"\n")
      list(APPEND _batched ${CMAKE_SOURCE_DIR}/${_rel})
      math(EXPR _n "${_n} + 1")
      if(_n EQUAL ZOTA_TEST_BATCH_SIZE)
        _zota_write_batch(${target} "${_dir}" ${_index} "${_content}" _batches)
        math(EXPR _index "${_index} + 1")
        set(_content "")
        set(_n 0)
      endif()
    endforeach()
    if(_n GREATER 0)
      _zota_write_batch(${target} "${_dir}" ${_index} "${_content}" _batches)
    endif()
  endforeach()
  # The batched files leave this program's own list only: another program of the folder may
  # compile the same file alone.
  set(_kept)
  foreach(_s ${_sources})
    if(NOT _s IN_LIST _batched)
      list(APPEND _kept ${_s})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_kept} ${_batches})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
