# The 2025-09 version of every complete package, and the statement PDFs.
add_library(pkg_format2025 STATIC format2025.cpp cases.cpp pdf.cpp)
target_include_directories(pkg_format2025 PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pkg_format2025 PUBLIC pkg_package)
pkg_test(format2025_test SOURCES format2025_test.cpp LIBS pkg_format2025)
