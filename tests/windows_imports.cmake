# Fails when a program imports a DLL that is not Windows' own, such as the compiler's C++ or
# thread runtime: the programs must run from a folder with nothing installed beside them.
# Called by CTest with OBJDUMP and PROGRAMS (a list of .exe files).
cmake_minimum_required(VERSION 3.20)

# The system DLLs the programs may use; a new one is added here when the code starts to need it.
set(system_dlls
    advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll
    shell32.dll user32.dll uxtheme.dll)

foreach(program IN LISTS PROGRAMS)
    execute_process(COMMAND "${OBJDUMP}" -p "${program}"
        RESULT_VARIABLE status OUTPUT_VARIABLE headers ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -p ${program} failed: ${error}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
    if(NOT imports)
        message(SEND_ERROR "${program}: no imported DLL found in the headers")
    endif()
    foreach(import IN LISTS imports)
        string(REPLACE "DLL Name: " "" dll "${import}")
        string(TOLOWER "${dll}" dll)
        if(NOT dll IN_LIST system_dlls)
            message(SEND_ERROR "${program} imports ${dll}, which Windows does not have")
        endif()
    endforeach()
endforeach()
