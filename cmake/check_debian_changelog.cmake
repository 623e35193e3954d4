# cmake -DSCRIPT=tools/debian-changelog -DPARSER=dpkg-parsechangelog -DWORK=dir -P check_debian_changelog.cmake
# Runs the Debian changelog writer over small changelogs and reads what it
# wrote as dpkg does: the entries' versions, newest first, a week day that
# matches each date, no line over 80 columns; a changelog it cannot take
# must make it fail.

set(maintainer "M <m@example.org>")
set(now "Fri, 25 Dec 2026 17:00:00 +0000")
set(errors "")
file(MAKE_DIRECTORY ${WORK})

# Notes a problem of the case ${name} in the caller's errors.
macro(problem text)
  string(APPEND errors "\n${name}: ${text}")
  set(errors "${errors}" PARENT_SCOPE)
endmacro()

function(write_changelog name text build out_result out_file)
  file(WRITE ${WORK}/${name}.md "${text}")
  execute_process(COMMAND sh ${SCRIPT} zoksearch ${build} 1 "${now}" "${maintainer}"
                  INPUT_FILE ${WORK}/${name}.md OUTPUT_FILE ${WORK}/${name}.debian
                  RESULT_VARIABLE result ERROR_QUIET)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_file} ${WORK}/${name}.debian PARENT_SCOPE)
endfunction()

function(expect_entries name text build expected)
  write_changelog(${name} "${text}" ${build} result file)
  if(NOT result EQUAL 0)
    problem("the writer failed")
    return()
  endif()
  execute_process(COMMAND ${PARSER} -l ${file} --format rfc822 --all
                  OUTPUT_VARIABLE parsed ERROR_VARIABLE warnings RESULT_VARIABLE failed)
  if(failed OR NOT warnings STREQUAL "")
    problem("dpkg-parsechangelog: ${warnings}")
    return()
  endif()
  string(REGEX MATCHALL "\nVersion: [^\n]*" versions "\n${parsed}")
  string(REGEX REPLACE "\nVersion: " "" versions "${versions}")
  if(NOT versions STREQUAL "${expected}")
    problem("versions \"${versions}\", expected \"${expected}\"")
  endif()
  string(REGEX MATCHALL "\nTimestamp: [0-9]+\nDate: [^\n]*" stamps "\n${parsed}")
  foreach(stamp IN LISTS stamps)
    string(REGEX MATCH "Timestamp: ([0-9]+)\nDate: ([^\n]*)" stamp "${stamp}")
    set(ENV{SOURCE_DATE_EPOCH} ${CMAKE_MATCH_1})
    string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    if(NOT date STREQUAL CMAKE_MATCH_2)
      problem("date \"${CMAKE_MATCH_2}\", expected \"${date}\"")
    endif()
  endforeach()
  file(STRINGS ${file} long REGEX "^.................................................................................")
  if(long)
    problem("a line over 80 columns: ${long}")
  endif()
endfunction()

function(expect_refused name text)
  write_changelog(${name} "${text}" 1.0.0 result file)
  if(result EQUAL 0)
    problem("written, though it should be refused")
  endif()
endfunction()

set(long_words "")
foreach(word RANGE 40)
  string(APPEND long_words " word${word}")
endforeach()
set(released "# Changelog\n\nIntroduction.\n\n## 3.6.0 - 2027-01-05\n\n### Added\n\n- One${long_words}\n  and more.\n- Two.\n\n## 3.5.0 - 2024-02-29\n\n- First.\n")

expect_entries(unreleased "## 3.6.0 - Unreleased\n\n### Changed\n\n- Soon${long_words}.\n\n## 3.5.0 - 2026-12-23\n\n- First.\n"
               3.6.0~dev+g1a2b3c4 "3.6.0~dev+g1a2b3c4-1;3.5.0-1")
expect_entries(release "${released}" 3.6.0 "3.6.0-1;3.5.0-1")
expect_entries(after_release "${released}" 3.6.0+2.g1a2b3c4 "3.6.0+2.g1a2b3c4-1;3.6.0-1;3.5.0-1")
expect_entries(january_and_march "## 2.0.0 - 2000-03-01\n\n- A.\n\n## 1.0.0 - 1999-01-31\n\n- B.\n"
               2.0.0 "2.0.0-1;1.0.0-1")
expect_refused(no_number "## Unreleased\n\n- A.\n")
expect_refused(unreleased_below "## 3.5.0 - 2026-12-23\n\n- A.\n\n## 3.6.0 - Unreleased\n\n- B.\n")
expect_refused(no_such_month "## 3.5.0 - 2026-13-01\n\n- A.\n")
expect_refused(no_section "# Changelog\n\nNothing yet.\n")

if(errors)
  message(FATAL_ERROR "${errors}")
endif()
