# The layering the compiler cannot check, since every folder shares the include roots src/ and
# src/platform/: which part of the program may include or link which. Run with
# -DSOURCE_DIR=<the src folder>; fails with one line per fault.
#
# Each part may use itself and the parts it lists, in includes of either form (a path relative
# to the file included as well) and in its libraries' links:
# - the platform, in its own order: the numbered error and its table at the bottom, settings and
#   files above it, the printer and media beside each other above those, the database engine
#   above the files, the window kit on top. None of it includes anything of the program's.
# - the shared folders: data on the platform, output on data, docform on output.
# - the feature folders side by side on the shared folders: none includes another's headers or
#   links another's library. They meet through data (window names and links), output and docform.
# - the files of src/ itself, which wire the features into the program, use everything.
cmake_minimum_required(VERSION 3.25)

# SOURCE_DIR as the start of a glob: a glob reads [ ] * ? as a pattern, so each is made a class
# of its own ("[[]") and the path matches only itself, whatever its folders are called. No ".."
# may follow such a class, which a glob would look for as a folder's entry.
cmake_path(ABSOLUTE_PATH SOURCE_DIR NORMALIZE)
string(REGEX REPLACE "([][*?])" "[\\1]" source_glob "${SOURCE_DIR}")

set(platform error sys print media db ui)
set(shared data output docform)
set(features app refdata entry reports documentation refbook)

set(uses_error)
set(uses_sys error)
set(uses_print error sys)
set(uses_media error sys)
set(uses_db error sys)
set(uses_ui error sys db)
set(uses_data ${platform})
set(uses_output ${platform} data)
set(uses_docform ${platform} data output)
foreach(feature IN LISTS features)
  set(uses_${feature} ${platform} ${shared})
endforeach()
set(uses_program ${platform} ${shared} ${features})
set(parts ${platform} ${shared} ${features} program)

set(faults)

# The part a file of the tree belongs to, by its path under SOURCE_DIR; empty outside the tree.
function(part_of path out)
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${path})
  if(rel MATCHES "^\\.\\./")
    set(part "")
  elseif(rel MATCHES "^platform/([^/]+)/")
    set(part ${CMAKE_MATCH_1})
  elseif(rel MATCHES "^platform/")
    set(part error)
  elseif(rel MATCHES "^([^/]+)/")
    set(part ${CMAKE_MATCH_1})
  else()
    set(part program)
  endif()
  set(${out} ${part} PARENT_SCOPE)
endfunction()

# Every folder belongs to a part the rules know.
file(GLOB entries LIST_DIRECTORIES true ${source_glob}/* ${source_glob}/platform/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${entry} AND NOT entry STREQUAL "${SOURCE_DIR}/platform")
    part_of(${entry}/x part)
    if(NOT part IN_LIST parts)
      list(APPEND faults "${entry}: a folder the layering does not know")
    endif()
  endif()
endforeach()

# Includes: each resolved as the compiler would (a quoted one next to the file first, then the
# two roots); one that names no file of the tree is a library's and left alone.
file(GLOB_RECURSE sources ${source_glob}/*.h ${source_glob}/*.cpp)
if(NOT sources)
  list(APPEND faults "${SOURCE_DIR}: no sources found")
endif()
foreach(file IN LISTS sources)
  part_of(${file} part)
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(included ${CMAKE_MATCH_2})
    # Program headers are named from a root as "db/dao.h", never as "src/..." or "platform/...".
    if(included MATCHES "^(src|platform)/")
      list(APPEND faults "${file}: ${line} (named from above the include roots)")
    endif()
    set(roots ${SOURCE_DIR} ${SOURCE_DIR}/platform)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      list(PREPEND roots ${dir})
    endif()
    foreach(root IN LISTS roots)
      cmake_path(ABSOLUTE_PATH included BASE_DIRECTORY ${root} NORMALIZE OUTPUT_VARIABLE target)
      if(EXISTS ${target} AND NOT IS_DIRECTORY ${target})
        part_of(${target} used)
        if(used AND NOT used STREQUAL part AND NOT used IN_LIST uses_${part})
          list(APPEND faults "${file}: ${line} (${part} includes ${used})")
        endif()
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

# The settings and file, printer and media layers raise the numbered error of error_table.h
# and name nothing of the database engine.
foreach(below IN ITEMS sys print media)
  file(GLOB_RECURSE sources ${source_glob}/platform/${below}/*.h
       ${source_glob}/platform/${below}/*.cpp)
  foreach(file IN LISTS sources)
    file(STRINGS ${file} lines REGEX "dao::|DbError")
    foreach(line IN LISTS lines)
      list(APPEND faults "${file}: ${line} (${below} names the database engine)")
    endforeach()
  endforeach()
endforeach()

# Links: every target_link_libraries of the tree, the target's part from its name.
set(library_error brel_error)
foreach(part IN LISTS platform shared features)
  set(library_${part} brel_${part})
endforeach()
set(library_program brel_program_forms brelmonde)

# The part a library of the tree belongs to; empty for one the layering does not know.
function(part_of_library library out)
  set(part "")
  foreach(candidate IN LISTS parts)
    if(library IN_LIST library_${candidate})
      set(part ${candidate})
    endif()
  endforeach()
  set(${out} "${part}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE listfiles ${source_glob}/CMakeLists.txt)
foreach(listfile IN LISTS listfiles)
  file(READ ${listfile} text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "target_link_libraries[ \t]*\\([^)]*\\)" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX MATCHALL "[A-Za-z0-9_:]+" words "${call}")
    list(GET words 1 target)
    part_of_library(${target} part)
    if(NOT part)
      list(APPEND faults "${listfile}: ${target}, a library the layering does not know")
      continue()
    endif()
    list(SUBLIST words 2 -1 linked)
    foreach(library IN LISTS linked)
      if(NOT library MATCHES "^brel")
        continue()
      endif()
      part_of_library(${library} used)
      if(NOT used)
        list(APPEND faults "${listfile}: ${target} links ${library}, a library the layering does not know")
      elseif(NOT used STREQUAL part AND NOT used IN_LIST uses_${part})
        list(APPEND faults "${listfile}: ${target} links ${library} (${part} uses ${used})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  # One unwrapped line a fault, then the failure.
  list(JOIN faults "\n" text)
  message(NOTICE "${text}")
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} faults in the layering")
endif()
