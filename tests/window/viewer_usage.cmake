# Runs horomine-report-viewer with a wrong number of arguments and no display: the usage on
# standard error, nothing on standard output, exit status 2. Called by CTest with VIEWER.

# Nothing that would let Qt reach a display or choose a platform that needs none.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})

set(usage "使い方：horomine-report-viewer REPORT\n")
foreach(arguments IN ITEMS "" "first.txt;second.txt")
    execute_process(COMMAND "${VIEWER}" ${arguments}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    if(NOT status STREQUAL "2" OR NOT out STREQUAL "" OR NOT err STREQUAL usage)
        message(SEND_ERROR "arguments [${arguments}]: exit status ${status}, expected 2\n"
            "standard output: [${out}]\nstandard error: [${err}]\nexpected: [${usage}]")
    endif()
endforeach()
