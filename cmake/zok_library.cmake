# zok_library(folder SOURCES ... LINKS ...) makes zok_<folder>, the library of
# one folder of src/, linked to the libraries of the folders below it. Every
# include names its file from src/, as "folder/file.h".
function(zok_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS")
  add_library(zok_${folder} STATIC ${ARG_SOURCES})
  target_include_directories(zok_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(zok_${folder} PUBLIC ${ARG_LINKS})
  set_property(GLOBAL APPEND PROPERTY ZOK_LIBRARIES zok_${folder})
  # The folders it links, for the test that holds the includes to them.
  string(REGEX MATCHALL "zok_[a-z_]+" linked "${ARG_LINKS}")
  string(REPLACE "zok_" "" linked "${linked}")
  string(REPLACE ";" "," linked "${linked}")
  set_property(GLOBAL APPEND PROPERTY ZOK_LAYERS "${folder}:${linked}")
endfunction()
