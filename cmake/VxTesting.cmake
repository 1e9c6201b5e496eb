# vx_add_test(NAME name SOURCES ... LIBS ... [XVFB] [GUI])
#   One GoogleTest executable, registered as one CTest test.
#   GUI tests get a QApplication (tests/support main) on the offscreen platform;
#   XVFB tests run under xvfb-run on the xcb platform (real X11 behaviour).
function(vx_add_test)
  cmake_parse_arguments(T "XVFB;GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI OR T_XVFB)
    target_link_libraries(${T_NAME} PRIVATE vx_test_qtmain)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gmock ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  if(T_XVFB)
    add_test(NAME ${T_NAME}
      COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;VX_TEST_BIN=${CMAKE_BINARY_DIR}/bin")
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VX_TEST_BIN=${CMAKE_BINARY_DIR}/bin")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 600)
endfunction()
