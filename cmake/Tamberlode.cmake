# Build helpers shared by every folder of the tree.
#
# tl_module(<target> [DEPS libs...] [PRIVATE_DEPS libs...] [TEST_DEPS libs...] [TEST_MAIN gui|custom])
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

# Sets <out> to TRUE when linking the given libraries brings in the Firebird client (directly or
# through what those targets link), FALSE otherwise.
function(tl_links_firebird out)
  set(work ${ARGN})
  set(seen "")
  set(found FALSE)
  while(work)
    list(POP_FRONT work item)
    # Generator expressions around a library ($<LINK_ONLY:x>) name the library all the same.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item STREQUAL "" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    if(item STREQUAL "${FBCLIENT_LIBRARY}" OR item MATCHES "fbclient")
      set(found TRUE)
      break()
    endif()
    if(TARGET ${item})
      get_target_property(type ${item} TYPE)
      get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
      if(links)
        list(APPEND work ${links})
      endif()
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${item} LINK_LIBRARIES)
        if(links)
          list(APPEND work ${links})
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The environment a test runs in under the sanitizers. The suppressions name system libraries
# only: what our code leaks is reported. The Firebird engine keeps its thread data in
# thread-local storage that LeakSanitizer cannot walk safely; for programs that load it,
# LeakSanitizer leaves thread-local storage out of its scan.
function(tl_sanitizer_environment out uses_firebird)
  set(lsan "suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  if(uses_firebird)
    string(APPEND lsan ":use_tls=0")
  endif()
  set(${out}
      "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=0"
      "LSAN_OPTIONS=${lsan}"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      PARENT_SCOPE)
endfunction()

# Files are compiled in batches (TL_UNITY). Some names stand twice, as they do in the units the
# program is modelled on: the report engine's alignments (taLeftJustify, ...) are the form
# layer's too, and the button panel's sort orders (soNone, ...) the grid's. A file that opens the
# engine's namespace or uses the button panel is compiled on its own.
# The files below keep file-local helpers whose names another file of their library uses too;
# they are compiled on their own as well.
set(TL_UNITY_ALONE
  src/app/dbtools/DM_Tablelist.cpp
  src/reports/design/DM_QVDesignSchedulingReport.cpp
  src/reports/design/dm_U_MdAlgemeenReports.cpp
  src/reports/exchange/Frm_ImportExportReport.cpp
  src/ui/freefields/Frm_NewFieldGroupRecordAtItems.cpp
  src/ui/freefields/Frm_VrijeVeldenAtItems.cpp
  src/ui/freefields/Frm_VrijeVeldenDialogs.cpp
  src/ui/freefields/tests/FreeForms_test.cpp
  src/ui/freefields/un_FreeForm.cpp
  src/ui/orgunits/frmwizOrganizationUnit10.cpp
  src/ui/tests/WizardResource_test.cpp
)

function(tl_keep_out_of_unity)
  foreach(src ${ARGN})
    file(STRINGS ${src} opens REGEX "^using namespace (tl::report|LispInterpeter);|^#include \"ui/controls/ButtonPanel.h\"")
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    if(opens OR rel IN_LIST TL_UNITY_ALONE)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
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
  tl_keep_out_of_unity(${srcs} ${tsrcs})
  if(tsrcs AND BUILD_TESTING)
    add_executable(${target}_tests ${tsrcs})
    target_include_directories(${target}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    if(M_TEST_MAIN STREQUAL "custom")
      set(main_lib "")
    elseif(M_TEST_MAIN STREQUAL "gui")
      set(main_lib guitestmain)
    else()
      set(main_lib GTest::gtest_main)
    endif()
    target_link_libraries(${target}_tests PRIVATE ${target} ${M_TEST_DEPS} GTest::gtest GTest::gmock ${main_lib})
    set_target_properties(${target}_tests PROPERTIES ENABLE_EXPORTS ON)
    # Every test file starts with the test framework; compile it once per executable (batched
    # files read it once per batch, where making the header costs more than it saves).
    if(NOT CMAKE_UNITY_BUILD)
      target_precompile_headers(${target}_tests PRIVATE <gtest/gtest.h> <string> <vector> <memory>)
    endif()
    add_test(NAME ${target} COMMAND ${target}_tests --gtest_brief=1)
    set(test_env "QT_QPA_PLATFORM=offscreen;TL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(TL_SANITIZE)
      tl_links_firebird(uses_firebird ${target} ${M_TEST_DEPS})
      tl_sanitizer_environment(sanitizer_env ${uses_firebird})
      list(APPEND test_env ${sanitizer_env})
    endif()
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${test_env}" TIMEOUT 900)
  endif()
endfunction()
