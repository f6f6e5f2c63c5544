# One static library per layer. Sources are picked up by folder, so adding a
# file to a layer needs no edit here; the dependencies listed are the only
# layers a layer may use. Each layer's tests live in the mirrored folder under
# tests/ and build into one test program.
# Warnings are errors only where SLIDES_WERROR is on (the developers' and the
# checking builds): a user's compiler or build type may warn where ours do not.
set(SLIDES_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# Two of GCC 12's flow warnings give false alarms that come and go with the
# optimisation level: maybe-uninitialized on std::optional, and restrict inside
# the standard library's string concatenation at -O3. Clang has neither option
# and would reject them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND SLIDES_WARNINGS -Wno-restrict)
endif()
if(SLIDES_WERROR)
  list(APPEND SLIDES_WARNINGS -Werror)
  # Under warnings-as-errors maybe-uninitialized stays a warning: it still
  # finds real faults at the developers' optimisation level.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND SLIDES_WARNINGS -Wno-error=maybe-uninitialized)
  endif()
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A user's build shows no false alarms.
  list(APPEND SLIDES_WARNINGS -Wno-maybe-uninitialized)
endif()

# The project headers a file includes by "name", found as the compiler finds
# them: in the file's own folder, then under src/ and tests/. Read once per
# file in a configure run.
function(slides_file_includes out file)
  string(MAKE_C_IDENTIFIER "${file}" key)
  get_property(known GLOBAL PROPERTY SLIDES_INCLUDES_${key} SET)
  if(NOT known)
    get_filename_component(dir "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "^#include \"[^\"]+\"")
    set(found)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" name "${line}")
      foreach(base IN ITEMS "${dir}" "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
        if(EXISTS "${base}/${name}")
          get_filename_component(path "${base}/${name}" ABSOLUTE)
          list(APPEND found "${path}")
          break()
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES found)
    set_property(GLOBAL PROPERTY SLIDES_INCLUDES_${key} "${found}")
  endif()
  get_property(found GLOBAL PROPERTY SLIDES_INCLUDES_${key})
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The headers that at least a quarter of a target's sources include, in the
# order first met: the layers' headers (under src/) whether a file includes
# them itself or through other headers (its fixtures' among them), standard
# and system headers where a file names them. The tests' own fixtures stay
# out, as their helpers could clash with a file's own. Precompiled once per
# target, they are parsed and their templates instantiated once instead of
# once per file: most of a test file's compile time is spent on them. Targets
# of fewer than six files compile without.
function(slides_common_headers out)
  set(sources ${ARGN})
  list(LENGTH sources count)
  set(${out} "" PARENT_SCOPE)
  if(count LESS 6)
    return()
  endif()
  set(seen)
  foreach(src IN LISTS sources)
    file(STRINGS "${src}" lines REGEX "^#include <[^>]+>")
    set(headers)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include (<[^>]+>).*" "\\1" header "${line}")
      list(APPEND headers "${header}")
    endforeach()
    # Every project header the file reaches.
    slides_file_includes(pending "${src}")
    set(reached)
    while(pending)
      list(POP_FRONT pending file)
      if(NOT file IN_LIST reached)
        list(APPEND reached "${file}")
        slides_file_includes(more "${file}")
        list(APPEND pending ${more})
      endif()
    endwhile()
    foreach(file IN LISTS reached)
      string(FIND "${file}" "${CMAKE_SOURCE_DIR}/src/" at)
      if(at EQUAL 0)
        list(APPEND headers "${file}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES headers)
    foreach(header IN LISTS headers)
      string(MAKE_C_IDENTIFIER "${header}" key)
      if(NOT DEFINED uses_${key})
        set(uses_${key} 0)
        list(APPEND seen "${header}")
      endif()
      math(EXPR uses_${key} "${uses_${key}} + 1")
    endforeach()
  endforeach()
  set(picked)
  foreach(header IN LISTS seen)
    string(MAKE_C_IDENTIFIER "${header}" key)
    math(EXPR fourfold "${uses_${key}} * 4")
    if(fourfold GREATER_EQUAL count)
      list(APPEND picked "${header}")
    endif()
  endforeach()
  set(${out} ${picked} PARENT_SCOPE)
endfunction()

# Precompiles a target's common headers when SLIDES_PCH is on. They are listed
# in one generated header, rewritten only when the list changes: CMake gives its
# own list file the time of the newest header it names, so a list that changes
# to older headers would leave a stale precompiled header behind. A target that
# compiles in batches (slides_unity, called first) all in one unit compiles
# without: its one unit would read the headers once anyway, and precompiling
# them also instantiates every template they declare.
function(slides_precompile target)
  if(SLIDES_PCH)
    get_target_property(unity ${target} UNITY_BUILD)
    if(unity)
      get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
      list(LENGTH ARGN count)
      if(count LESS_EQUAL batch)
        return()
      endif()
    endif()
    slides_common_headers(headers ${ARGN})
    if(headers)
      set(text "")
      foreach(header IN LISTS headers)
        if(header MATCHES "^<")
          string(APPEND text "#include ${header}\n")
        else()
          string(APPEND text "#include \"${header}\"\n")
        endif()
      endforeach()
      set(list_file "${CMAKE_BINARY_DIR}/pch/${target}.h")
      file(CONFIGURE OUTPUT "${list_file}" CONTENT "${text}" @ONLY)
      target_precompile_headers(${target} PRIVATE "${list_file}")
    endif()
  endif()
endfunction()

# Unity builds (SLIDES_UNITY): a library's files are compiled BATCH at a time,
# each batch as one translation unit that includes them. Most of a file's
# compile time goes to the headers it shares with the others and to the inline
# functions and templates they instantiate; a batch pays for them once. The
# batch sizes are chosen per library by measurement (src/CMakeLists.txt), so
# that a batch stays within half a minute of compile time. The files of such a
# library must therefore not define two file-local things of the same name;
# the same holds for the files of a test program, which the checking build
# compiles in batches too (SLIDES_TEST_UNITY): a helper of a test file takes a
# name of its own, and a using-declaration or a namespace name that another
# file's helpers could hide is written out in full (::testing::, slides::testing::).
function(slides_unity target batch)
  if(SLIDES_UNITY AND batch GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# Registers the test program `program` with ctest as the entry `name`, or, with
# `shards` above 1, as the entries name_1 ... name_N that each run every N-th
# test of the program (gtest's sharding through GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX): the parts of a long program then run side by side under
# ctest -j, every test in exactly one of them. `ctest -R name` or `-L name` runs
# them all. slides_test_cost finds the entries by the name.
function(slides_add_test name program shards)
  set(env "SLIDES_SHARED_DIR=${SLIDES_SHARED_DIR}")
  if(shards GREATER 1)
    set(entries "")
    foreach(i RANGE 1 ${shards})
      math(EXPR index "${i} - 1")
      add_test(NAME ${name}_${i} COMMAND ${program} --gtest_brief=1)
      set_tests_properties(${name}_${i} PROPERTIES LABELS ${name}
                           ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
      list(APPEND entries ${name}_${i})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${program} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS ${name} ENVIRONMENT "${env}")
    set(entries ${name})
  endif()
  set_property(GLOBAL PROPERTY SLIDES_TEST_ENTRIES_${name} "${entries}")
endfunction()

# The seconds one entry of the tests `name` is expected to take: ctest starts
# the costliest first (it knows nothing of their times on a clean machine), so
# the short ones fill the other processors around them.
function(slides_test_cost name cost)
  get_property(entries GLOBAL PROPERTY SLIDES_TEST_ENTRIES_${name})
  if(NOT entries)
    message(FATAL_ERROR "slides_test_cost: no tests registered as ${name}")
  endif()
  set_tests_properties(${entries} PROPERTIES COST ${cost})
endfunction()

# A layer: its library (compiled in batches of UNITY files, see slides_unity)
# and its test program, registered in SHARDS entries (see slides_add_test).
# With SAVE_CHECKS package (or all) the test program checks the package of
# every save its tests make (and the deck it reads back): see
# tests/support/save_checks.h.
function(slides_layer name dir)
  cmake_parse_arguments(L "" "UNITY;SHARDS;SAVE_CHECKS" "DEPS;LIBS;TEST_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${L_DEPS} ${L_LIBS})
    target_compile_options(${name} PRIVATE ${SLIDES_WARNINGS} ${SLIDES_COVERAGE_FLAGS})
    slides_unity(${name} "${L_UNITY}")
    slides_precompile(${name} ${srcs})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${L_DEPS} ${L_LIBS})
  endif()

  if(SLIDES_TESTS)
    file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
    if(tsrcs)
      string(REPLACE "/" "_" tname "${dir}")
      add_executable(test_${tname} ${tsrcs})
      if(L_SAVE_CHECKS STREQUAL "package")
        set(test_main slides_test_main_package_checks)
      elseif(L_SAVE_CHECKS STREQUAL "all")
        set(test_main slides_test_main_save_checks)
      else()
        set(test_main GTest::gtest_main)
      endif()
      target_link_libraries(test_${tname} PRIVATE ${name} slides_test_support ${L_TEST_LIBS}
                            GTest::gtest GTest::gmock ${test_main})
      target_compile_options(test_${tname} PRIVATE ${SLIDES_WARNINGS} ${SLIDES_TEST_FLAGS})
      slides_unity(test_${tname} "${SLIDES_TEST_UNITY}")
      slides_precompile(test_${tname} ${tsrcs})
      if(NOT L_SHARDS)
        set(L_SHARDS 1)
      endif()
      slides_add_test(${tname} test_${tname} ${L_SHARDS})
    endif()
  endif()
endfunction()

# The libraries a fuzz target or benchmark links: those named on a line
# "// Links: lib1 lib2" of its source, or else the whole program (slides_cli).
function(slides_program_libs out src)
  file(STRINGS "${src}" line LIMIT_COUNT 1 REGEX "^// Links: ")
  if(line)
    string(REGEX REPLACE "^// Links: " "" line "${line}")
    separate_arguments(libs UNIX_COMMAND "${line}")
    set(${out} ${libs} PARENT_SCOPE)
  else()
    set(${out} slides_cli PARENT_SCOPE)
  endif()
endfunction()

# Whether `target` links `lib`, directly or through the libraries it links.
function(slides_links_library out target lib)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    if(item STREQUAL lib)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
    get_target_property(type ${item} TYPE)
    set(deps)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND deps ${direct})
      endif()
    endif()
    get_target_property(used ${item} INTERFACE_LINK_LIBRARIES)
    if(used)
      list(APPEND deps ${used})
    endif()
    foreach(dep IN LISTS deps)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      list(APPEND pending ${dep})
    endforeach()
  endwhile()
  set(${out} OFF PARENT_SCOPE)
endfunction()

# Where the lowest layers are optimised apart from the rest (SLIDES_LOW_LAYER_FLAGS,
# and SLIDES_MIDDLE_LAYER_FLAGS for SLIDES_MIDDLE_LAYERS, taken after them),
# every program takes their code first, whole: the linker keeps the first copy
# it meets of an inline function that several files emit (a string's push_back,
# a vector's back), and the program's own files and the unoptimised layers come
# before the libraries on its command line, so the optimised layers' calls ran
# those copies unoptimised, and they were most of the time the tests spend there.
function(slides_link_low_layers_first)
  set(optimised)
  if(SLIDES_LOW_LAYER_FLAGS)
    list(APPEND optimised slides_base slides_opc)
  endif()
  if(SLIDES_MIDDLE_LAYER_FLAGS)
    list(APPEND optimised ${SLIDES_MIDDLE_LAYERS})
  endif()
  if(NOT optimised)
    return()
  endif()
  set(dirs "${CMAKE_SOURCE_DIR}")
  set(programs)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        list(APPEND programs ${target})
      endif()
    endforeach()
  endwhile()
  foreach(program IN LISTS programs)
    set(archives)
    foreach(lib IN LISTS optimised)
      slides_links_library(links ${program} ${lib})
      if(links)
        string(APPEND archives ",$<TARGET_FILE:${lib}>")
      endif()
    endforeach()
    if(archives)
      target_link_options(${program} PRIVATE "LINKER:--whole-archive${archives},--no-whole-archive")
    endif()
  endforeach()
endfunction()
