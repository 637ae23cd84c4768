# The program folder laid out again over a folder a user has worked in: the databases there hold
# the user's records and stay as they are, whatever the shipped ones became; a database that is
# missing is put in whole; every other shipped file follows the shipped one.
#   cmake -DLAY_OUT=<tools/lay_out_program.cmake> -DWORK_DIR=<scratch folder> -P program_folder_test.cmake
cmake_minimum_required(VERSION 3.25)
set(shipped "${WORK_DIR}/shipped")
set(program "${WORK_DIR}/program")
set(elsewhere "${WORK_DIR}/elsewhere")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${shipped}/drives/D/SONGS" "${program}" "${elsewhere}")

set(databases BRELMOND.DTB TUTORIAL.DTB BMREF.MDB)

function(ship version)
  foreach(name ${databases} BRELMOND.HLP "TBCOSTA RICA.TXT" drives/D/SONGS/EABL.MID)
    file(WRITE "${shipped}/${name}" "shipped ${name} ${version}\n")
  endforeach()
endfunction()

function(lay_out)
  string(REPLACE ";" "," names "${databases}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSHIPPED=${shipped} -DPROGRAM=${program} -DDATABASES=${names}
                          -P ${LAY_OUT}
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "laying out the program folder failed: ${status}")
  endif()
endfunction()

function(expect what file text)
  set(got "(missing)")
  if(EXISTS "${file}")
    file(READ "${file}" got)
  endif()
  if(NOT got STREQUAL "${text}")
    message(SEND_ERROR "${what}: ${file} holds '${got}', expected '${text}'")
  endif()
endfunction()

# A new folder gets every shipped file.
ship(1)
lay_out()
foreach(name ${databases} BRELMOND.HLP "TBCOSTA RICA.TXT" drives/D/SONGS/EABL.MID)
  expect("a new folder" "${program}/${name}" "shipped ${name} 1\n")
endforeach()

# The user's records, then a build whose shipped files all changed (a pull that touched the SQL).
foreach(name ${databases})
  file(WRITE "${program}/${name}" "the user's ${name}\n")
endforeach()
ship(2)
lay_out()
foreach(name ${databases})
  expect("a database in use" "${program}/${name}" "the user's ${name}\n")
endforeach()
foreach(name BRELMOND.HLP "TBCOSTA RICA.TXT" drives/D/SONGS/EABL.MID)
  expect("a program file" "${program}/${name}" "shipped ${name} 2\n")
endforeach()

# A database the user removed comes back as shipped, alone; an unfinished copy of it left by a
# build stopped part way is no database and goes.
file(REMOVE "${program}/TUTORIAL.DTB")
file(WRITE "${program}/.TUTORIAL.DTB.shipping" "shipped TUT")
file(WRITE "${program}/.BMREF.MDB.shipping" "shipped BM")
lay_out()
expect("a missing database" "${program}/TUTORIAL.DTB" "shipped TUTORIAL.DTB 2\n")
expect("the database beside it" "${program}/BRELMOND.DTB" "the user's BRELMOND.DTB\n")
foreach(part .TUTORIAL.DTB.shipping .BMREF.MDB.shipping)
  if(EXISTS "${program}/${part}")
    message(SEND_ERROR "an unfinished copy stays: ${part}")
  endif()
endforeach()

# A database kept elsewhere behind a link stays a link to it, and one whose file is not there
# (a drive not mounted) is not made anew under it.
file(REMOVE "${program}/BRELMOND.DTB" "${program}/BMREF.MDB")
file(WRITE "${elsewhere}/MINE.DTB" "the user's records elsewhere\n")
file(CREATE_LINK "${elsewhere}/MINE.DTB" "${program}/BRELMOND.DTB" SYMBOLIC)
file(CREATE_LINK "${elsewhere}/GONE.MDB" "${program}/BMREF.MDB" SYMBOLIC)
lay_out()
file(READ_SYMLINK "${program}/BRELMOND.DTB" link)
if(NOT link STREQUAL "${elsewhere}/MINE.DTB")
  message(SEND_ERROR "the database's link was replaced")
endif()
expect("a linked database" "${elsewhere}/MINE.DTB" "the user's records elsewhere\n")
if(NOT IS_SYMLINK "${program}/BMREF.MDB" OR EXISTS "${elsewhere}/GONE.MDB")
  message(SEND_ERROR "a link to a missing database was replaced or followed")
endif()
