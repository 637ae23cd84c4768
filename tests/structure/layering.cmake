# The settings and file, printer and media layers stand below the database engine: they raise
# the numbered error of basic_error.h and include nothing of db/. Every program header is
# included from the src/ or src/platform/ root ("db/dao.h"), never as "platform/db/dao.h".
set(faults)

file(GLOB_RECURSE below ${SOURCE_DIR}/platform/sys/*.h ${SOURCE_DIR}/platform/sys/*.cpp
                        ${SOURCE_DIR}/platform/print/*.h ${SOURCE_DIR}/platform/print/*.cpp
                        ${SOURCE_DIR}/platform/media/*.h ${SOURCE_DIR}/platform/media/*.cpp)
foreach(file IN LISTS below)
  file(STRINGS ${file} lines REGEX "^#include \"db/")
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

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes across the layering:\n${text}")
endif()
