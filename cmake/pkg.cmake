# pkg_program(<name> <sources>...): one deliverable, built into bin/.
# The package check compares each problem folder's list with the folder's
# package.txt, so a program cannot be left out of its package unseen.
function(pkg_program name)
  add_executable(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY PKG_PROGRAMS ${name})
  get_filename_component(problem ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set_property(GLOBAL APPEND PROPERTY PKG_PROGRAM_LIST "${problem} ${name}")
endfunction()

# pkg_test(<name> SOURCES <files>... [PROGRAMS <targets>...] [LIBS <libs>...] [TIMEOUT <s>] [LOCK <resource>])
# A GoogleTest executable registered with CTest, one CTest test per gtest case.
# PROGRAMS are the deliverables it runs; they are built before it. Cases of
# tests with the same LOCK never run at the same time (e.g. a fixed port).
function(pkg_test name)
  cmake_parse_arguments(T "" "TIMEOUT;LOCK" "SOURCES;PROGRAMS;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE pkg_harness GTest::gtest_main ${T_LIBS})
  # The problem's bundled examples, for pkg::expect_examples.
  target_compile_definitions(${name} PRIVATE PKG_EXAMPLES="${CMAKE_CURRENT_SOURCE_DIR}/examples")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PKG_TEST_DIR})
  if(T_PROGRAMS)
    add_dependencies(${name} ${T_PROGRAMS})
  endif()
  get_filename_component(problem ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${problem} TIMEOUT ${T_TIMEOUT} ${lock})
endfunction()
