# Runs cmake/LayerRules.cmake on small trees: a tree that keeps the rules passes, and each
# broken rule fails with a line naming the file.
#   cmake -DSCRIPT=<LayerRules.cmake> -DWORK=<scratch dir> -P LayerRulesTest.cmake
cmake_minimum_required(VERSION 3.25)

function(make_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/engine/core/README.md "# engine/core\nUses: nothing else.\n")
  file(WRITE ${root}/engine/core/Log.h "#pragma once\n")
  file(WRITE ${root}/engine/render/README.md "# engine/render\nUses: engine/core, SDL2.\n")
  file(WRITE ${root}/engine/render/Draw.cpp "#include <SDL.h>\n#include \"engine/core/Log.h\"\n")
  file(WRITE ${root}/src/data/Db.cpp "#include <sqlite3.h>\n#include \"engine/core/Log.h\"\n")
  file(WRITE ${root}/tests/engine/render/DrawTest.cpp "#include <SDL_image.h>\n")
  file(WRITE ${root}/src/common/ResourceNames.h "inline constexpr auto kOk = \"UI/button_ok\"\n")
  file(WRITE ${root}/src/game/Names.cpp "// \"UI/\" + a name from the registry\n")
endfunction()

function(expect_check root expect_pass expected_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${SCRIPT} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(expect_pass AND NOT rc EQUAL 0)
    message(FATAL_ERROR "a tree that keeps the rules failed:\n${err}")
  endif()
  if(NOT expect_pass)
    string(FIND "${err}" "${expected_text}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "expected a failure naming '${expected_text}', got rc=${rc}:\n${err}")
    endif()
  endif()
endfunction()

set(root ${WORK}/layer-rules-tree)
make_tree(${root})
expect_check(${root} TRUE "")

# file to add -> its content -> the text the failure must contain
set(cases
  "src/game/Scene.cpp|#include <SDL.h>|src/game/Scene.cpp: includes <SDL.h>"
  "src/common/Store.cpp|#include <sqlite3.h>|src/common/Store.cpp: includes <sqlite3.h>"
  "engine/core/Uses.cpp|#include \"src/game/Quiz.h\"|engine/core/Uses.cpp: includes \"src/game/Quiz.h\""
  "engine/core/Up.cpp|#include \"engine/render/Draw.h\"|does not list engine/render"
  "engine/core/Sdl.cpp|#include <SDL_mixer.h>|does not name SDL2"
  "src/game/Quiz.cpp|auto s = LoadSprite(\"UI/button_ok\")|src/game/Quiz.cpp: names a resource"
  "tests/src/nowhere/ThingTest.cpp|int x = 0|no folder src/nowhere/"
  "tests/engine/FlatTest.cpp|int x = 0|tests/engine/FlatTest.cpp: belongs in the folder")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 content)
  list(GET parts 2 expected)
  make_tree(${root})
  file(WRITE ${root}/${file} "${content}\n")
  expect_check(${root} FALSE "${expected}")
endforeach()
