# Install rules of a native Linux installation (<prefix>/bin, <prefix>/share/varnok-pro,
# the desktop entry, icons, metainfo, man pages, the udev rule), the portable folder
# target, and the Debian package through CPack.
include(GNUInstallDirs)

set(VARNOK_APP_ID hu.varnok.VarnokPro)
set(VARNOK_PACKAGE_NAME varnok-pro)
# The shipped files: ProgramPaths looks for them in <prefix>/share/varnok-pro.
set(VARNOK_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/${VARNOK_PACKAGE_NAME})
# Relative to the prefix: /usr/lib/udev/rules.d in the package (the same folder as
# /lib/udev/rules.d on a merged-/usr system).
set(VARNOK_UDEV_RULES_DIR lib/udev/rules.d CACHE STRING "Folder of udev rules, relative to the prefix")
set(VARNOK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${VARNOK_PACKAGE_NAME})
set(VARNOK_LINUX_DIR ${CMAKE_SOURCE_DIR}/resources/linux)
set(VARNOK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated/linux)
# Sizes of the PNG icons beside the scalable one.
set(VARNOK_ICON_SIZES 16 24 32 48 64 128 256)
# Honours SOURCE_DATE_EPOCH, so a rebuild of the same sources gives the same files.
string(TIMESTAMP VARNOK_RELEASE_DATE "%Y-%m-%d" UTC)

install(TARGETS varnokctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The emulator is installed under a name that says it is a stand-in, not a module tool;
# the build tree keeps "module-sim" for the tests and the demo script.
install(TARGETS module-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
  set(l_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(RENAME \"\${l_bin}/module-sim\" \"\${l_bin}/varnok-module-sim\")
  list(TRANSFORM CMAKE_INSTALL_MANIFEST_FILES REPLACE \"/module-sim\$\" \"/varnok-module-sim\")
")
install(FILES ${VARNOK_LINUX_DIR}/70-varnok.rules DESTINATION ${VARNOK_UDEV_RULES_DIR})

# Man pages: the version filled in, compressed as Debian wants them (gzip -n: no time stamp).
find_program(VARNOK_GZIP gzip REQUIRED)
set(l_man_pages varnokctl.1 varnok-module-sim.1)
if(VARNOK_BUILD_GUI)
  list(APPEND l_man_pages VarnokPro.1)
endif()
set(l_man_outputs)
foreach(l_page IN LISTS l_man_pages)
  configure_file(${VARNOK_LINUX_DIR}/man/${l_page} ${VARNOK_GENERATED_DIR}/man/${l_page} @ONLY)
  add_custom_command(OUTPUT ${VARNOK_GENERATED_DIR}/man/${l_page}.gz
    COMMAND ${VARNOK_GZIP} -9nf -k ${VARNOK_GENERATED_DIR}/man/${l_page}
    DEPENDS ${VARNOK_GENERATED_DIR}/man/${l_page} VERBATIM)
  list(APPEND l_man_outputs ${VARNOK_GENERATED_DIR}/man/${l_page}.gz)
endforeach()
add_custom_target(varnok_man_pages ALL DEPENDS ${l_man_outputs})
install(FILES ${l_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${VARNOK_GENERATED_DIR}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${VARNOK_GENERATED_DIR}/changelog.Debian.gz
  COMMAND ${VARNOK_GZIP} -9nf -k ${VARNOK_GENERATED_DIR}/changelog.Debian
  DEPENDS ${VARNOK_GENERATED_DIR}/changelog.Debian VERBATIM)
add_custom_target(varnok_changelog ALL DEPENDS ${VARNOK_GENERATED_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${VARNOK_GENERATED_DIR}/changelog.Debian.gz
  DESTINATION ${VARNOK_DOC_DIR})

if(VARNOK_BUILD_GUI)
  install(TARGETS VarnokPro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/Resources ${CMAKE_SOURCE_DIR}/resources/Localization
    DESTINATION ${VARNOK_SHARE_DIR})
  install(FILES ${VARNOK_LINUX_DIR}/${VARNOK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${VARNOK_LINUX_DIR}/${VARNOK_APP_ID}.metainfo.xml
    ${VARNOK_GENERATED_DIR}/${VARNOK_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${VARNOK_GENERATED_DIR}/${VARNOK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  add_subdirectory(${CMAKE_SOURCE_DIR}/tools/icon-render ${CMAKE_BINARY_DIR}/tools/icon-render)
  set(l_icon_svg ${VARNOK_LINUX_DIR}/${VARNOK_APP_ID}.svg)
  set(l_icons)
  foreach(l_size IN LISTS VARNOK_ICON_SIZES)
    set(l_png ${VARNOK_GENERATED_DIR}/icons/${l_size}x${l_size}/${VARNOK_APP_ID}.png)
    add_custom_command(OUTPUT ${l_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VARNOK_GENERATED_DIR}/icons/${l_size}x${l_size}
      COMMAND varnok_icon_render ${l_icon_svg} ${l_size} ${l_png}
      DEPENDS varnok_icon_render ${l_icon_svg} VERBATIM)
    list(APPEND l_icons ${l_png})
    install(FILES ${l_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${l_size}x${l_size}/apps)
  endforeach()
  add_custom_target(varnok_icons ALL DEPENDS ${l_icons})
  install(FILES ${l_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # The portable folder: the program with its shipped files beside it, run without
  # installing (the demo script uses it).
  set(VARNOK_PORTABLE_DIR ${CMAKE_BINARY_DIR}/portable)
  add_custom_target(portable
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VARNOK_PORTABLE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:VarnokPro> ${VARNOK_PORTABLE_DIR}/
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/Resources ${VARNOK_PORTABLE_DIR}/Resources
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/Localization ${VARNOK_PORTABLE_DIR}/Localization
    DEPENDS VarnokPro
    COMMENT "Preparing the portable folder ${VARNOK_PORTABLE_DIR}")
endif()

# The Debian package: cpack -G DEB in the build folder, or scripts/build-package.
set(CPACK_PACKAGE_NAME ${VARNOK_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Varnok")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for the Varnok GSM gate-control module")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnok Pro developers <varnok-pro@varnok.hu>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so dpkg-shlibdeps cannot see it: the SVG icon engine the
# windows draw their icons with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, udev")
# CPack puts the summary first and indents each further line; an empty line becomes " .".
set(CPACK_PACKAGE_DESCRIPTION "Varnok Pro reads, edits and writes back everything the Varnok GSM
gate-control module stores: installer settings, users, access and
timed-control schemas, holidays and event texts. It reaches the module
over USB or through an Internet relay server, reads its event log,
backs it up and restores it, and prints reports.

The package also holds varnokctl, the command-line companion, and
varnok-module-sim, a module emulator for training and demonstrations.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_SOURCE_DIR}/packaging/debian/postinst ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
