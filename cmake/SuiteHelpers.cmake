# suite_test(NAME SOURCES... LIBS ... [RESOURCE_LOCK lock]): one GoogleTest executable registered
# with ctest. Tests run from the build directory; SUITE_FIXTURES points at tests/fixtures. Every
# source is compiled with tests/support/GTestPrinters.h, so a failed check prints the suite's
# values readably (with SUITE_PRECOMPILED_HEADERS, through the tests' precompiled headers).
# RESOURCE_LOCK serialises tests that need real time with the other holders of the same lock; the
# tests that talk to a real peer on the real clock (a master's time-out, bytes crossing a
# pseudo-terminal) all hold "real_time", so a parallel ctest never runs two of them at once.
function(suite_test name)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        SUITE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
        SUITE_BINARY_DIR="${PROJECT_BINARY_DIR}")
    if(SUITE_PRECOMPILED_HEADERS)
        suite_test_headers()
        target_precompile_headers(${name} REUSE_FROM suite_test_headers)
        # The precompiled headers are position-independent code; so is the test that reads them.
        target_compile_options(${name} PRIVATE -fPIC)
    else()
        target_compile_options(${name} PRIVATE
            -include ${PROJECT_SOURCE_DIR}/tests/support/GTestPrinters.h)
    endif()
    set(lock "")
    if(ARG_RESOURCE_LOCK)
        set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
function(suite_add_subfolders)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
