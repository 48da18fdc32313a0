# Checks the include rules of the layers; run by the build before anything compiles
# (cmake -DROOT=<source dir> -P LayerRules.cmake), fails with one line per broken rule:
#   - SDL headers only in the engine folders whose README names SDL2 on its "Uses:" line
#     (and in the engine's own tests, tests/engine/, and the bare SDL2 floor program the
#     benchmarks compare against, bench/floor/);
#   - sqlite3.h only under src/data/ (and tests/src/data/);
#   - nothing under engine/ includes a game header (src/);
#   - engine/<a> includes engine/<b> only when engine/<a>/README.md names engine/<b> on
#     its "Uses:" line;
#   - the game names a resource ("UI/button_ok", "Audio/...") only in
#     src/common/ResourceNames.h, the one registry of resource names;
#   - the tests mirror the sources: a test under tests/engine/<a>/ or tests/src/<a>/ tests
#     a folder engine/<a>/ or src/<a>/ that exists.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "LayerRules: pass -DROOT=<source dir>")
endif()

set(violations)
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/src/*.h ${ROOT}/src/*.cpp
     ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)

# engine folder -> the engine folders it may include
file(GLOB engine_dirs LIST_DIRECTORIES true RELATIVE ${ROOT}/engine ${ROOT}/engine/*)
foreach(dir ${engine_dirs})
  if(IS_DIRECTORY ${ROOT}/engine/${dir})
    set(uses_${dir} ${dir})
    set(sdl_${dir} FALSE)
    if(EXISTS ${ROOT}/engine/${dir}/README.md)
      file(STRINGS ${ROOT}/engine/${dir}/README.md line REGEX "^Uses:")
      if(line MATCHES "SDL2")
        set(sdl_${dir} TRUE)
      endif()
      string(REGEX MATCHALL "engine/[a-z]+" named "${line}")
      foreach(n ${named})
        string(REPLACE "engine/" "" n ${n})
        list(APPEND uses_${dir} ${n})
      endforeach()
    endif()
  endif()
endforeach()

foreach(file ${sources})
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(inc ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${inc}")
    if(header MATCHES "^SDL2?/|^SDL[_.a-zA-Z0-9]*\\.h$")
      if(file MATCHES "^engine/([a-z]+)/")
        if(NOT sdl_${CMAKE_MATCH_1})
          list(APPEND violations "${file}: includes <${header}> but engine/${CMAKE_MATCH_1}/README.md does not name SDL2 on its Uses: line")
        endif()
      elseif(NOT file MATCHES "^tests/engine/|^bench/floor/")
        list(APPEND violations "${file}: includes <${header}> but SDL headers belong under engine/")
      endif()
    elseif(header STREQUAL "sqlite3.h")
      if(NOT file MATCHES "^src/data/|^tests/src/data/")
        list(APPEND violations "${file}: includes <${header}> but SQLite belongs under src/data/")
      endif()
    elseif(file MATCHES "^engine/([a-z]+)/")
      set(from ${CMAKE_MATCH_1})
      if(header MATCHES "^src/")
        list(APPEND violations "${file}: includes \"${header}\" but the engine knows nothing of the game")
      elseif(header MATCHES "^engine/([a-z]+)/")
        set(to ${CMAKE_MATCH_1})
        if(NOT to IN_LIST uses_${from})
          list(APPEND violations "${file}: includes \"${header}\" but engine/${from}/README.md does not list engine/${to} on its Uses: line")
        endif()
      endif()
    endif()
  endforeach()
endforeach()

# A resource folder, a slash and a name character, inside a string literal.
set(resource_literal "\"(MainScene|UI|Sprite|Audio|Music|HomeScene|LevelScene|ScoreboardScene)/[A-Za-z0-9_]")
file(GLOB_RECURSE game_sources RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
foreach(file ${game_sources})
  if(file MATCHES "^src/common/ResourceNames\\.(h|cpp)$")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "${resource_literal}")
  foreach(line ${lines})
    if(line MATCHES "${resource_literal}" AND NOT line MATCHES "^[ \t]*//")
      string(STRIP "${line}" line)
      list(APPEND violations "${file}: names a resource outside src/common/ResourceNames.h: ${line}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE test_sources RELATIVE ${ROOT} ${ROOT}/tests/engine/*.cpp ${ROOT}/tests/src/*.cpp)
foreach(file ${test_sources})
  if(file MATCHES "^tests/(engine|src)/([^/]+)/")
    if(NOT IS_DIRECTORY ${ROOT}/${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
      list(APPEND violations "${file}: no folder ${CMAKE_MATCH_1}/${CMAKE_MATCH_2}/ for it to test (the tests mirror the sources)")
    endif()
  else()
    list(APPEND violations "${file}: belongs in the folder that mirrors the code it tests")
  endif()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Layer rules broken:\n  ${text}")
endif()
