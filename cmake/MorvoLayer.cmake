# morvo_layer(NAME SOURCES ... USES ...): one layer of the program as a static
# library of the folder it is declared in, or an interface library when it is
# headers alone (no SOURCES). Only that folder is on its include path, and on
# the path of whoever links it, so a layer sees the headers of the layers it
# USES and of no other. Every header of the layer is also compiled on its
# own, so none leans on what its includer happened to include first.
function(morvo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;USES")
  if(layer_SOURCES)
    add_library(${name} STATIC ${layer_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${layer_USES})
  else()
    # A layer of headers alone.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${layer_USES})
  endif()

  file(GLOB headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(checks)
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER ${header} stem)
    set(check ${CMAKE_CURRENT_BINARY_DIR}/header_checks/${stem}.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${header}\"\n")
    list(APPEND checks ${check})
  endforeach()
  if(checks)
    add_library(${name}_headers OBJECT ${checks})
    target_include_directories(${name}_headers PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name}_headers PRIVATE ${layer_USES})
    add_dependencies(${name} ${name}_headers)
  endif()
endfunction()
