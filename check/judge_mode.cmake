# Judging new submissions against a built package folder or zip, from what
# the package itself holds.
add_library(pkg_judge_mode STATIC ${CMAKE_CURRENT_LIST_DIR}/judge_mode.cpp)
target_include_directories(pkg_judge_mode PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pkg_judge_mode PUBLIC pkg_package)
pkg_test(judge_mode_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/judge_mode_test.cpp LIBS pkg_judge_mode PROGRAMS anno_main)
target_compile_definitions(judge_mode_test PRIVATE PKG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
