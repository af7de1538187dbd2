# The contest: contest.txt read, and the folder DOMjudge imports written
# from the complete packages.
add_library(pkg_contest STATIC contest.cpp)
target_include_directories(pkg_contest PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pkg_contest PUBLIC pkg_format2025)
pkg_test(contest_test SOURCES contest_test.cpp LIBS pkg_contest)
target_compile_definitions(contest_test PRIVATE PKG_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PKG_PROBLEMS="${problem_names}")
