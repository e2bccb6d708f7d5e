# Precompiled headers (SUITE_PRECOMPILED_HEADERS, on by default in a debug build and off in an
# optimised one: the top CMakeLists.txt says why). Most of a source's compile time is spent
# reading headers: the standard library's, GoogleTest's, Qt's. With this option each set is
# compiled once per build and read from its compiled form by every source that uses it:
# - the libraries: the standard headers (suite_precompile_libraries);
# - platform/qt: those and the Qt Widgets headers its adapters use;
# - the tests: the standard headers, GoogleTest and the suite's printers (suite_test_headers).
# A set is compiled by a target of its own with the flags and definitions its users share, and
# GCC refuses a precompiled header whose flags differ from a source's (-Winvalid-pch, an error
# with SUITE_WERROR), so a target that changes such a flag is told at once.
# A precompiled header is seen by every source of its users, which then compiles even where it
# lacks an include of one of these headers: configure with -DSUITE_PRECOMPILED_HEADERS=OFF to see
# that every file includes what it uses.

set(SUITE_STANDARD_HEADERS
    <algorithm> <array> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view> <thread>
    <vector>)

# A target named `name` that only compiles `headers` (its users reuse them).
function(suite_header_target name)
    set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled headers of ${name}.\n")
    add_library(${name} OBJECT ${source})
    target_compile_options(${name} PRIVATE -fPIC)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# The tests' headers, made by the first suite_test; every test reuses them.
function(suite_test_headers)
    if(TARGET suite_test_headers)
        return()
    endif()
    suite_header_target(suite_test_headers
        ${PROJECT_SOURCE_DIR}/tests/support/GTestPrinters.h <gtest/gtest.h>
        ${SUITE_STANDARD_HEADERS})
    target_link_libraries(suite_test_headers PRIVATE GTest::gtest)
    target_compile_definitions(suite_test_headers PRIVATE
        SUITE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
        SUITE_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# Every target of `dir` and the folders below it, into `out`.
function(suite_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        suite_targets_below(${subdir} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every folder is added: the libraries of `folders` (static libraries, each with
# position-independent code) reuse the standard headers; suite_qt_impl compiles its own with Qt's.
function(suite_precompile_libraries)
    if(NOT SUITE_PRECOMPILED_HEADERS)
        return()
    endif()
    suite_header_target(suite_library_headers ${SUITE_STANDARD_HEADERS})
    foreach(folder ${ARGN})
        suite_targets_below(${PROJECT_SOURCE_DIR}/${folder} targets)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(NOT type STREQUAL "STATIC_LIBRARY" OR target STREQUAL "suite_qt_impl")
                continue()
            endif()
            target_precompile_headers(${target} REUSE_FROM suite_library_headers)
        endforeach()
    endforeach()
    if(TARGET suite_qt_impl)
        target_precompile_headers(suite_qt_impl PRIVATE ${SUITE_STANDARD_HEADERS}
            <QAccessible> <QAccessibleWidget> <QApplication> <QPainter> <QPointer> <QWidget>)
    endif()
endfunction()
