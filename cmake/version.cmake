# The version of a build comes from the top heading of CHANGELOG.md:
#   "## 3.6.0 - 2027-01-05"  a release: 3.6.0 at the commit that dated it,
#                            3.6.0+N.g<commit> for a commit N after that one;
#   "## 3.6.0 - Unreleased"  the work towards it: 3.6.0~dev+g<commit>, or
#                            3.6.0~dev outside git.
# dpkg orders these between the releases they come between. The title box
# has room for a release number only: it shows the last dated heading's.
#
# zok_read_release() runs before project() and sets
#   ZOK_RELEASE        the number of the top heading
#   ZOK_RELEASE_DATE   its date, or empty when it is unreleased
#   ZOK_LAST_RELEASE   the number of the first dated heading
# zok_build_version() runs after it and sets
#   ZOK_VERSION        the build's version, as above
#   ZOK_SOURCE_DATE_EPOCH  the time of the build's sources: SOURCE_DATE_EPOCH
#                      when set, else the last commit's, else CHANGELOG.md's
#   ZOK_SOURCE_TIME    that time as a Debian changelog writes it
#   ZOK_DATE           the manual pages' date: the release's, else that time's

get_filename_component(ZOK_CHANGELOG_FILE ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md ABSOLUTE)
set(ZOK_DATE_FORM "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]")
set(ZOK_NUMBER_FORM "[0-9]+\\.[0-9]+\\.[0-9]+")

macro(zok_read_release)
  file(STRINGS ${ZOK_CHANGELOG_FILE} zok_headings REGEX "^## ")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZOK_CHANGELOG_FILE})
  list(LENGTH zok_headings zok_count)
  if(zok_count EQUAL 0)
    message(FATAL_ERROR "CHANGELOG.md has no heading \"## X.Y.Z - YYYY-MM-DD\" or \"## X.Y.Z - Unreleased\"")
  endif()
  list(GET zok_headings 0 zok_top)
  if(NOT zok_top MATCHES "^## (${ZOK_NUMBER_FORM}) - (${ZOK_DATE_FORM}|Unreleased)$")
    message(FATAL_ERROR "CHANGELOG.md: the top heading \"${zok_top}\" is not \"## X.Y.Z - YYYY-MM-DD\" "
                        "or \"## X.Y.Z - Unreleased\"")
  endif()
  set(ZOK_RELEASE ${CMAKE_MATCH_1})
  set(ZOK_RELEASE_DATE ${CMAKE_MATCH_2})
  if(ZOK_RELEASE_DATE STREQUAL "Unreleased")
    set(ZOK_RELEASE_DATE "")
  endif()
  set(ZOK_LAST_RELEASE "")
  foreach(zok_heading IN LISTS zok_headings)
    if(zok_heading MATCHES "^## (${ZOK_NUMBER_FORM}) - ${ZOK_DATE_FORM}$")
      set(ZOK_LAST_RELEASE ${CMAKE_MATCH_1})
      break()
    endif()
  endforeach()
  if(NOT ZOK_LAST_RELEASE)
    message(FATAL_ERROR "CHANGELOG.md names no release with its date")
  endif()
  if(NOT ZOK_RELEASE_DATE AND NOT ZOK_RELEASE VERSION_GREATER ZOK_LAST_RELEASE)
    message(FATAL_ERROR "CHANGELOG.md: the unreleased ${ZOK_RELEASE} must come after ${ZOK_LAST_RELEASE}")
  endif()
endmacro()

# Runs git in the source tree; "" when it fails.
function(zok_git out)
  execute_process(COMMAND ${ZOK_GIT} -C ${PROJECT_SOURCE_DIR} ${ARGN}
                  OUTPUT_VARIABLE answer RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    set(answer "")
  endif()
  set(${out} "${answer}" PARENT_SCOPE)
endfunction()

# Whether the source tree is a git work tree of its own, not a tarball
# unpacked inside another one; a new commit then configures again.
function(zok_in_git out)
  set(${out} FALSE PARENT_SCOPE)
  find_program(ZOK_GIT git)
  if(NOT ZOK_GIT)
    return()
  endif()
  zok_git(top rev-parse --show-toplevel)
  if(NOT top)
    return()
  endif()
  file(REAL_PATH ${top} top)
  file(REAL_PATH ${PROJECT_SOURCE_DIR} source)
  if(NOT top STREQUAL source)
    return()
  endif()
  zok_git(head rev-parse --git-path HEAD)
  zok_git(branch symbolic-ref -q HEAD)
  set(watched ${head})
  if(branch)
    zok_git(ref rev-parse --git-path ${branch})
    zok_git(packed rev-parse --git-path packed-refs)
    list(APPEND watched ${ref} ${packed})
  endif()
  foreach(file IN LISTS watched)
    if(NOT IS_ABSOLUTE ${file})
      set(file ${PROJECT_SOURCE_DIR}/${file})
    endif()
    if(EXISTS ${file})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

function(zok_build_version)
  zok_in_git(in_git)
  set(version ${ZOK_RELEASE})
  if(NOT ZOK_RELEASE_DATE)
    set(version ${ZOK_RELEASE}~dev)
  endif()
  if(in_git)
    zok_git(commit rev-parse --short=7 HEAD)
    if(NOT ZOK_RELEASE_DATE)
      set(version ${version}+g${commit})
    else()
      # The commit that dated the top heading is the release.
      zok_git(released log -1 --format=%H "-S## ${ZOK_RELEASE} - ${ZOK_RELEASE_DATE}" -- CHANGELOG.md)
      if(released)
        zok_git(after rev-list --count ${released}..HEAD)
        if(after GREATER 0)
          set(version ${version}+${after}.g${commit})
        endif()
      endif()
    endif()
  endif()

  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
  elseif(in_git)
    zok_git(epoch log -1 --format=%ct)
  else()
    file(TIMESTAMP ${ZOK_CHANGELOG_FILE} epoch "%s" UTC)
  endif()
  # string(TIMESTAMP) tells the time of SOURCE_DATE_EPOCH when it is set.
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP day "%Y-%m-%d" UTC)
  string(TIMESTAMP moment "%a, %d %b %Y %H:%M:%S +0000" UTC)
  if(version STREQUAL ZOK_RELEASE)
    set(day ${ZOK_RELEASE_DATE})
  endif()

  set(ZOK_VERSION ${version} PARENT_SCOPE)
  set(ZOK_SOURCE_DATE_EPOCH ${epoch} PARENT_SCOPE)
  set(ZOK_SOURCE_TIME "${moment}" PARENT_SCOPE)
  set(ZOK_DATE ${day} PARENT_SCOPE)
  message(STATUS "ZOK SEARCH ${version} (title box V ${ZOK_LAST_RELEASE}), sources of ${day}")
endfunction()
