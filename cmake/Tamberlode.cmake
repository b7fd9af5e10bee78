# Build helpers shared by every folder of the tree.
#
# tl_module(<target> [DEPS libs...] [PRIVATE_DEPS libs...] [TEST_DEPS libs...] [TEST_MAIN gui|plain])
#   Makes a static library of the folder's *.cpp files and, when the folder has a tests/
#   sub-folder, one GoogleTest executable of tests/*.cpp registered with CTest.
#   Test executables export their symbols, so exported functions are found by name there too.

function(tl_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

function(tl_module target)
  cmake_parse_arguments(M "" "TEST_MAIN" "DEPS;PRIVATE_DEPS;TEST_DEPS;TEST_LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    # A folder whose code is still to come: its dependants link it all the same.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()

  file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tsrcs AND BUILD_TESTING)
    add_executable(${target}_tests ${tsrcs})
    target_include_directories(${target}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    if(M_TEST_MAIN STREQUAL "custom")
      set(main_lib "")
    else()
      set(main_lib GTest::gtest_main)
    endif()
    target_link_libraries(${target}_tests PRIVATE ${target} ${M_TEST_DEPS} GTest::gtest GTest::gmock ${main_lib})
    set_target_properties(${target}_tests PROPERTIES ENABLE_EXPORTS ON)
    # Every test file starts with the test framework; compile it once per executable.
    target_precompile_headers(${target}_tests PRIVATE <gtest/gtest.h> <string> <vector> <memory>)
    add_test(NAME ${target} COMMAND ${target}_tests --gtest_brief=1)
    set(test_env "QT_QPA_PLATFORM=offscreen;TL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(TL_SANITIZE)
      list(APPEND test_env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    endif()
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${test_env}" TIMEOUT 900)
  endif()
endfunction()
