# A folder of the shared layer is one library: every .cc of the folder but
# its tests, linked to the layers below it; its unit tests, one file beside
# each module, are one test program.
#
#   zol_layer(zolstorage LINKS zolbase PkgConfig::ZOL_CRYPTO
#             TEST_LINKS zolmemfs zoltesting)
#
# The test program is named after the folder (storage_test) and links the
# library and what TEST_LINKS names (the test helpers, the memory file
# system).
function(zol_layer library)
  cmake_parse_arguments(LAYER "" "" "LINKS;SOURCES;TEST_LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER sources EXCLUDE REGEX "_test\\.cc$")
  add_library(${library} STATIC ${sources} ${LAYER_SOURCES})
  target_include_directories(${library} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${library} PUBLIC ${LAYER_LINKS})
  zol_set_options(${library})

  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
  if(tests)
    add_executable(${folder}_test ${tests})
    target_link_libraries(${folder}_test ${library} ${LAYER_TEST_LINKS} GTest::gtest_main)
    zol_set_options(${folder}_test)
    zol_add_gtest(${folder}_test)
  endif()
endfunction()
