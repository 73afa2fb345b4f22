# glyphhound_logging_category(<target> HEADER <path> NAMESPACE <ns> IDENTIFIER <id> CATEGORY <name>)
#
# Gives a library its logging category, in the manner of ECM's
# ecm_qt_declare_logging_category: generates <path>.h (included as
# "<path>.h", from the top of the build tree), which declares <ns>::<id>(),
# and the source that defines it. The library writes its diagnostics with
# qCDebug(<id>), qCWarning(<id>) ...; debug messages are off by default.
# Console lines that are part of the program's behaviour stay plain qInfo()
# lines.
function(glyphhound_logging_category ARG_TARGET)
    cmake_parse_arguments(ARG "" "HEADER;NAMESPACE;IDENTIFIER;CATEGORY" "" ${ARGN})
    set(header ${PROJECT_BINARY_DIR}/${ARG_HEADER}.h)
    set(source ${PROJECT_BINARY_DIR}/${ARG_HEADER}.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/logging_category.h.in ${header} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/logging_category.cpp.in ${source} @ONLY)
    target_sources(${ARG_TARGET} PRIVATE ${header} ${source})
endfunction()
