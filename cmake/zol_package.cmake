# What an installation holds beside the programs: the man pages (kept as
# man(7) sources in docs/man, installed compressed), the operator's guide,
# and the Debian package made of it all (make deb).
include(GNUInstallDirs)

# The programs an installation holds, and all it needs built: make install
# and make deb build only these, not the tests.
set(ZOL_PROGRAMS)
foreach(program zolmnu zolrpt zolwot zolcheck zolpdf zolexport zolimport zolrestore zolweb zolsync)
  if(TARGET ${program})
    list(APPEND ZOL_PROGRAMS ${program})
  endif()
endforeach()
add_custom_target(zol_programs DEPENDS ${ZOL_PROGRAMS})
# The end-to-end tests run every one of them (their command lines, say).
if(TARGET e2e_test)
  add_dependencies(e2e_test zol_programs)
endif()
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# docs/man/NAME.S is the page of NAME in section S.
file(GLOB ZOL_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.[1-8])
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
set(ZOL_COMPRESSED_MAN_PAGES)
foreach(page ${ZOL_MAN_PAGES})
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "^.*\\.([1-8])$" "\\1" section ${name})
  set(compressed ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${page} ${compressed}
    DEPENDS ${page} VERBATIM)
  list(APPEND ZOL_COMPRESSED_MAN_PAGES ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(zol_man_pages ALL DEPENDS ${ZOL_COMPRESSED_MAN_PAGES})

# Every page renders without a warning.
add_test(NAME man_pages_lint
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/lint-man-pages ${ZOL_MAN_PAGES})
set_tests_properties(man_pages_lint PROPERTIES TIMEOUT 60)

install(FILES ${CMAKE_SOURCE_DIR}/docs/operators-guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB ZOL_GUIDE_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${ZOL_GUIDE_PICTURES} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/man/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/changelog.gz
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/docs/debian/changelog
          ${CMAKE_BINARY_DIR}/man/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/debian/changelog VERBATIM)
add_custom_target(zol_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/man/changelog.gz)
add_custom_target(zol_installed DEPENDS zol_programs zol_man_pages zol_changelog)

# The Debian package: its dependencies come from the programs' shared
# libraries (dpkg-shlibdeps), and the font zolpdf draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zolpm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "preventive maintenance of a plant's equipment")
set(CPACK_PACKAGE_DESCRIPTION
    "The PM system keeps the preventive maintenance of a plant: the equipment\n"
    "and its parts, each part with inspection, lubrication and replacement\n"
    "schedules counted in days, the numbered work orders and the tickets for\n"
    "the crews, the history of the work done, and the printed reports, on an\n"
    "80 x 25 text screen or from scripts in line mode.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "PM system maintainers <maintainers@pm-system.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The web view's plots, served from where the package puts Chart.js.
if(TARGET zolweb)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjs-chart.js")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

# The package built, unpacked and run (skipped where dpkg-deb is missing).
add_test(NAME package_deb
  COMMAND ${CMAKE_SOURCE_DIR}/tests/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(package_deb PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

# make run and make preview, on scratch data folders.
find_program(ZOL_MAKE make)
if(ZOL_MAKE)
  add_test(NAME make_run
    COMMAND ${CMAKE_SOURCE_DIR}/tests/make_run_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(make_run PROPERTIES TIMEOUT 300)
endif()
