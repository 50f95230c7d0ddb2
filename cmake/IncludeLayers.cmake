# Checks the includes of a source tree against its layers.
#
# Every quoted include of a file under SRC names its folder from SRC
# ("storage/AccountFile.h") and goes down the layers:
#   - a headless folder includes no window (ui/) or start-up (app/) header and
#     no folder of its own layer or above (LAYERS: one text a layer, from the
#     bottom up, its folders separated by spaces);
#   - a window folder (ui/<feature>) never includes the main window
#     (ui/mainwindow/, the one place that wires the features together);
#   - the reusable controls (ui/widgets/) and the help (ui/help/) include no
#     feature's windows.
# main.cpp, at the top, may include anything. The first wrong include stops
# with FATAL_ERROR naming the file, the include and the rule.
#
# From a build: include() this file and call check_include_layers(). As a
# script (the test of the check itself):
#   cmake -DSRC=<dir> -DFOLDERS="a;b" -DLAYERS="a|b c" -P IncludeLayers.cmake

function(check_include_layers src folders layers)
  set(layer 0)
  foreach(folders_text ${layers})
    separate_arguments(folder_list UNIX_COMMAND "${folders_text}")
    foreach(folder ${folder_list})
      set(layer_of_${folder} ${layer})
    endforeach()
    math(EXPR layer "${layer} + 1")
  endforeach()
  foreach(folder ${folders})
    if(NOT DEFINED layer_of_${folder})
      message(FATAL_ERROR "${src}/${folder} is in no layer")
    endif()
  endforeach()

  file(GLOB_RECURSE sources RELATIVE ${src} ${src}/*.cpp ${src}/*.h)
  foreach(file ${sources})
    string(REGEX MATCH "^[^/]+" top "${file}")
    set(from "${top}")
    if(top STREQUAL "ui")
      string(REGEX MATCH "^ui/[^/]+" from "${file}")
    endif()
    file(STRINGS ${src}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
      if(NOT target MATCHES "/")
        message(FATAL_ERROR "${file} includes \"${target}\" without its folder: write \"<folder>/${target}\"")
      endif()
      string(REGEX MATCH "^[^/]+" to_top "${target}")
      set(to "${to_top}")
      if(to_top STREQUAL "ui")
        string(REGEX MATCH "^ui/[^/]+" to "${target}")
      endif()
      if(from STREQUAL to OR file STREQUAL "main.cpp")
        continue()
      endif()
      set(wrong "")
      if(DEFINED layer_of_${from})
        if(NOT DEFINED layer_of_${to})
          set(wrong "a headless folder includes no window or start-up header")
        elseif(NOT layer_of_${to} LESS layer_of_${from})
          set(wrong "${to} is not in a layer below ${from}")
        endif()
      elseif(to STREQUAL "ui/mainwindow")
        set(wrong "only the main window's own folder includes ui/mainwindow")
      elseif((from STREQUAL "ui/widgets" OR from STREQUAL "ui/help") AND to MATCHES "^ui/"
             AND NOT to MATCHES "^ui/(widgets|help)$")
        set(wrong "the reusable controls and the help include no feature's windows")
      endif()
      if(wrong)
        message(FATAL_ERROR "${file} includes \"${target}\": ${wrong}")
      endif()
    endforeach()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND SRC)
  get_filename_component(src_dir "${SRC}" ABSOLUTE)
  string(REPLACE "|" ";" layer_list "${LAYERS}")
  check_include_layers("${src_dir}" "${FOLDERS}" "${layer_list}")
  message(STATUS "includes follow the layers")
endif()
