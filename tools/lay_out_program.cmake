# Lays out the program folder from the shipped files:
#   cmake -DSHIPPED=<shipped files> -DPROGRAM=<program folder> -DDATABASES=<name,name...> -P lay_out_program.cmake
# The program keeps the user's records in its databases, so a database goes into the program
# folder only where the folder has none (nor a link of that name): one that is there is never
# replaced or changed, however much newer the shipped one is. Every other shipped file is
# copied whenever it differs from the one in the folder.
cmake_minimum_required(VERSION 3.25)
foreach(var SHIPPED PROGRAM DATABASES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "lay_out_program.cmake: ${var} is not given")
  endif()
endforeach()
string(REPLACE "," ";" databases "${DATABASES}")

# Gives the file `from` the name `to`, never over a file or link that has it: `outcome` is set to
# "given", or to "taken" where the name was taken. CMake gives a name without replacing by a hard
# link, which a file system without them refuses (vfat, exFAT, some network shares): there the
# file is renamed plainly while the name is still free. The file has moved only once its old name
# is gone: a file that cannot be renamed at all, or whose old name cannot be removed after the
# link (another account's file in a folder with the sticky bit), stops the build with `what` and
# the reason, and the new name is taken back where it can be.
function(give_free_name from to what outcome)
  file(RENAME "${from}" "${to}" RESULT result NO_REPLACE)
  if(NOT result STREQUAL "0")
    if(result STREQUAL "NO_REPLACE" OR EXISTS "${to}" OR IS_SYMLINK "${to}")
      set(${outcome} taken PARENT_SCOPE)
      return()
    endif()
    file(RENAME "${from}" "${to}" RESULT result)
    if(NOT result STREQUAL "0")
      message(FATAL_ERROR "${what}: ${result}")
    endif()
    set(${outcome} given PARENT_SCOPE)
    return()
  endif()
  # The hard link leaves the old name. CMake's own remove says nothing when it fails, so the
  # reason is rm's.
  execute_process(COMMAND rm -f -- "${from}" ERROR_VARIABLE why ERROR_STRIP_TRAILING_WHITESPACE)
  if(EXISTS "${from}" OR IS_SYMLINK "${from}")
    execute_process(COMMAND rm -f -- "${to}" OUTPUT_QUIET ERROR_QUIET)
    string(REGEX REPLACE "^.*: " "" why "${why}")
    set(second "")
    if(EXISTS "${to}" OR IS_SYMLINK "${to}")
      get_filename_component(second "${to}" NAME)
      set(second " (${second}, a second name of it, cannot be removed either)")
    endif()
    message(FATAL_ERROR "${what}: it stays under its name, which cannot be removed: ${why}${second}")
  endif()
  set(${outcome} given PARENT_SCOPE)
endfunction()

# Puts the file or folder `path` on the disk (fsync), or stops the build with `what` and the
# reason.
function(flush path what)
  execute_process(COMMAND sync -- "${path}" RESULT_VARIABLE status ERROR_VARIABLE why
                  ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    string(REGEX REPLACE "^.*: " "" why "${why}")
    message(FATAL_ERROR "${what}: ${why}")
  endif()
endfunction()

# What a database that is gone left beside it, the journal of a save a crash cut short or its
# write-ahead log, belongs to it: SQLite would roll it into a new database of that name at its
# first open and damage it. It is kept under a name SQLite never reads, beside any kept before.
function(set_aside_what_is_left database)
  get_filename_component(name "${database}" NAME)
  foreach(left "${database}-journal" "${database}-wal" "${database}-shm")
    if(NOT EXISTS "${left}" AND NOT IS_SYMLINK "${left}")
      continue()
    endif()
    set(aside "${left}.set-aside")
    set(number 1)
    while(TRUE)
      get_filename_component(aside_name "${aside}" NAME)
      give_free_name("${left}" "${aside}"
                     "${left} cannot be set aside as ${aside_name}, so the shipped ${name} is not put in"
                     outcome)
      if(outcome STREQUAL "given")
        break()
      endif()
      math(EXPR number "${number} + 1")
      set(aside "${left}.set-aside-${number}")
    endwhile()
    get_filename_component(left "${left}" NAME)
    message(STATUS "The program folder had no ${name}: ${left}, left by the database that was there, "
                   "is set aside as ${aside_name}")
  endforeach()
endfunction()

# The shipped files, found without reading the folder's path as a pattern (a clone in
# "birds[1]" has brackets in it).
string(REGEX REPLACE "([][*?])" "[\\1]" pattern "${SHIPPED}")
file(GLOB_RECURSE shipped RELATIVE "${SHIPPED}" "${pattern}/*")
foreach(name IN LISTS databases)
  if(NOT name IN_LIST shipped)
    message(FATAL_ERROR "The shipped ${name} is not in ${SHIPPED}")
  endif()
endforeach()
foreach(name IN LISTS shipped)
  set(from "${SHIPPED}/${name}")
  set(to "${PROGRAM}/${name}")
  get_filename_component(folder "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  if(NOT name IN_LIST databases)
    file(COPY_FILE "${from}" "${to}" ONLY_IF_DIFFERENT)
    continue()
  endif()
  # What the database that was there left is set aside first. The shipped one is copied whole
  # under a name of its own and put on the disk, then given its name only if that is still free,
  # and the folder is put on the disk too: neither a build stopped part way, a program started
  # meanwhile nor a power cut after the build sees half a database.
  set(part "${folder}/.${name}.shipping")
  set(cannot "The shipped ${name} cannot be put in ${folder}")
  file(REMOVE "${part}")
  if(EXISTS "${part}" OR IS_SYMLINK "${part}")
    message(FATAL_ERROR "${cannot}: .${name}.shipping, an unfinished copy, cannot be removed")
  endif()
  if(EXISTS "${to}" OR IS_SYMLINK "${to}")
    continue()
  endif()
  set_aside_what_is_left("${to}")
  file(COPY_FILE "${from}" "${part}")
  flush("${part}" "${cannot}")
  give_free_name("${part}" "${to}" "${cannot}" outcome)
  file(REMOVE "${part}")
  flush("${folder}" "${cannot}")
  if(outcome STREQUAL "given")
    message(STATUS "The program folder had no ${name}: the shipped one is put in")
  endif()
endforeach()
