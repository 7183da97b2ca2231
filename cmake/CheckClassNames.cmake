# Fails when two headers define a class of the same name. The libraries and front ends link
# into one program, where two classes of one name are one class to the linker: inline
# members of either may run on the other's objects.
# Run as: cmake -DSOURCE_DIR=<checkout> -P cmake/CheckClassNames.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE l_headers "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/tools/*.h")
set(l_twice "")
foreach(l_file IN LISTS l_headers)
  file(STRINGS "${l_file}" l_lines REGEX "^(class|struct) T[A-Za-z0-9_]+( final)?( :[^:]| {| *$)")
  file(RELATIVE_PATH l_relative "${SOURCE_DIR}" "${l_file}")
  foreach(l_line IN LISTS l_lines)
    string(REGEX REPLACE "^(class|struct) (T[A-Za-z0-9_]+).*$" "\\2" l_name "${l_line}")
    if(DEFINED l_where_${l_name})
      list(APPEND l_twice "${l_name}: ${l_where_${l_name}} and ${l_relative}")
    else()
      set(l_where_${l_name} "${l_relative}")
    endif()
  endforeach()
endforeach()
if(l_twice)
  list(JOIN l_twice "\n" l_text)
  message(FATAL_ERROR "Classes defined twice:\n${l_text}")
endif()
message(STATUS "Every class name defined once")
