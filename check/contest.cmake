# The contest: contest.txt read (used by the command line and the
# declarations), and the folder DOMjudge imports written from the complete
# packages.
add_library(pkg_contest STATIC contest.cpp)
target_include_directories(pkg_contest PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
add_library(pkg_contest_folder STATIC contest_folder.cpp)
target_link_libraries(pkg_contest_folder PUBLIC pkg_contest pkg_format2025)
pkg_test(contest_test SOURCES contest_test.cpp LIBS pkg_contest_folder)
target_compile_definitions(contest_test PRIVATE PKG_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PKG_PROBLEMS="${problem_names}")
