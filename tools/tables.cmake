# The fixed tables (types, instructions, parameters, options, functions, operators, tokens,
# reserved names, file types) and the message texts are kept as readable sources; their arrays, their name
# constants and the message file are made from them here, into the build folder. Sets ZOTA_GENERATED_DIR (to
# put on the include path of whatever includes the name constants), ZOTA_RESOURCE_DIR,
# ZOTA_GENERATED_SOURCES (to compile into the language library) and the target zota_tables
# (to depend on before compiling anything that includes them).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZOTA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(ZOTA_RESOURCE_DIR ${CMAKE_BINARY_DIR}/share/zota)
set(ZOTA_TABLES ${CMAKE_SOURCE_DIR}/language/tables)
set(ZOTA_GEN_TABLES ${ZOTA_GENERATED_DIR}/language/tables)
set(ZOTA_TABLE_TOOL_COMMON ${CMAKE_SOURCE_DIR}/tools/table_source.py
  ${CMAKE_SOURCE_DIR}/tools/type_table.py)
add_custom_command(
  OUTPUT ${ZOTA_GENERATED_DIR}/language/types/type_codes.h
         ${ZOTA_GENERATED_DIR}/language/types/type_table_data.cpp
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_type_table.py
          ${ZOTA_TABLES}/types.tbl ${ZOTA_GENERATED_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_type_table.py ${ZOTA_TABLE_TOOL_COMMON}
          ${ZOTA_TABLES}/types.tbl
  COMMENT "Making the type table")
add_custom_command(
  OUTPUT ${ZOTA_GEN_TABLES}/instruction_codes.h ${ZOTA_GEN_TABLES}/option_slots.h
         ${ZOTA_GEN_TABLES}/instruction_table_data.cpp
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_instruction_tables.py
          ${ZOTA_TABLES}/instructions.tbl ${ZOTA_TABLES}/params.tbl ${ZOTA_TABLES}/options.tbl
          ${ZOTA_TABLES}/types.tbl ${ZOTA_GENERATED_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_instruction_tables.py ${ZOTA_TABLE_TOOL_COMMON}
          ${ZOTA_TABLES}/instructions.tbl ${ZOTA_TABLES}/params.tbl ${ZOTA_TABLES}/options.tbl
          ${ZOTA_TABLES}/types.tbl
  COMMENT "Making the instruction, parameter and option tables")
add_custom_command(
  OUTPUT ${ZOTA_GEN_TABLES}/function_opcodes.h ${ZOTA_GEN_TABLES}/function_table_data.cpp
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_function_table.py
          ${ZOTA_TABLES}/functions.tbl ${ZOTA_TABLES}/types.tbl ${ZOTA_GENERATED_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_function_table.py ${ZOTA_TABLE_TOOL_COMMON}
          ${ZOTA_TABLES}/functions.tbl ${ZOTA_TABLES}/types.tbl
  COMMENT "Making the function table")
add_custom_command(
  OUTPUT ${ZOTA_GEN_TABLES}/ident_count.h ${ZOTA_GEN_TABLES}/ident_table_data.cpp
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_ident_table.py
          ${ZOTA_TABLES}/idents.tbl ${ZOTA_TABLES}/types.tbl ${ZOTA_GENERATED_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_ident_table.py ${ZOTA_TABLE_TOOL_COMMON}
          ${ZOTA_TABLES}/idents.tbl ${ZOTA_TABLES}/types.tbl
  COMMENT "Making the reserved-variable table")
add_custom_command(
  OUTPUT ${ZOTA_GEN_TABLES}/operator_opcodes.h ${ZOTA_GEN_TABLES}/operator_rows.inc
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_operator_table.py
          ${ZOTA_TABLES}/operators.tbl ${ZOTA_GENERATED_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_operator_table.py ${ZOTA_TABLE_TOOL_COMMON}
          ${ZOTA_TABLES}/operators.tbl
  COMMENT "Making the operator table")
add_custom_command(
  OUTPUT ${ZOTA_GEN_TABLES}/token_codes.h
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_token_table.py
          ${ZOTA_TABLES}/tokens.tbl ${ZOTA_GENERATED_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_token_table.py ${ZOTA_TABLE_TOOL_COMMON}
          ${ZOTA_TABLES}/tokens.tbl
  COMMENT "Making the token table")
# The message file travels beside the program: share/zota/zotaerrs.msg relative to bin/.
add_custom_command(
  OUTPUT ${ZOTA_GENERATED_DIR}/base/message_numbers.h ${ZOTA_RESOURCE_DIR}/zotaerrs.msg
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_messages.py
          ${CMAKE_SOURCE_DIR}/resources/messages.tbl ${ZOTA_RESOURCE_DIR}/zotaerrs.msg
          ${ZOTA_GENERATED_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_messages.py ${ZOTA_TABLE_TOOL_COMMON}
          ${CMAKE_SOURCE_DIR}/resources/messages.tbl
  COMMENT "Making the message file and the message names")
add_custom_command(
  OUTPUT ${ZOTA_GENERATED_DIR}/base/filetype_codes.h ${ZOTA_GENERATED_DIR}/base/filetype_table_data.cpp
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/gen_filetype_table.py
          ${CMAKE_SOURCE_DIR}/base/filetypes.tbl ${ZOTA_GENERATED_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_filetype_table.py ${ZOTA_TABLE_TOOL_COMMON}
          ${CMAKE_SOURCE_DIR}/base/filetypes.tbl
  COMMENT "Making the file-type tables")
# The file-type tables belong to base, which compiles their arrays itself.
set(ZOTA_BASE_GENERATED_SOURCES ${ZOTA_GENERATED_DIR}/base/filetype_table_data.cpp)
set(ZOTA_GENERATED_SOURCES
  ${ZOTA_GENERATED_DIR}/language/types/type_codes.h
  ${ZOTA_GENERATED_DIR}/language/types/type_table_data.cpp
  ${ZOTA_GEN_TABLES}/instruction_codes.h ${ZOTA_GEN_TABLES}/option_slots.h
  ${ZOTA_GEN_TABLES}/instruction_table_data.cpp
  ${ZOTA_GEN_TABLES}/function_opcodes.h ${ZOTA_GEN_TABLES}/function_table_data.cpp
  ${ZOTA_GEN_TABLES}/ident_count.h ${ZOTA_GEN_TABLES}/ident_table_data.cpp
  ${ZOTA_GEN_TABLES}/operator_opcodes.h ${ZOTA_GEN_TABLES}/operator_rows.inc
  ${ZOTA_GEN_TABLES}/token_codes.h
  ${ZOTA_GENERATED_DIR}/base/message_numbers.h ${ZOTA_RESOURCE_DIR}/zotaerrs.msg
  ${ZOTA_GENERATED_DIR}/base/filetype_codes.h)
add_custom_target(zota_tables DEPENDS ${ZOTA_GENERATED_SOURCES})
