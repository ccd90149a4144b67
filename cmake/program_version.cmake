# The version resource that every Windows program carries: the product's name and version, the
# program's own name and what it is, in Japanese.
set(HOROMINE_PRODUCT_NAME "ほろみねチェッカー")

# Gives the program target, on Windows, its version resource with the description given.
function(horomine_version_resource target description)
    if(NOT WIN32)
        return()
    endif()
    set(HOROMINE_PROGRAM ${target})
    set(HOROMINE_FILE_DESCRIPTION "${description}")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/program_version.rc.in ${script} @ONLY)
    target_sources(${target} PRIVATE ${script})
endfunction()
