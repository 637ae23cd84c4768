# A small project built with Ninja and the build's own tools/relative_depfiles.cmake in a folder
# whose path holds characters Ninja 1.11 cannot read in a dependency file (' &), beside the same
# project in a folder of a plain name: a second build runs nothing, and a header changed, in the
# source tree (read by C++, C and AUTOMOC) or made in the build folder, runs again just what it
# runs in the plain folder.
#   cmake -DTOOLS_DIR=<tools/> -DWORK_DIR=<scratch folder> -P relative_depfiles_test.cmake
cmake_minimum_required(VERSION 3.25)
set(odd "${WORK_DIR}/Bob's birds [1] & é/clone")
set(plain "${WORK_DIR}/plain/clone")
file(REMOVE_RECURSE "${WORK_DIR}")

foreach(source "${odd}" "${plain}")
  file(MAKE_DIRECTORY "${source}/tools")
  foreach(name relative_depfiles.cmake relative_depfile.sh)
    file(COPY_FILE "${TOOLS_DIR}/${name}" "${source}/tools/${name}")
  endforeach()
  file(WRITE "${source}/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.25)
project(relative_depfiles_fixture C CXX)
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Core)
include(tools/relative_depfiles.cmake)
configure_file(made.h.in made.h)
add_library(fixture STATIC reads_plain.cpp reads_made.cpp counter.h counter.cpp plain.c)
target_include_directories(fixture PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(fixture PRIVATE Qt6::Core)
]=])
  file(WRITE "${source}/plain.h" "#define PLAIN 1\n")
  file(WRITE "${source}/made.h.in" "#define MADE 1\n")
  file(WRITE "${source}/reads_plain.cpp" "#include \"plain.h\"\nint reads_plain() { return PLAIN; }\n")
  file(WRITE "${source}/reads_made.cpp" "#include \"made.h\"\nint reads_made() { return MADE; }\n")
  file(WRITE "${source}/plain.c" "#include \"plain.h\"\nint plain_c(void) { return PLAIN; }\n")
  file(WRITE "${source}/tally.h" "#define TALLY 1\n")
  file(WRITE "${source}/counter.h"
       "#include <QObject>\n#include \"tally.h\"\nclass Counter : public QObject {\n  Q_OBJECT\n};\n")
  file(WRITE "${source}/counter.cpp" "#include \"counter.h\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${source}" -B "${source}/build" -G Ninja
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring ${source} failed:\n${out}")
  endif()
endforeach()

# Builds the clone SOURCE; the steps it ran, sorted, go to STEPS.
function(build_clone source steps)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${source}/build"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "building ${source} failed:\n${out}")
  endif()
  string(REGEX MATCHALL "\\[[0-9]+/[0-9]+\\] [^\n]*" ran "${out}")
  list(TRANSFORM ran REPLACE "^\\[[0-9]+/[0-9]+\\] " "")
  list(SORT ran)
  set(${steps} "${ran}" PARENT_SCOPE)
endfunction()

# Builds both clones after WHAT: the odd one runs what the plain one runs, which is something, and
# a build after it compiles nothing in either. With NOTHING, WHAT changed nothing. (Under a path
# holding $, CMake names AUTOMOC's dependency files to Ninja unescaped, and every build runs its
# steps again in both.)
function(build_both what)
  cmake_parse_arguments(B "NOTHING" "" "" ${ARGN})
  build_clone("${plain}" in_plain)
  build_clone("${odd}" in_odd)
  string(REPLACE ";" "\n  " plain_shown "${in_plain}")
  string(REPLACE ";" "\n  " odd_shown "${in_odd}")
  if(NOT "${in_odd}" STREQUAL "${in_plain}")
    message(SEND_ERROR "${what}: the build in the odd folder ran\n  ${odd_shown}\n"
                       "where the one in the plain folder ran\n  ${plain_shown}")
  elseif(B_NOTHING)
    list(FILTER in_plain INCLUDE REGEX "^(Building|Linking) ")
    if(in_plain)
      message(SEND_ERROR "${what}: a build with nothing changed ran\n  ${plain_shown}")
    endif()
  elseif(NOT in_plain)
    message(SEND_ERROR "${what}: the build ran nothing")
  endif()
  if(NOT B_NOTHING)
    build_both("the build after ${what}" NOTHING)
  endif()
endfunction()

build_both("the first build")
file(TOUCH "${plain}/plain.h" "${odd}/plain.h")
build_both("plain.h changed")
file(TOUCH "${plain}/build/made.h" "${odd}/build/made.h")
build_both("made.h in the build folder changed")
file(TOUCH "${plain}/tally.h" "${odd}/tally.h")
build_both("a header AUTOMOC reads changed")
