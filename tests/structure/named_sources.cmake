# Every .cpp and .h of src/ is named in a CMakeLists.txt, and every folder of src/ and tests/
# with a CMakeLists.txt is added by one: the build names its files rather than globbing them,
# so that a clone builds in a folder of any name, and a file left out would be left out of the
# build without a word. Run with -DSOURCE_DIR=<the top folder>; fails with one line a file or
# folder.
#
# A file or folder is named by its path from the folder of a CMakeLists.txt above it:
# "species/life_list.cpp" in src/reports/CMakeLists.txt, "app/maintenance" in tests/CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)

# SOURCE_DIR as the start of a glob that matches only itself, as in layering.cmake.
cmake_path(ABSOLUTE_PATH SOURCE_DIR NORMALIZE)
string(REGEX REPLACE "([][*?])" "[\\1]" source_glob "${SOURCE_DIR}")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${source_glob}/src/*.cpp ${source_glob}/src/*.h)
file(GLOB_RECURSE listfiles RELATIVE ${SOURCE_DIR}
     ${source_glob}/src/CMakeLists.txt ${source_glob}/tests/CMakeLists.txt)
if(NOT sources OR NOT listfiles)
  message(FATAL_ERROR "${SOURCE_DIR}: no sources found")
endif()

# The words of each CMakeLists.txt, the top folder's too, comments left out.
set(folders)
foreach(listfile IN LISTS listfiles ITEMS CMakeLists.txt)
  get_filename_component(folder ${listfile} DIRECTORY)
  list(APPEND folders ${folder})
  file(READ ${SOURCE_DIR}/${listfile} text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "[^ \t\r\n()\"]+" words_${folder} "${text}")
endforeach()

set(faults)
foreach(item IN LISTS sources folders)
  set(named FALSE)
  set(above ${item})
  while(NOT named AND NOT above STREQUAL "")
    get_filename_component(above ${above} DIRECTORY)
    if(DEFINED words_${above})
      file(RELATIVE_PATH name ${SOURCE_DIR}/${above} ${SOURCE_DIR}/${item})
      if(name IN_LIST words_${above})
        set(named TRUE)
      endif()
    endif()
  endwhile()
  if(NOT named)
    list(APPEND faults "${item}: named in no CMakeLists.txt above it")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(NOTICE "${text}")
  list(LENGTH faults count)
  message(FATAL_ERROR "Left out of the build: ${count}")
endif()
