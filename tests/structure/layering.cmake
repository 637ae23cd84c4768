# The settings and file, printer and media layers stand below the database engine: they raise
# the numbered error of error_table.h, include nothing of db/ and name nothing of the engine.
# Every program header is included from the src/ or src/platform/ root ("db/dao.h"), never as "platform/db/dao.h".
set(faults)

file(GLOB_RECURSE below ${SOURCE_DIR}/platform/sys/*.h ${SOURCE_DIR}/platform/sys/*.cpp
                        ${SOURCE_DIR}/platform/print/*.h ${SOURCE_DIR}/platform/print/*.cpp
                        ${SOURCE_DIR}/platform/media/*.h ${SOURCE_DIR}/platform/media/*.cpp)
foreach(file IN LISTS below)
  file(STRINGS ${file} lines REGEX "^#include \"db/|dao::|DbError")
  foreach(line IN LISTS lines)
    list(APPEND faults "${file}: ${line}")
  endforeach()
endforeach()

file(GLOB_RECURSE sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(file IN LISTS sources)
  file(STRINGS ${file} lines REGEX "^#include \"(src|platform)/")
  foreach(line IN LISTS lines)
    list(APPEND faults "${file}: ${line}")
  endforeach()
endforeach()

# The parts of the program are feature folders side by side: none includes another's headers or
# links another's library. They meet through src/data (window names and links), src/output and
# src/docform; those and the platform include no feature folder. Only the files of src/ itself,
# which wire the features into the program, include them all.
set(features app refdata entry reports documentation refbook)
list(JOIN features "|" any_feature)
foreach(folder IN LISTS features ITEMS data output docform platform)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS sources)
    file(STRINGS ${file} lines REGEX "^#include \"(${any_feature})/")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^#include \"${folder}/")
        list(APPEND faults "${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
foreach(folder IN LISTS features)
  file(READ ${SOURCE_DIR}/${folder}/CMakeLists.txt text)
  string(REGEX MATCHALL "brel_(${any_feature})[ \n\t)]" linked "${text}")
  foreach(library IN LISTS linked)
    string(STRIP "${library}" library)
    string(REGEX REPLACE "[)]$" "" library "${library}")
    if(NOT library STREQUAL "brel_${folder}")
      list(APPEND faults "${folder}/CMakeLists.txt: links ${library}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes across the layering:\n${text}")
endif()
