cmake_minimum_required(VERSION 3.21)

# Makes the Debian package from the build tree (CPack) and checks it from outside: the files it
# holds and nothing else, Depends against what the binaries link, lintian, the desktop entry and
# the AppStream metainfo through their own validators.
foreach(tool dpkg dpkg-deb dpkg-architecture dpkg-shlibdeps lintian appstreamcli desktop-file-validate readelf)
  string(MAKE_C_IDENTIFIER "${tool}" var)
  find_program(${var} ${tool})
  if(NOT ${var})
    message(FATAL_ERROR "${tool} not found: run scripts/package.sh (it installs what is missing)")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} (exit ${rc})\n${out}${err}")
  endif()
  string(STRIP "${out}" out)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(${dpkg} --print-architecture)
set(deb "${BUILD_DIR}/jov433_${VERSION}_${out}.deb")
file(REMOVE "${deb}")
execute_process(COMMAND ${CPACK} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake"
                WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS "${deb}")
  message(FATAL_ERROR "cpack did not write ${deb}:\n${out}")
endif()

# The files it holds, links with their targets; directories aside.
set(expected
    "usr/lib/jov433/jov433" "usr/lib/jov433/jov433-cli"
    "usr/bin/jov433 -> ../lib/jov433/jov433" "usr/bin/jov433-cli -> ../lib/jov433/jov433-cli"
    "usr/share/jov433/SRC.TXT" "usr/lib/jov433/SRC.TXT -> ../../share/jov433/SRC.TXT"
    "usr/share/jov433/Manual/jov433.pdf" "usr/lib/jov433/Manual -> ../../share/jov433/Manual"
    "usr/share/applications/jov433.desktop" "usr/share/icons/hicolor/scalable/apps/jov433.svg"
    "usr/share/mime/packages/jov433.xml" "usr/share/metainfo/${METAINFO_ID}.metainfo.xml"
    "usr/share/man/man1/jov433.1.gz" "usr/share/man/man1/jov433-cli.1.gz"
    "usr/share/doc/jov433/copyright" "usr/share/doc/jov433/changelog.gz")
# The HTML manual and its pictures go with it where the build makes one.
set(html_manual FALSE)
if(EXISTS "${MANUAL_DIR}/jov433.html")
  set(html_manual TRUE)
  list(APPEND expected "usr/share/jov433/Manual/jov433.html")
endif()
run(${dpkg_deb} -c "${deb}")
string(REPLACE "\n" ";" listing "${out}")
set(held "")
foreach(line IN LISTS listing)
  if(NOT line MATCHES "^([-dl])[rwxs-]+ root/root +[0-9]+ [0-9-]+ [0-9:]+ \\./(.*)$")
    message(FATAL_ERROR "unexpected entry (owner, kind):\n${line}")
  endif()
  set(kind "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  if(kind STREQUAL "d")
    continue()
  endif()
  list(APPEND held "${path}")
  if(NOT path IN_LIST expected AND NOT (html_manual AND path MATCHES "^usr/share/jov433/Manual/"))
    message(FATAL_ERROR "the package holds a file it should not: ${path}\n${out}")
  endif()
  if(path MATCHES "^usr/lib/jov433/jov433" AND NOT line MATCHES "^-rwxr-xr-x")
    message(FATAL_ERROR "program not executable:\n${line}")
  endif()
endforeach()
foreach(path IN LISTS expected)
  if(NOT path IN_LIST held)
    message(FATAL_ERROR "the package lacks ${path}:\n${out}")
  endif()
endforeach()

# No maintainer scripts: the triggers of what owns share/mime, share/applications and the icon
# theme do the registering, and nothing touches the users' files on removal.
run(${dpkg_deb} -I "${deb}")
if(out MATCHES "[ \n](preinst|postinst|prerm|postrm|config)[ \n]")
  message(FATAL_ERROR "the package has maintainer scripts:\n${out}")
endif()

set(root "${BUILD_DIR}/package-check")
file(REMOVE_RECURSE "${root}")
run(${dpkg_deb} -x "${deb}" "${root}")
foreach(path usr/bin/jov433 usr/bin/jov433-cli usr/lib/jov433/SRC.TXT
             usr/lib/jov433/Manual/jov433.pdf)
  if(NOT EXISTS "${root}/${path}")
    message(FATAL_ERROR "${path} leads nowhere in the package")
  endif()
endforeach()

# Depends, as dpkg-shlibdeps made it, names the package of every library the binaries load,
# the Qt 6 ones among them.
run(${dpkg_deb} -f "${deb}" Depends)
set(depends "${out}")
string(REGEX REPLACE " \\([^)]*\\)" "" depend_names "${depends}")
string(REGEX REPLACE " *[,|] *" ";" depend_names "${depend_names}")
set(qt_packages "")
run(${dpkg_architecture} -qDEB_HOST_MULTIARCH)
set(multiarch "${out}")
foreach(program jov433 jov433-cli)
  run(${readelf} -d "${root}/usr/lib/jov433/${program}")
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${out}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[(.*)\\]" "\\1" lib "${entry}")
    run(${dpkg} -S "*/${multiarch}/${lib}")
    string(REGEX REPLACE ":.*" "" owner "${out}")
    if(NOT owner IN_LIST depend_names)
      message(FATAL_ERROR "${program} loads ${lib} (${owner}), Depends lacks it: ${depends}")
    endif()
    if(lib MATCHES "^libQt6")
      list(APPEND qt_packages "${owner}")
    endif()
  endforeach()
endforeach()
foreach(qt libqt6core6 libqt6gui6 libqt6widgets6)
  if(NOT qt IN_LIST qt_packages)
    message(FATAL_ERROR "the binaries do not load ${qt}: found only ${qt_packages}")
  endif()
endforeach()

# The freedesktop and AppStream validators, each on the file as packaged.
run(${desktop_file_validate} "${root}/usr/share/applications/jov433.desktop")
if(NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate:\n${out}${err}")
endif()
set(metainfo "${root}/usr/share/metainfo/${METAINFO_ID}.metainfo.xml")
run(${appstreamcli} validate --no-net "${metainfo}")
file(READ "${metainfo}" meta)
file(READ "${root}/usr/share/mime/packages/jov433.xml" mime)
string(REGEX MATCH "<mime-type type=\"([^\"]+)\"" _ "${mime}")
set(type "${CMAKE_MATCH_1}")
if(type STREQUAL "" OR NOT meta MATCHES "<mediatype>${type}</mediatype>"
   OR NOT meta MATCHES "<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the metainfo does not provide \"${type}\" in version ${VERSION}:\n${meta}")
endif()

# lintian: no error and no warning. Its notes are shown in the test's output.
execute_process(COMMAND ${lintian} --info --display-info "${deb}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian:\n${out}${err}")
if(out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian reports errors or warnings")
endif()
file(REMOVE_RECURSE "${root}")
