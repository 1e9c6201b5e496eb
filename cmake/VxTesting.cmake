# vx_add_test(NAME name SOURCES ... LIBS ... [XVFB] [GUI] [CORE])
#   One GoogleTest executable, registered as one CTest test.
#   GUI tests get a QApplication (tests/support main) on the offscreen platform;
#   CORE tests a QCoreApplication, for Qt Core code with an event loop;
#   XVFB tests run under xvfb-run on the xcb platform (real X11 behaviour).
function(vx_add_test)
  cmake_parse_arguments(T "XVFB;GUI;CORE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI OR T_XVFB)
    target_link_libraries(${T_NAME} PRIVATE vx_test_qtmain)
  elseif(T_CORE)
    target_link_libraries(${T_NAME} PRIVATE vx_test_coremain)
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

# vx_add_fuzz_target(NAME name ENTRY function LIBS ...)
#   With VX_BUILD_FUZZERS=ON (clang): a libFuzzer program calling the entry
#   point `int function(const uint8_t*, size_t)` (see tests/fuzz/fuzzing.h).
if(VX_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VX_BUILD_FUZZERS needs clang (CC=clang CXX=clang++)")
  endif()
  # Every UBSan report ends the program, so a test or a fuzz run fails on it.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
function(vx_add_fuzz_target)
  if(NOT VX_BUILD_FUZZERS)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME;ENTRY" "LIBS" ${ARGN})
  add_executable(${F_NAME} ${CMAKE_SOURCE_DIR}/tests/fuzz/libfuzzer_main.cpp)
  target_compile_definitions(${F_NAME} PRIVATE VX_FUZZ_ENTRY=${F_ENTRY})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
endfunction()
