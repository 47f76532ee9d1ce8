# The data-file editor. Its menu bar is made from its own table like the main program's; its
# code is an archive (what the program and its tests link) and the program's entry.
set(ZOTA_GEN_ZOTADATA ${ZOTA_GENERATED_DIR}/app/zotadata)
add_custom_command(
  OUTPUT ${ZOTA_GEN_ZOTADATA}/data_menu_codes.h ${ZOTA_GEN_ZOTADATA}/data_menu_table_data.cpp
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_menu_table.py
          ${CMAKE_SOURCE_DIR}/app/zotadata/menus.tbl ${ZOTA_GENERATED_DIR} app/zotadata data_menu
          data_menu
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_menu_table.py ${CMAKE_SOURCE_DIR}/tools/table_source.py
          ${CMAKE_SOURCE_DIR}/app/zotadata/menus.tbl
  COMMENT "Making the data editor's menu tables")

set(ZOTADATA_FLOORS zota_platform zota_base zota_framework zota_numerics ${ZOTA_FLOOR_4})
list(REVERSE ZOTADATA_FLOORS)
file(GLOB _zotadata_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/zotadata/*.cpp)
list(FILTER _zotadata_sources EXCLUDE REGEX "/app/zotadata/main\\.cpp$")
add_library(zotadata_appl STATIC ${_zotadata_sources} ${ZOTA_GEN_ZOTADATA}/data_menu_table_data.cpp)
set_target_properties(zotadata_appl PROPERTIES AUTOMOC ON)
target_include_directories(zotadata_appl PUBLIC ${CMAKE_SOURCE_DIR} ${ZOTA_GENERATED_DIR})
target_link_libraries(zotadata_appl PUBLIC zota_gui_frame ${ZOTADATA_FLOORS})

add_executable(zotadata ${CMAKE_SOURCE_DIR}/app/zotadata/main.cpp)
target_link_libraries(zotadata PRIVATE zotadata_appl)
set_target_properties(zotadata PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
install(TARGETS zotadata RUNTIME DESTINATION bin)
# Its desktop entry and icon; the native data file's type (*.zot) is the main program's
# shared-mime-info type, which both entries name.
install(FILES ${CMAKE_SOURCE_DIR}/share/applications/zotadata.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/share/icons/hicolor/scalable/apps/zotadata.svg
  DESTINATION share/icons/hicolor/scalable/apps)

if(ZOTA_TESTS)
  # Its tests: one application object with its menu bar for the whole program, offscreen.
  find_package(GTest REQUIRED)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  zota_qt_test_without_folders()
  file(GLOB _zotadata_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/zotadata/*.cpp)
  add_executable(test_zotadata ${_zotadata_tests})
  target_link_libraries(test_zotadata PRIVATE zotadata_appl Qt6::Test GTest::gtest)
  target_include_directories(test_zotadata PRIVATE ${CMAKE_SOURCE_DIR}/tests/zotadata)
  target_compile_options(test_zotadata PRIVATE ${ZOTA_TEST_PROGRAM_FLAGS})
  add_dependencies(test_zotadata zotapro)
  add_test(NAME test_zotadata COMMAND test_zotadata)
  zota_batch_test_sources(test_zotadata)
  set_tests_properties(test_zotadata PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # The program holds nothing of the interpreter: no symbol of floors 5-7 is defined in it.
  add_test(NAME zotadata_link_check COMMAND Python3::Interpreter
    ${CMAKE_SOURCE_DIR}/tools/check_program_floors.py $<TARGET_FILE:zotadata> ${CMAKE_NM}
    $<TARGET_FILE:zota_language_code> $<TARGET_FILE:zota_language_interpreter>
    $<TARGET_FILE:zota_language_eval> $<TARGET_FILE:zota_language_parser>
    $<TARGET_FILE:zota_language_frontend> $<TARGET_FILE:zota_language_workspace>
    $<TARGET_FILE:zota_language_tables> $<TARGET_FILE:zota_language_types>
    $<TARGET_FILE:zota_functions> $<TARGET_FILE:zota_instructions>)
endif()

if(ZOTA_TESTS)
  # End to end under a private X server, driven by keys; screenshots stay in its folder.
  find_program(ZOTADATA_XVFB Xvfb)
  find_program(ZOTADATA_XDOTOOL xdotool)
  find_program(ZOTADATA_IMPORT import)
  if(ZOTADATA_XVFB AND ZOTADATA_XDOTOOL AND ZOTADATA_IMPORT)
    add_test(NAME zotadata_desktop COMMAND ${CMAKE_SOURCE_DIR}/tests/zotadata/zotadata_run.sh
      $<TARGET_FILE:zotadata> $<TARGET_FILE:zotapro> ${CMAKE_BINARY_DIR}/tests/zotadata_desktop)
    # The message-bus client the X platform opens keeps its buffers for the process's life.
    set_tests_properties(zotadata_desktop PROPERTIES TIMEOUT 120
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/gui/lsan.supp")
  endif()
endif()
