# Installs the build into a scratch prefix and checks what a desktop needs of it.
foreach(tool DESKTOP_FILE_VALIDATE XMLLINT UPDATE_MIME_DATABASE)
  if(NOT ${tool} OR NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "${tool} not found: run scripts/setup.sh")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(share "${PREFIX}/share")
set(desktop "${share}/applications/jov433.desktop")
set(mime "${share}/mime/packages/jov433.xml")
foreach(f "${PREFIX}/bin/jov433" "${PREFIX}/bin/jov433-cli" "${desktop}" "${mime}"
          "${share}/icons/hicolor/scalable/apps/jov433.svg"
          # the manual, linked beside the program (checked below)
          "${share}/jov433/Manual/jov433.pdf" "${share}/jov433/Manual/jov433.html"
          "${share}/jov433/Manual/images/main-window.png")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${ARGN}\n${out}${err}")
  endif()
  string(STRIP "${out}" out)
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The commands in bin/ reach the programs, and those find what they read beside themselves.
run("${PREFIX}/bin/jov433-cli" presets)
if(NOT out MATCHES "^[0-9.]+\t[0-9.]+\t")
  message(FATAL_ERROR "the installed jov433-cli lists no preset ranges:\n${out}")
endif()
if(NOT EXISTS "${PREFIX}/lib/jov433/Manual/jov433.pdf")
  message(FATAL_ERROR "the manual is not beside the installed program")
endif()

# desktop-file-validate prints its hints and errors; a clean entry prints nothing.
run(${DESKTOP_FILE_VALIDATE} "${desktop}")
if(NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate:\n${out}")
endif()
run(${XMLLINT} --noout "${mime}" "${share}/icons/hicolor/scalable/apps/jov433.svg")

# The type the entry opens is the type the MIME file declares, for *.rsm, with its name.
set(ns "*[local-name()='mime-type']")
run(${XMLLINT} --xpath "string(//${ns}/@type)" "${mime}")
set(type "${out}")
run(${XMLLINT} --xpath "string(//${ns}/*[local-name()='comment'])" "${mime}")
if(NOT out STREQUAL "JOV433 channel data file")
  message(FATAL_ERROR "MIME comment is \"${out}\"")
endif()
file(READ "${desktop}" entry)
if(NOT entry MATCHES "\nMimeType=${type};\n" OR NOT entry MATCHES "\nExec=jov433 %[fF]\n")
  message(FATAL_ERROR "the entry does not open ${type} files with jov433:\n${entry}")
endif()

# The direct install brought the MIME cache up to date: *.rsm maps to the type.
file(READ "${share}/mime/globs2" globs)
if(NOT globs MATCHES "[0-9]+:${type}:\\*\\.rsm")
  message(FATAL_ERROR "*.rsm is not in the MIME cache:\n${globs}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
