# Fails when a library includes a header of a library above it.
# Run as: cmake -DSOURCE_DIR=<checkout> -P cmake/CheckLayers.cmake
#
# Each folder of src/ is one library; a library may include its own headers and those of
# the libraries listed for it. The module emulator shares only the device interface, the
# checksums and the digests with the program.
cmake_minimum_required(VERSION 3.25)
set(l_allowed_base base)
set(l_allowed_link base link)
set(l_allowed_model base link model)
set(l_allowed_transfer base link model transfer)
set(l_allowed_files base link model transfer files)
set(l_allowed_cloud base link model transfer cloud)
set(l_allowed_ui base link model transfer files cloud ui)
set(l_allowed_ctl base link model transfer files cloud ctl module-sim)
set(l_sim_headers link/CRC.h link/HIDDevice.h link/MD5.h)

set(l_violations "")

function(check_file file library)
  file(STRINGS "${file}" l_lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
  foreach(l_line IN LISTS l_lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" l_header "${l_line}")
    if(NOT l_header MATCHES "/")
      continue()  # a header beside the file
    endif()
    string(REGEX REPLACE "/.*$" "" l_folder "${l_header}")
    if(library STREQUAL "module-sim")
      if(l_folder STREQUAL "module-sim" OR l_folder STREQUAL "base" OR l_header IN_LIST l_sim_headers)
        continue()
      endif()
    elseif(l_folder IN_LIST l_allowed_${library})
      continue()
    endif()
    file(RELATIVE_PATH l_relative "${SOURCE_DIR}" "${file}")
    list(APPEND l_violations "${l_relative}: ${library} includes ${l_header}")
    set(l_violations "${l_violations}" PARENT_SCOPE)
  endforeach()
endfunction()

foreach(l_library base link model transfer files cloud ui ctl)
  file(GLOB_RECURSE l_files "${SOURCE_DIR}/src/${l_library}/*.h" "${SOURCE_DIR}/src/${l_library}/*.cpp")
  foreach(l_file IN LISTS l_files)
    check_file("${l_file}" ${l_library})
  endforeach()
endforeach()
file(GLOB l_files "${SOURCE_DIR}/tools/module-sim/*.h" "${SOURCE_DIR}/tools/module-sim/*.cpp")
foreach(l_file IN LISTS l_files)
  check_file("${l_file}" module-sim)
endforeach()

if(l_violations)
  list(JOIN l_violations "\n" l_text)
  message(FATAL_ERROR "Layering broken:\n${l_text}")
endif()
message(STATUS "Layering kept")
