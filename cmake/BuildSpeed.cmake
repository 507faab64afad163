# Build time on a small machine: every compiler call goes through ccache when
# it is installed (scripts/setup installs it), so a fresh clone on a machine
# that has built the project before compiles only what changed.
#
# Test code: the test executables make up most of a clean build (116 of
# its compiler calls, 860 of 1400 s of processor time), and nearly all of
# each call is Qt Test and the Qt headers behind it. Three things bring a
# call from about 7.5 s to under 4 (6 to 3 on a slower machine):
# - One precompiled Qt Test header per Qt kind (Core, Gui, Widgets), built
#   once and shared by every test of that kind: made in 16-19 s, it saves
#   3-4 s per call, and a hundred calls use it.
# - No optimisation for test code (-O0): tests are glue around the program
#   libraries, which keep the build type's optimisation, and the optimiser
#   took about 3 s of a test file's 10. CORVANE_TEST_OPTIMISE=ON keeps the
#   build type's level for them too.
# - Line tables only (-g1), see CORVANE_FULL_DEBUG_INFO below: full debug
#   information of every Qt type a test touches made the precompiled header
#   290 MB, and loading it cost each call 2.9 s where -g1 costs 1.2 s; a
#   test file took 6.1 s instead of 3.2.
option(CORVANE_PCH "Precompiled Qt Test header shared by the test executables" ON)
option(CORVANE_TEST_OPTIMISE "Optimise test code as the build type says" OFF)

# RelWithDebInfo (the default here) with line tables only: backtraces and
# a debugger's stepping still name functions, files and lines, but no
# variables. A program library's batch compiles in four fifths of the time
# (ui_app's first: 7.0 s against 5.5), a test file in half. The package is
# stripped either way. CORVANE_FULL_DEBUG_INFO=ON, or a Debug build, gives a
# debugger everything.
option(CORVANE_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT CORVANE_FULL_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# ccache and precompiled headers: the compiler must see the header through
# -fpch-preprocess, and ccache must be told that the header's macros and
# time stamps do not change the result (its manual's recipe), or every call
# that uses the header misses the cache.
set(CORVANE_CCACHE_SLOPPINESS pch_defines,time_macros,include_file_mtime,include_file_ctime)

find_program(CORVANE_CCACHE ccache)
if(CORVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # Paths below the checkout are hashed relative to the build folder, so a
  # clone in another folder (CI's, a second work tree) finds the same entries.
  # Depend mode: on a miss ccache takes the files a call read from the
  # compiler's own dependency list instead of running the preprocessor
  # first, which cost a test batch half its compile again (5.8 s against
  # 3.8 s without ccache; 4.0 s in depend mode). The price: a unity batch
  # names its sources by absolute path, so a clone in another folder misses
  # every batch, where the preprocessed text would have matched.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_SLOPPINESS=${CORVANE_CCACHE_SLOPPINESS} ${CORVANE_CCACHE})
endif()

# lld links a test executable in about a third of GNU ld's time (0.6-0.9 s
# against 2.0-2.3 s for test_device, at 150 MB instead of 105 MB), and the
# build links some fifty programs. scripts/setup installs it; without it the
# default linker is used.
include(CheckLinkerFlag)
find_program(CORVANE_LLD ld.lld)
if(CORVANE_LLD)
  check_linker_flag(CXX -fuse-ld=lld CORVANE_LINKER_LLD)
  if(CORVANE_LINKER_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Unity builds: each program library compiles its sources a batch at a time,
# so the Qt headers are parsed once per batch instead of once per file. A
# clean build of everything took 948 s of processor time instead of 1419 s;
# touching one source file rebuilds its batch in about the time the file alone
# took (8-10 s with the links). The test programs are batched too: each
# file's own call spent a second or more loading the precompiled header and
# parsing our headers again, and 119 calls became 55. So a helper private
# to one test file must have a name no other file of its program uses; one
# that several files need lives in their shared header. The benchmarks and
# the fuzz targets keep one translation unit per file.
# -DCMAKE_UNITY_BUILD=OFF switches it off.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()

# Compiler options for code that only tests: see CORVANE_TEST_OPTIMISE.
function(corvane_test_code_options target)
  if(NOT CORVANE_TEST_OPTIMISE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# Qt Test defines the test's source and build folders as absolute paths, for
# QFINDTESTDATA, which no test here uses. They differ between test folders
# and between clones, so a precompiled header made with them would fit one
# folder only, and ccache could not reuse a test's object in another clone.
get_target_property(corvane_qt_test_defines Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
if(corvane_qt_test_defines)
  list(FILTER corvane_qt_test_defines EXCLUDE REGEX "^QT_TESTCASE_")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${corvane_qt_test_defines}")
endif()

# The Qt kind of a target from everything it links, directly or through
# other targets: WIDGETS, GUI or CORE. Qt Test's headers take in the Gui and
# Widgets parts when the target has them, so a precompiled header fits only
# targets of its own kind.
function(corvane_qt_kind out)
  set(kind CORE)
  set(seen "")
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item STREQUAL "Qt6::Widgets")
      set(kind WIDGETS)
      break()
    elseif(item STREQUAL "Qt6::Gui")
      set(kind GUI)
    endif()
    get_target_property(imported ${item} IMPORTED)
    get_target_property(type ${item} TYPE)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${item} LINK_LIBRARIES)
      if(links)
        list(APPEND pending ${links})
      endif()
    endif()
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# Gives a test executable the precompiled Qt Test header of its Qt kind,
# made the first time a test of that kind asks for it. The header is found
# as cmake_pch.hxx through the include path, not by its absolute path: GCC
# picks the .gch beside it, clang-tidy (which cannot read GCC's format)
# reads the header itself, and no clone's folder ends up in the call.
function(corvane_test_pch target)
  if(NOT CORVANE_PCH OR CORVANE_FUZZ OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  corvane_qt_kind(kind ${links})
  string(TOLOWER ${kind} kind)
  set(holder corvane_test_pch_${kind})
  if(NOT TARGET ${holder})
    set(source ${CMAKE_BINARY_DIR}/corvane_test_pch/${kind}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Holds the precompiled Qt Test header of its kind.\n")
    add_library(${holder} OBJECT ${source})
    # Nothing of Qt's to generate: a moc unit would only load the header.
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    set(qt_kind_lib Qt6::Core)
    if(kind STREQUAL "widgets")
      set(qt_kind_lib Qt6::Widgets)
    elseif(kind STREQUAL "gui")
      set(qt_kind_lib Qt6::Gui)
    endif()
    target_link_libraries(${holder} PRIVATE Qt6::Test ${qt_kind_lib})
    target_precompile_headers(${holder} PRIVATE <QtTest>)
    corvane_test_code_options(${holder})
    set_property(GLOBAL PROPERTY CORVANE_TEST_PCH_DIR_${kind}
                 ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${holder}.dir)
  endif()
  get_property(dir GLOBAL PROPERTY CORVANE_TEST_PCH_DIR_${kind})
  target_include_directories(${target} BEFORE PRIVATE ${dir})
  add_dependencies(${target} ${holder})
  # -fpch-preprocess: ccache must see which header was used (its manual's
  # recipe for precompiled headers).
  target_compile_options(${target} PRIVATE -Winvalid-pch -fpch-preprocess)
  get_target_property(unity ${target} UNITY_BUILD)
  if(unity)
    # The header comes first in each batch, so GCC takes the precompiled
    # one; again before each later file it costs nothing (Qt's guards).
    set_target_properties(${target} PROPERTIES UNITY_BUILD_CODE_BEFORE_INCLUDE "#include \"cmake_pch.hxx\"")
    return()
  endif()
  # Only the test's own files: Qt's generated unit (mocs_compilation.cpp) is
  # empty where the test files include their moc output, and loading the
  # header would be all its cost.
  set(sources ${ARGN})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  foreach(source IN LISTS sources)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    if(NOT "cmake_pch.hxx" IN_LIST options)
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -include cmake_pch.hxx)
    endif()
    set_property(SOURCE ${source} APPEND PROPERTY OBJECT_DEPENDS ${dir}/cmake_pch.hxx.gch)
  endforeach()
endfunction()
