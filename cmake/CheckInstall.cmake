# Installs the build into a scratch staging root (DESTDIR) and checks that every file a
# user needs is there and that the desktop entry and the metainfo pass their validators.
# Run by CTest: cmake -DBINARY_DIR=... -DSTAGE_DIR=... -DWITH_GUI=ON|OFF -P CheckInstall.cmake
foreach(l_var BINARY_DIR STAGE_DIR WITH_GUI)
  if(NOT DEFINED ${l_var})
    message(FATAL_ERROR "${l_var} not given")
  endif()
endforeach()

set(l_prefix /usr)
file(REMOVE_RECURSE ${STAGE_DIR})
set(ENV{DESTDIR} ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${l_prefix}
  RESULT_VARIABLE l_result OUTPUT_QUIET ERROR_VARIABLE l_error)
if(NOT l_result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${l_error}")
endif()
set(l_root ${STAGE_DIR}${l_prefix})

set(l_expected
  bin/varnokctl
  bin/varnok-module-sim
  lib/udev/rules.d/70-varnok.rules
  share/man/man1/varnokctl.1.gz
  share/man/man1/varnok-module-sim.1.gz
  share/doc/varnok-pro/copyright
  share/doc/varnok-pro/changelog.Debian.gz)
set(l_app hu.varnok.VarnokPro)
if(WITH_GUI)
  list(APPEND l_expected
    bin/VarnokPro
    share/man/man1/VarnokPro.1.gz
    share/applications/${l_app}.desktop
    share/metainfo/${l_app}.metainfo.xml
    share/icons/hicolor/scalable/apps/${l_app}.svg
    share/varnok-pro/Resources/Data/TimeZones.dat
    share/varnok-pro/Resources/ReportTemplates
    share/varnok-pro/Localization/1033.lng
    share/varnok-pro/Localization/1038.lng
    share/varnok-pro/Localization/1038/T1.rtf)
  foreach(l_size 16 24 32 48 64 128 256)
    list(APPEND l_expected share/icons/hicolor/${l_size}x${l_size}/apps/${l_app}.png)
  endforeach()
endif()

set(l_missing)
foreach(l_file IN LISTS l_expected)
  if(NOT EXISTS ${l_root}/${l_file})
    list(APPEND l_missing ${l_file})
  endif()
endforeach()
# The installed programs run (not only exist).
foreach(l_program "varnokctl;--version" "varnok-module-sim;--help")
  list(GET l_program 0 l_name)
  if(EXISTS ${l_root}/bin/${l_name})
    execute_process(COMMAND ${l_root}/bin/${l_program} RESULT_VARIABLE l_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT l_result EQUAL 0)
      list(APPEND l_missing "bin/${l_name} does not run (${l_result})")
    endif()
  endif()
endforeach()
# The build tree's name of the emulator must not be installed as well.
if(EXISTS ${l_root}/bin/module-sim)
  list(APPEND l_missing "bin/module-sim should have been renamed")
endif()
if(l_missing)
  string(REPLACE ";" "\n  " l_list "${l_missing}")
  message(FATAL_ERROR "Not installed as expected under ${l_root}:\n  ${l_list}")
endif()

if(WITH_GUI)
  # A PNG is what its folder says: the width and height in the header match the size.
  foreach(l_size 16 256)
    file(READ ${l_root}/share/icons/hicolor/${l_size}x${l_size}/apps/${l_app}.png l_header LIMIT 24 HEX)
    # Bytes 16 to 23: width and height, 32 bits each, big-endian.
    string(SUBSTRING "${l_header}" 32 16 l_dimensions)
    math(EXPR l_hex "${l_size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${l_hex}" 2 -1 l_hex)
    string(LENGTH "${l_hex}" l_length)
    math(EXPR l_pad "8 - ${l_length}")
    string(REPEAT "0" ${l_pad} l_zeros)
    set(l_side "${l_zeros}${l_hex}")
    if(NOT l_dimensions STREQUAL "${l_side}${l_side}")
      message(FATAL_ERROR "${l_size}x${l_size} icon has header dimensions ${l_dimensions}")
    endif()
  endforeach()

  find_program(l_desktop_validate desktop-file-validate)
  if(l_desktop_validate)
    execute_process(COMMAND ${l_desktop_validate} ${l_root}/share/applications/${l_app}.desktop
      RESULT_VARIABLE l_result OUTPUT_VARIABLE l_output ERROR_VARIABLE l_output)
    if(NOT l_result EQUAL 0 OR l_output MATCHES "error")
      message(FATAL_ERROR "desktop-file-validate: ${l_output}")
    endif()
  endif()
  find_program(l_appstream appstreamcli)
  if(l_appstream)
    execute_process(COMMAND ${l_appstream} validate --no-net ${l_root}/share/metainfo/${l_app}.metainfo.xml
      RESULT_VARIABLE l_result OUTPUT_VARIABLE l_output ERROR_VARIABLE l_output)
    if(NOT l_result EQUAL 0)
      message(FATAL_ERROR "appstreamcli validate: ${l_output}")
    endif()
  endif()
endif()
file(REMOVE_RECURSE ${STAGE_DIR})
