# The check of named sources against files and folders planted one at a time in a copy of the
# tree, in a folder whose name a glob would read as a pattern: it must pass on the copy as it
# stands, reject every one the build leaves out with a line naming it, and let one named where
# the build finds it through. Run with -DSOURCE_DIR=<the top folder> -DRULES=<named_sources.cmake>
# -DWORK_DIR=<a scratch folder>.
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/birds[1]")
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/src DESTINATION ${tree}
     FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp" PATTERN "CMakeLists.txt")
file(COPY ${SOURCE_DIR}/tests DESTINATION ${tree} FILES_MATCHING PATTERN "CMakeLists.txt")
file(COPY ${SOURCE_DIR}/CMakeLists.txt DESTINATION ${tree})

set(failures)

include(${CMAKE_CURRENT_LIST_DIR}/planted_faults.cmake)

# Plants an empty file (relative to the top of the copy, in a new folder where its folder is
# missing), and where listfile is given, adds line at its end. With left_out, the check must
# fail with a line that names it; without, it must pass. The copy is put back after.
function(plant name file listfile line left_out)
  set(path ${tree}/${file})
  get_filename_component(folder ${path} DIRECTORY)
  set(new_folder FALSE)
  if(NOT EXISTS ${folder})
    set(new_folder TRUE)
  endif()
  file(WRITE ${path} "")
  if(listfile)
    file(READ ${tree}/${listfile} original)
    file(APPEND ${tree}/${listfile} "${line}\n")
  endif()
  run_check(code message)
  if(new_folder)
    file(REMOVE_RECURSE ${folder})
  else()
    file(REMOVE ${path})
  endif()
  if(listfile)
    file(WRITE ${tree}/${listfile} "${original}")
  endif()
  set(expected "")
  if(left_out)
    set(expected "${left_out}: named in no CMakeLists.txt")
  endif()
  judge("${name}" "${code}" "${message}" "${expected}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

require_pass_as_it_stands()

# Left out of the build.
plant("a source of a folder" src/output/planted.cpp "" "" src/output/planted.cpp)
plant("a source of a subfolder" src/reports/stats/planted.cpp "" "" src/reports/stats/planted.cpp)
plant("a header" src/platform/sys/planted.h "" "" src/platform/sys/planted.h)
plant("a source of src/ itself" src/planted.cpp "" "" src/planted.cpp)
plant("a test folder" tests/platform/planted/CMakeLists.txt "" "" tests/platform/planted)
plant("a source named in a comment only" src/entry/planted.cpp src/entry/CMakeLists.txt
      "# planted.cpp" src/entry/planted.cpp)
plant("a source named by another folder" src/entry/planted.cpp src/app/CMakeLists.txt
      "target_sources(brel_app PRIVATE planted.cpp)" src/entry/planted.cpp)

# Named where the build finds them.
plant("a source named by its folder" src/entry/planted.cpp src/entry/CMakeLists.txt
      "target_sources(brel_entry PRIVATE planted.cpp)" "")
plant("a source named from the folder above" src/reports/stats/planted.cpp
      src/reports/CMakeLists.txt "target_sources(brel_reports PRIVATE stats/planted.cpp)" "")
plant("a test folder added from the top of the tests" tests/platform/planted/CMakeLists.txt
      tests/CMakeLists.txt "add_subdirectory(platform/planted)" "")

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
