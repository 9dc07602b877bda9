# One interface target that every library, program and test links for the
# project-wide language level, warnings and sanitizer switches.
add_library(qv_options INTERFACE)
target_compile_features(qv_options INTERFACE cxx_std_20)
target_compile_options(qv_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough)
# GCC 12 reports std::string assignments of short literals as overlapping
# copies at -O2 (a known false positive of that release).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(qv_options INTERFACE -Wno-restrict)
endif()
target_include_directories(qv_options INTERFACE ${PROJECT_SOURCE_DIR})
# Qt's strings never come from or go to char text without saying in which
# encoding: our char text is GBK inside and UTF-8 at the edges.
target_compile_definitions(qv_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)

set(QV_SANITIZE "" CACHE STRING "Sanitizers for every target: empty, 'address;undefined' or 'thread'")
if(QV_SANITIZE)
    list(JOIN QV_SANITIZE "," _qv_sanitizers)
    target_compile_options(qv_options INTERFACE -fsanitize=${_qv_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(qv_options INTERFACE -fsanitize=${_qv_sanitizers})
endif()

if(QV_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "QV_FUZZ needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14)")
    endif()
    target_compile_options(qv_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-omit-frame-pointer -fno-sanitize-recover=all -gline-tables-only)
    target_link_options(qv_options INTERFACE -fsanitize=address,undefined)
endif()
