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

file(GLOB_RECURSE shipped RELATIVE "${SHIPPED}" "${SHIPPED}/*")
foreach(name IN LISTS shipped)
  set(from "${SHIPPED}/${name}")
  set(to "${PROGRAM}/${name}")
  get_filename_component(folder "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  if(NOT name IN_LIST databases)
    file(COPY_FILE "${from}" "${to}" ONLY_IF_DIFFERENT)
    continue()
  endif()
  # Copied whole under a name of its own, then given its name only if that is still free, so
  # that neither a build stopped part way nor a program started meanwhile sees half a database.
  set(part "${folder}/.${name}.shipping")
  file(REMOVE "${part}")
  if(EXISTS "${to}" OR IS_SYMLINK "${to}")
    continue()
  endif()
  file(COPY_FILE "${from}" "${part}")
  # CMake gives the name without replacing by a hard link, which leaves the copy's own name.
  file(RENAME "${part}" "${to}" RESULT placed NO_REPLACE)
  file(REMOVE "${part}")
  if(placed EQUAL 0)
    message(STATUS "The program folder had no ${name}: the shipped one is put in")
  endif()
endforeach()
