# The program folder laid out again over a folder a user has worked in: the databases there hold
# the user's records and stay as they are, whatever the shipped ones became; a database that is
# missing is put in whole; every other shipped file follows the shipped one.
#   cmake -DLAY_OUT=<tools/lay_out_program.cmake> -DWORK_DIR=<scratch folder>
#         -DNO_HARD_LINKS=<no_hard_links library> -DRECORDED_FILE_CALLS=<recorded_file_calls library>
#         [-DPART=unremovable_journal] -P program_folder_test.cmake
# PART=unremovable_journal runs, instead, the lay-out by a user who cannot move a journal of
# another account's: the superuser's part only.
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

# Lays the folder out, run under the command UNDER when given (an environment, a limit). It
# must succeed, or fail where FAILS is given; OUTPUT gets what it printed.
function(lay_out)
  cmake_parse_arguments(L "FAILS" "OUTPUT" "UNDER" ${ARGN})
  string(REPLACE ";" "," names "${databases}")
  execute_process(COMMAND ${L_UNDER} ${CMAKE_COMMAND} -DSHIPPED=${shipped} -DPROGRAM=${program}
                          -DDATABASES=${names} -P ${LAY_OUT}
                  WORKING_DIRECTORY "${program}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  # A shim the loader could not find is a fault of the test, never of the lay-out.
  string(FIND "${out}" "from LD_PRELOAD cannot be preloaded" unloaded)
  if(NOT unloaded EQUAL -1)
    message(FATAL_ERROR "a shim was not preloaded into the lay-out:\n${out}")
  endif()
  if(L_FAILS AND status EQUAL 0)
    message(SEND_ERROR "laying out the program folder did not fail:\n${out}")
  elseif(NOT L_FAILS AND NOT status EQUAL 0)
    message(SEND_ERROR "laying out the program folder failed: ${status}\n${out}")
  endif()
  if(L_OUTPUT)
    set(${L_OUTPUT} "${out}" PARENT_SCOPE)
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

# What lay-out OUTPUT said must hold each line (CMake may break a long one where it has a blank).
function(expect_said said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  foreach(line ${ARGN})
    string(FIND "${said}" "${line}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "the build did not say '${line}':\n${said}")
    endif()
  endforeach()
endfunction()

# A shared program folder (sticky, as /tmp is) holds the journal that another account's program
# left when it was killed, which the user building may link to but not remove. The database is
# removed and the user builds: the journal is not set aside while it is still under its name, so
# the build fails naming it and puts no database in beside it, which would take the journal in
# at its first open. An account that can move it then builds, and the shipped database goes in
# with the journal set aside whole.
if(PART STREQUAL "unremovable_journal")
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid EQUAL 0)
    message("Skipped: only the superuser can leave a journal of another account's in a folder")
    return()
  endif()
  # Under /tmp, which the user nobody reaches wherever the build is.
  string(RANDOM LENGTH 10 tag)
  set(shared "/tmp/brelmonde-shared-folder-${tag}")
  set(shipped "${shared}/shipped")
  set(program "${shared}/program")
  file(MAKE_DIRECTORY "${shipped}" "${program}")
  ship(1)
  file(COPY_FILE "${LAY_OUT}" "${shared}/lay_out_program.cmake")
  set(LAY_OUT "${shared}/lay_out_program.cmake")
  file(WRITE "${program}/BRELMOND.DTB-journal" "another account's journal")
  execute_process(COMMAND chmod -R a+rX "${shared}")
  execute_process(COMMAND chmod 1777 "${program}")
  execute_process(COMMAND chmod 666 "${program}/BRELMOND.DTB-journal")

  lay_out(UNDER setpriv --reuid=nobody --regid=nogroup --clear-groups FAILS OUTPUT said)
  expect_said("${said}" "${program}/BRELMOND.DTB-journal cannot be set aside"
              "the shipped BRELMOND.DTB is not put in" "Operation not permitted")
  if(EXISTS "${program}/BRELMOND.DTB" OR EXISTS "${program}/.BRELMOND.DTB.shipping")
    message(SEND_ERROR "a database was put in beside a journal that stays under its name")
  endif()
  expect("a journal that could not be moved" "${program}/BRELMOND.DTB-journal" "another account's journal")

  lay_out(OUTPUT said)
  expect_said("${said}" "The program folder had no BRELMOND.DTB: the shipped one is put in")
  expect("the build of an account that can move it" "${program}/BRELMOND.DTB" "shipped BRELMOND.DTB 1\n")
  file(GLOB aside "${program}/BRELMOND.DTB-journal.set-aside*")
  if(EXISTS "${program}/BRELMOND.DTB-journal" OR NOT aside)
    message(SEND_ERROR "the journal was not set aside: ${aside}")
  endif()
  foreach(name ${aside})
    expect("the journal set aside" "${name}" "another account's journal")
  endforeach()
  file(REMOVE_RECURSE "${shared}")
  return()
endif()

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

# A database removed after a crash left its journal, or its write-ahead log and the log's index:
# each is set aside, as it was, under a name SQLite never reads before the shipped database
# takes the name, and the build says so; one set aside before stays as it was. What lies beside
# a database that is there, or beside a link, belongs to it and stays.
set(left_by "left by the database that was there, is set aside as")
file(REMOVE "${program}/TUTORIAL.DTB")
file(WRITE "${program}/TUTORIAL.DTB-journal" "the old tutorial's journal")
file(WRITE "${program}/TUTORIAL.DTB-journal.set-aside" "a journal set aside before")
file(WRITE "${program}/BRELMOND.DTB-journal" "the linked database's journal")
file(WRITE "${program}/BMREF.MDB-journal" "the missing file's journal")
lay_out(OUTPUT said)
expect_said("${said}" "TUTORIAL.DTB-journal, ${left_by} TUTORIAL.DTB-journal.set-aside-2")
file(REMOVE "${program}/TUTORIAL.DTB")
file(WRITE "${program}/TUTORIAL.DTB-wal" "the old log")
file(WRITE "${program}/TUTORIAL.DTB-shm" "the old log's index")
lay_out(OUTPUT said)
expect_said("${said}" "TUTORIAL.DTB-wal, ${left_by} TUTORIAL.DTB-wal.set-aside"
            "TUTORIAL.DTB-shm, ${left_by} TUTORIAL.DTB-shm.set-aside")
expect("a database put in after a crash" "${program}/TUTORIAL.DTB" "shipped TUTORIAL.DTB 2\n")
foreach(kept "TUTORIAL.DTB-journal.set-aside-2=the old tutorial's journal"
             "TUTORIAL.DTB-journal.set-aside=a journal set aside before" "TUTORIAL.DTB-wal.set-aside=the old log"
             "TUTORIAL.DTB-shm.set-aside=the old log's index"
             "BRELMOND.DTB-journal=the linked database's journal" "BMREF.MDB-journal=the missing file's journal")
  string(REGEX MATCH "^([^=]*)=(.*)$" _ "${kept}")
  expect("what a crash left" "${program}/${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
endforeach()
foreach(left TUTORIAL.DTB-journal TUTORIAL.DTB-wal TUTORIAL.DTB-shm)
  if(EXISTS "${program}/${left}")
    message(SEND_ERROR "${left} stays beside the shipped database")
  endif()
endforeach()

# On a file system without hard links, where CMake cannot give a name without replacing one, a
# missing database is put in whole all the same, after what it left is set aside; a database
# that is there stays. Where no file can be renamed either, the build fails naming the
# database, and none of it is under its name.
# The loader parts LD_PRELOAD at blanks and colons, which the path of the build may hold: the shims
# are copied into a folder of the test's, and named from the program folder, where the lay-out and
# everything it starts run, by a path of the test's own names.
file(MAKE_DIRECTORY "${WORK_DIR}/shims")
file(COPY_FILE "${NO_HARD_LINKS}" "${WORK_DIR}/shims/libno_hard_links.so")
file(COPY_FILE "${RECORDED_FILE_CALLS}" "${WORK_DIR}/shims/librecorded_file_calls.so")
set(no_hard_links ../shims/libno_hard_links.so)
set(recorded_file_calls ../shims/librecorded_file_calls.so)
set(no_links ${CMAKE_COMMAND} -E env LD_PRELOAD=${no_hard_links})
file(REMOVE "${program}/BRELMOND.DTB" "${program}/BMREF.MDB" "${program}/TUTORIAL.DTB")
file(WRITE "${program}/BRELMOND.DTB" "the user's BRELMOND.DTB\n")
file(WRITE "${program}/TUTORIAL.DTB-journal" "a journal on a disk without links")
lay_out(UNDER ${no_links} OUTPUT said)
expect_said("${said}" "TUTORIAL.DTB-journal, ${left_by} TUTORIAL.DTB-journal.set-aside-3"
            "The program folder had no TUTORIAL.DTB: the shipped one is put in"
            "The program folder had no BMREF.MDB: the shipped one is put in")
expect("without hard links" "${program}/TUTORIAL.DTB" "shipped TUTORIAL.DTB 2\n")
expect("without hard links" "${program}/BMREF.MDB" "shipped BMREF.MDB 2\n")
expect("without hard links" "${program}/BRELMOND.DTB" "the user's BRELMOND.DTB\n")
expect("without hard links" "${program}/TUTORIAL.DTB-journal.set-aside-3" "a journal on a disk without links")
expect("without hard links" "${program}/TUTORIAL.DTB-journal.set-aside-2" "the old tutorial's journal")
file(REMOVE "${program}/TUTORIAL.DTB")
lay_out(UNDER ${no_links} NO_RENAMES=1 FAILS OUTPUT said)
expect_said("${said}" "The shipped TUTORIAL.DTB cannot be put in ${program}: Input/output error")
if(EXISTS "${program}/TUTORIAL.DTB")
  message(SEND_ERROR "a build that failed left a TUTORIAL.DTB")
endif()

# A build stopped part way through copying a database (here by a limit on the size of the files
# it writes, as a kill or a power cut would stop it): each database is there whole or not at
# all, and the next build puts in whole the ones that are not.
string(REPEAT "a page of a shipped database\n" 8192 pages)
string(LENGTH "${pages}" whole)
foreach(name ${databases})
  file(WRITE "${shipped}/${name}" "${pages}")
  file(REMOVE "${program}/${name}")
endforeach()
# The database NAME holds the whole shipped one.
function(expect_whole what name)
  set(size "no")
  if(EXISTS "${program}/${name}")
    file(SIZE "${program}/${name}" size)
  endif()
  if(NOT size EQUAL whole)
    message(SEND_ERROR "${what}: ${name} holds ${size} bytes of the ${whole} shipped")
  endif()
endfunction()
lay_out(UNDER sh -c "ulimit -f 64 && exec \"$@\"" sh FAILS)
foreach(name ${databases})
  if(EXISTS "${program}/${name}")
    expect_whole("a build stopped part way" ${name})
  endif()
endforeach()
lay_out()
foreach(name ${databases})
  expect_whole("the build after" ${name})
endforeach()

# The copy that becomes a database is on the disk before it takes its name, and the folder after,
# so that a power cut after the build never leaves the name on half a database: in the calls the
# lay-out and what it runs make (recorded_file_calls.cpp), with hard links and without.
file(REAL_PATH "${program}" real)
set(calls "${WORK_DIR}/file_calls")
foreach(preload "${recorded_file_calls}" "${recorded_file_calls}:${no_hard_links}")
  file(REMOVE "${program}/TUTORIAL.DTB" "${calls}")
  lay_out(UNDER ${CMAKE_COMMAND} -E env LD_PRELOAD=${preload} FILE_CALLS=${calls})
  set(trace)
  if(EXISTS "${calls}")
    file(STRINGS "${calls}" trace ENCODING UTF-8)
  endif()
  set(flushed -1)
  set(named -1)
  set(folder_after -1)
  set(at 0)
  foreach(call IN LISTS trace)
    if(call STREQUAL "fsync ${real}/.TUTORIAL.DTB.shipping" AND named EQUAL -1)
      set(flushed ${at})
    elseif((call STREQUAL "link ${program}/.TUTORIAL.DTB.shipping ${program}/TUTORIAL.DTB"
            OR call STREQUAL "rename ${program}/.TUTORIAL.DTB.shipping ${program}/TUTORIAL.DTB")
           AND named EQUAL -1)
      set(named ${at})
    elseif(call STREQUAL "fsync ${real}" AND NOT named EQUAL -1)
      set(folder_after ${at})
    endif()
    math(EXPR at "${at} + 1")
  endforeach()
  string(REPLACE ";" "\n" shown "${trace}")
  if(named EQUAL -1 OR flushed EQUAL -1 OR folder_after EQUAL -1)
    message(SEND_ERROR "LD_PRELOAD=${preload}: TUTORIAL.DTB took its name without its copy put on the "
                       "disk before and the folder after:\n${shown}")
  endif()
  expect_whole("a database put on the disk" TUTORIAL.DTB)
endforeach()
