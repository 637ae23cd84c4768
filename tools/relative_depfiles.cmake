# Ninja 1.11 (Debian's) ends a name in a dependency file at ' & * ? ^ or ` (and at characters CMake
# cannot build under at all, scripts/check-folder.sh), which a compiler and CMake's copies for
# AUTOMOC write there as they are. In a folder whose path holds one, every header a compilation or
# AUTOMOC read would be a missing file to Ninja, and every build would compile everything again
# and run every AUTOMOC step. There the compilations and the custom commands run through
# relative_depfile.sh, which writes the names of the source and build trees in those files
# relative to the build folder, where they hold nothing of the path above it. Elsewhere nothing
# changes.
#   include(tools/relative_depfiles.cmake)   before the first target
if(NOT CMAKE_GENERATOR MATCHES "Ninja")
  return()
endif()
set(depfile_unreadable "[&'*?^`]")
string(REGEX MATCH "${depfile_unreadable}" depfile_in_source "${CMAKE_SOURCE_DIR}")
string(REGEX MATCH "${depfile_unreadable}" depfile_in_build "${CMAKE_BINARY_DIR}")
if(NOT depfile_in_source AND NOT depfile_in_build)
  return()
endif()

set(depfile_rewriter "${CMAKE_CURRENT_LIST_DIR}/relative_depfile.sh")
file(RELATIVE_PATH depfile_source_from_build "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" depfile_source_from_build "${depfile_source_from_build}")
if(depfile_source_from_build STREQUAL "")
  set(depfile_source_from_build .)
endif()
set(depfile_arguments "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}" "${depfile_source_from_build}")
# Before any launcher the build was given (ccache), which then runs the compiler.
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER sh "${depfile_rewriter}" ${depfile_arguments} compile
      ${CMAKE_${lang}_COMPILER_LAUNCHER})
endforeach()
# A custom command's launcher goes into the Ninja file as it stands: each word is quoted here for
# the shell, and a $ doubled for Ninja.
set(depfile_launcher)
foreach(word sh "${depfile_rewriter}" ${depfile_arguments} custom)
  string(REPLACE "'" "'\\''" word "${word}")
  string(APPEND depfile_launcher " '${word}'")
endforeach()
string(STRIP "${depfile_launcher}" depfile_launcher)
string(REPLACE "$" "$$" depfile_launcher "${depfile_launcher}")
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${depfile_launcher}")
message(STATUS "The path holds a character Ninja cannot read in a dependency file: the names in "
               "them are written relative to the build folder")
