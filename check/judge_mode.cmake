# Judging new submissions against a built package folder or zip, from what
# the package itself holds.
add_library(pkg_judge_mode STATIC ${CMAKE_CURRENT_LIST_DIR}/judge_mode.cpp)
target_include_directories(pkg_judge_mode PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pkg_judge_mode PUBLIC pkg_package)
pkg_test(judge_mode_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/judge_mode_test.cpp LIBS pkg_judge_mode PROGRAMS anno_main)
target_compile_definitions(judge_mode_test PRIVATE PKG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# Every program of check/hostile/ judged by package_check as a process of its
# own (check/hostile_test.cpp); check/hostile/table.sh prints the same as a table.
# Its cases listen on one fixed port (the one tcp_connect.cpp tries): one at a time.
pkg_test(hostile_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/hostile_test.cpp PROGRAMS package_check anno_main TIMEOUT 1800
         LOCK port_47317)
target_compile_definitions(hostile_test PRIVATE PKG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
