# The mutation step: one-token mutants of an accepted program's source, each
# built, judged and stressed through the caller's callbacks.
add_library(pkg_mutation STATIC mutants.cpp mutation.cpp)
target_include_directories(pkg_mutation PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pkg_mutation PUBLIC pkg_process)
pkg_test(mutants_test SOURCES mutants_test.cpp LIBS pkg_mutation)
target_compile_definitions(mutants_test PRIVATE PKG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
pkg_test(mutation_test SOURCES mutation_test.cpp LIBS pkg_mutation PROGRAMS anno_main)
target_compile_definitions(mutation_test PRIVATE PKG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The probes of the mutation step: the draws over the generators' options.
add_library(pkg_probes STATIC probes.cpp)
target_include_directories(pkg_probes PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pkg_probes PUBLIC pkg_package)
target_link_libraries(package_check PRIVATE pkg_probes)
pkg_test(probes_test SOURCES probes_test.cpp LIBS pkg_probes)
target_compile_definitions(probes_test PRIVATE PKG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
