# Marks the output folder's pages out of date: the first step of
# `cmake --workflow --preset check`, run before anything is built, so that a
# build that fails (a program or the check no longer compiles) leaves no page
# saying OK for packages of an earlier run. The check, when it runs to its
# end, writes index.html anew and so clears the mark.
#
#   cmake -DOUT=<output folder> -P stale.cmake
if(NOT DEFINED OUT)
  message(FATAL_ERROR "stale.cmake: OUT (the output folder) is not set")
endif()
set(index "${OUT}/index.html")
if(NOT EXISTS "${index}")
  return()
endif()
file(READ "${index}" page)
string(FIND "${page}" "<p id=\"stale\"" seen)
if(NOT seen EQUAL -1)
  return()
endif()
set(banner "<p id=\"stale\" style=\"background:#fdd;border:2px solid #c00;padding:0.5em;font-weight:bold\">OUT OF DATE: \
the last run of the check did not end (its build failed, or it was stopped before the check wrote this page anew). \
Every package, zip, report and the contest folder below are from an earlier run and may not hold for the \
sources as they are; fix what failed and run cmake --workflow --preset check again.</p>\n")
string(FIND "${page}" "<body>\n" at)
if(at EQUAL -1)
  set(page "${banner}${page}")
else()
  string(REPLACE "<body>\n" "<body>\n${banner}" page "${page}")
endif()
file(WRITE "${index}" "${page}")
