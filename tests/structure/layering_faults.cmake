# The layering check against faults planted one at a time in a copy of the tree: it must pass
# on the copy as it stands, reject every fault of the table with a line naming it, and let the
# uses the layering allows through. Run with -DSOURCE_DIR=<src> -DRULES=<layering.cmake>
# -DWORK_DIR=<a scratch folder>.
cmake_minimum_required(VERSION 3.25)

set(tree ${WORK_DIR}/src)
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/ DESTINATION ${tree} FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp" PATTERN "CMakeLists.txt")

set(failures)

include(${CMAKE_CURRENT_LIST_DIR}/planted_faults.cmake)

# Plants one change in file (relative to src/): a line added at its end ("add"), or the first
# text replaced by the second ("replace"). With expected, the check must fail with a line that
# holds it; without, it must pass. The file is put back after.
function(plant name file how first second expected)
  set(path ${tree}/${file})
  if(NOT EXISTS ${path})
    list(APPEND failures "${name}: ${file} is no longer in the tree; plant the fault elsewhere")
    set(failures "${failures}" PARENT_SCOPE)
    return()
  endif()
  file(READ ${path} original)
  if(how STREQUAL "add")
    file(WRITE ${path} "${original}\n${first}\n")
  else()
    string(FIND "${original}" "${first}" at)
    if(at LESS 0)
      list(APPEND failures "${name}: ${file} no longer holds \"${first}\"")
      set(failures "${failures}" PARENT_SCOPE)
      return()
    endif()
    string(REPLACE "${first}" "${second}" changed "${original}")
    file(WRITE ${path} "${changed}")
  endif()
  run_check(code message)
  file(WRITE ${path} "${original}")
  judge("${name}" "${code}" "${message}" "${expected}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

require_pass_as_it_stands()

# Across the feature folders, in every form an include can take.
plant("angle-bracket include across features" documentation/frmdocumentation.cpp add
      "#include <reports/report_catalogue.h>" "" "(documentation includes reports)")
plant("quoted include across features" entry/frmsightingdata.cpp add
      "#include \"refbook/frmrefbook.h\"" "" "(entry includes refbook)")
plant("include by a path relative to the file" refdata/frmrefdata.cpp add
      "#include \"../app/frmmainmenu.h\"" "" "(refdata includes app)")
plant("include spelt with blanks" refbook/songs.cpp add
      "  #  include   <entry/frmpicklist.h>" "" "(refbook includes entry)")
plant("a shared folder includes a feature" output/sinks.cpp add
      "#include \"reports/report_catalogue.h\"" "" "(output includes reports)")
plant("a header named from above the roots" app/maintenance.cpp add
      "#include \"platform/db/dao.h\"" "" "(named from above the include roots)")

# Links of the feature and shared libraries.
plant("docform links a feature library" docform/CMakeLists.txt replace
      "PUBLIC brel_output" "PUBLIC brel_reports brel_output" "brel_docform links brel_reports (docform uses reports)")
plant("a feature links another's library" refdata/CMakeLists.txt replace
      "PUBLIC brel_data" "PUBLIC brel_app brel_data" "brel_refdata links brel_app (refdata uses app)")
plant("data links a feature library" data/CMakeLists.txt replace
      "PUBLIC brel_db" "PUBLIC brel_refbook brel_db" "brel_data links brel_refbook (data uses refbook)")
plant("a link to a library the layering does not know" refbook/CMakeLists.txt replace
      "PUBLIC brel_output" "PUBLIC brel_extra brel_output" "links brel_extra, a library the layering does not know")

# The platform's own order.
plant("sys includes the window kit" platform/sys/files.cpp add
      "#include \"ui/form.h\"" "" "(sys includes ui)")
plant("print includes the engine in angle brackets" platform/print/printer.cpp add
      "#include <db/dao.h>" "" "(print includes db)")
plant("media includes the window kit" platform/media/media_commands.cpp add
      "#include \"ui/dialogs.h\"" "" "(media includes ui)")
plant("the engine includes the window kit" platform/db/database.cpp add
      "#include \"ui/form.h\"" "" "(db includes ui)")
plant("the window kit includes data" platform/ui/form.cpp add
      "#include \"data/window_names.h\"" "" "(ui includes data)")
plant("sys names the engine" platform/sys/files.cpp add
      "void keep(const dao::Recordset &);" "" "(sys names the database engine)")
plant("sys links the window kit" platform/sys/CMakeLists.txt replace
      "PUBLIC brel_error" "PUBLIC brel_ui brel_error" "brel_sys links brel_ui (sys uses ui)")

# What the layering allows.
plant("a system header named like a platform folder" platform/ui/form.cpp add
      "#include <sys/types.h>" "" "")
plant("a feature on the shared folders and the platform" refbook/songs.cpp add
      "#include \"docform/doc_printer.h\"\n#include <media/midi_synth.h>" "" "")
plant("the program's own files use every feature" program_forms.cpp add
      "#include \"reports/report_catalogue.h\"" "" "")

# A folder no rule speaks of.
file(WRITE ${tree}/birds/birds.h "#pragma once\n")
run_check(code message)
file(REMOVE_RECURSE ${tree}/birds)
string(FIND "${message}" "a folder the layering does not know" found)
if(code EQUAL 0 OR found LESS 0)
  list(APPEND failures "a new folder: not rejected; the check said:\n${message}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
