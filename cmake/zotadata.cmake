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
