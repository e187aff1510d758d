# lumadesk_add_module(NAME name OWNER library SOURCES files... INCLUDE dirs... LIBS libs... [QT])
# A private module lib<name>.so, put beside the programs, that the owner library loads on first use
# (platform/module/ModuleLoader.h), so that what the module links stays out of the programs' start. It is
# built whenever its owner is. Qt's code generators run on it only with QT.
function(lumadesk_add_module)
  cmake_parse_arguments(M "QT" "NAME;OWNER" "SOURCES;INCLUDE;LIBS" ${ARGN})
  add_library(${M_NAME} MODULE ${M_SOURCES})
  target_include_directories(${M_NAME} PRIVATE ${M_INCLUDE})
  target_link_libraries(${M_NAME} PRIVATE ${M_LIBS})
  set_target_properties(${M_NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  if(NOT M_QT)
    set_target_properties(${M_NAME} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endif()
  add_dependencies(${M_OWNER} ${M_NAME})
endfunction()
