# Runs horomine-check on small scenario files and compares exit status and exact output bytes.
# Called by CTest with CHECK_TOOL, LANGUAGE_SERVER, DATA_DIR and WORK_DIR; for the Windows build
# also with WINDOWS and the EMULATOR that runs the tools (Wine).

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures 0)

# Runs the tool in the work folder with the arguments exactly as given; OUT and ERR receive its
# standard output and error. A run that waits is stopped, and fails by its status.
function(run_tool_as_given name expected_status)
    execute_process(COMMAND ${EMULATOR} "${CHECK_TOOL}" ${ARGN}
        WORKING_DIRECTORY "${WORK_DIR}"
        TIMEOUT 120
        RESULT_VARIABLE status
        OUTPUT_FILE "${WORK_DIR}/${name}.out"
        ERROR_FILE "${WORK_DIR}/${name}.err")
    if(NOT status STREQUAL "${expected_status}")
        message(SEND_ERROR "${name}: exit status ${status}, expected ${expected_status}")
    endif()
endfunction()

# Runs the tool as a user of its platform would: a Windows program is given the Windows names of
# the files (Z:\ is Wine's drive for the whole Unix tree).
function(run_tool name expected_status)
    set(arguments)
    foreach(argument IN LISTS ARGN)
        if(WINDOWS AND argument MATCHES "^/")
            string(REPLACE "/" "\\" argument "Z:${argument}")
        endif()
        list(APPEND arguments "${argument}")
    endforeach()
    run_tool_as_given(${name} ${expected_status} ${arguments})
endfunction()

# Compares two files byte for byte.
function(expect_same_bytes name actual expected)
    file(READ "${actual}" actual_hex HEX)
    file(READ "${expected}" expected_hex HEX)
    if(NOT actual_hex STREQUAL expected_hex)
        message(SEND_ERROR "${name}: ${actual} differs from ${expected}\n"
            "actual:   ${actual_hex}\nexpected: ${expected_hex}")
    endif()
endfunction()

# Writes to file the bytes that the tool writes for text (UTF-8, its lines ending in LF or CR LF)
# into a file or a pipe in encoding (cp932, utf-8, default, or as-is for text that is CP932
# already): on Windows every line end is CR LF, on Linux the text keeps its own (the report's
# lines end in CR LF, as check.txt's, the others in LF); the default is the code page of the
# tool's platform, here the ANSI code page 932 of Wine's Japanese locale (the tool has no
# console) and UTF-8 on Linux.
function(write_platform_text file text encoding)
    if(WINDOWS)
        string(REPLACE "\r\n" "\n" text "${text}")
        string(REPLACE "\n" "\r\n" text "${text}")
        if(encoding STREQUAL "default")
            set(encoding cp932)
        endif()
    elseif(encoding STREQUAL "default")
        set(encoding utf-8)
    endif()
    file(WRITE "${file}" "${text}")
    if(encoding STREQUAL "cp932")
        execute_process(COMMAND iconv -f UTF-8 -t CP932 "${file}"
            OUTPUT_FILE "${file}.cp932" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "iconv could not make ${file} CP932")
        endif()
        file(RENAME "${file}.cp932" "${file}")
    endif()
endfunction()

# Compares the file actual with the bytes of text (see write_platform_text) in encoding, by
# default the platform's.
function(expect_text name actual text)
    set(encoding default)
    if(ARGC GREATER 3)
        set(encoding "${ARGV3}")
    endif()
    write_platform_text("${WORK_DIR}/${name}.expected" "${text}" ${encoding})
    expect_same_bytes(${name} "${actual}" "${WORK_DIR}/${name}.expected")
endfunction()

# The text of a file that the tool wrote in the platform's code page, in UTF-8 with LF line ends;
# on Windows a line end that is not CR LF fails the test. (file(READ) drops CRs: the line ends
# are looked at in the bytes.)
function(read_platform_text name file out)
    file(READ "${file}" hex HEX)
    string(REGEX MATCHALL ".." bytes "${hex}")
    set(previous "")
    set(wrong FALSE)
    foreach(byte IN LISTS bytes)
        if(WINDOWS)
            if((byte STREQUAL "0a" AND NOT previous STREQUAL "0d") OR
               (previous STREQUAL "0d" AND NOT byte STREQUAL "0a"))
                set(wrong TRUE)
            endif()
        endif()
        set(previous "${byte}")
    endforeach()
    if(wrong OR (WINDOWS AND previous STREQUAL "0d"))
        message(SEND_ERROR "${name}: a line end in ${file} is not the platform's")
    endif()
    if(WINDOWS)
        execute_process(COMMAND iconv -f CP932 -t UTF-8 "${file}"
            OUTPUT_FILE "${file}.utf-8" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(SEND_ERROR "${name}: ${file} is not CP932")
        endif()
        set(file "${file}.utf-8")
    endif()
    file(READ "${file}" text)
    string(REPLACE "\r" "" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Compares the file actual with the golden file's text in encoding, as expect_text.
function(expect_golden_text name actual golden)
    if(NOT WINDOWS)
        # The text keeps the golden file's own line ends, which file(READ) would not: its bytes,
        # made CP932 where that is asked.
        if("${ARGN}" STREQUAL "cp932")
            execute_process(COMMAND iconv -f UTF-8 -t CP932 "${DATA_DIR}/${golden}"
                OUTPUT_FILE "${WORK_DIR}/${name}.expected" RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "iconv could not make ${golden} CP932")
            endif()
            expect_same_bytes(${name} "${actual}" "${WORK_DIR}/${name}.expected")
        else()
            expect_same_bytes(${name} "${actual}" "${DATA_DIR}/${golden}")
        endif()
        return()
    endif()
    file(READ "${DATA_DIR}/${golden}" text)
    expect_text(${name} "${actual}" "${text}" ${ARGN})
endfunction()

function(expect_empty name file)
    file(SIZE "${file}" size)
    if(NOT size EQUAL 0)
        file(READ "${file}" text)
        message(SEND_ERROR "${name}: ${file} is not empty: ${text}")
    endif()
endfunction()

# A scenario without findings: the report's text on standard output, exit status 0.
run_tool(clean-stdout 0 "${DATA_DIR}/clean.snr")
expect_golden_text(clean-stdout "${WORK_DIR}/clean-stdout.out" clean.expected.txt)
expect_empty(clean-stdout "${WORK_DIR}/clean-stdout.err")
# --encoding chooses the text's bytes; the lines still end as the platform's.
run_tool(clean-stdout-utf8 0 --encoding utf-8 "${DATA_DIR}/clean.snr")
expect_golden_text(clean-stdout-utf8 "${WORK_DIR}/clean-stdout-utf8.out" clean.expected.txt utf-8)
run_tool(clean-stdout-cp932 0 --encoding cp932 "${DATA_DIR}/clean.snr")
expect_golden_text(clean-stdout-cp932 "${WORK_DIR}/clean-stdout-cp932.out" clean.expected.txt cp932)

# With -o the file holds exactly the bytes of check.txt, and nothing goes to standard output.
run_tool(clean-file 0 -o "${WORK_DIR}/report.txt" "${DATA_DIR}/clean.snr")
expect_same_bytes(clean-file "${WORK_DIR}/report.txt" "${DATA_DIR}/clean.expected.report")
expect_empty(clean-file "${WORK_DIR}/clean-file.out")

# Findings in every section: status 1, the same report bytes on standard output and in the file.
run_tool(findings-stdout 1 "${DATA_DIR}/findings.snr")
expect_golden_text(findings-stdout "${WORK_DIR}/findings-stdout.out" findings.expected.txt)
run_tool(findings-file 1 -o "${WORK_DIR}/findings.txt" "${DATA_DIR}/findings.snr")
expect_same_bytes(findings-file "${WORK_DIR}/findings.txt" "${DATA_DIR}/findings.expected.report")
expect_empty(findings-file "${WORK_DIR}/findings-file.err")

# Japanese names for the scenario and the report: Windows hands them to a program whole only in
# its wide command line.
configure_file("${DATA_DIR}/clean.snr" "${WORK_DIR}/テスト.snr" COPYONLY)
run_tool(japanese-names 0 -o "${WORK_DIR}/レポート.txt" "${WORK_DIR}/テスト.snr")
expect_same_bytes(japanese-names "${WORK_DIR}/レポート.txt" "${DATA_DIR}/clean.expected.report")
expect_empty(japanese-names "${WORK_DIR}/japanese-names.err")

# Arguments that start with "/" are paths, never options: under Wine the Unix names themselves.
configure_file("${DATA_DIR}/clean.snr" "${WORK_DIR}/slash.snr" COPYONLY)
run_tool_as_given(slash-paths 0 -o "${WORK_DIR}/slash.txt" "${WORK_DIR}/slash.snr")
expect_same_bytes(slash-paths "${WORK_DIR}/slash.txt" "${DATA_DIR}/clean.expected.report")
expect_empty(slash-paths "${WORK_DIR}/slash-paths.err")

# -o through a symbolic link writes the file it leads to and leaves the link in place.
if(WINDOWS)
    message(STATUS "link: skipped on Windows, where mingw's library sees no symbolic links")
else()
    file(WRITE "${WORK_DIR}/linked.txt" "old")
    file(CREATE_LINK "${WORK_DIR}/linked.txt" "${WORK_DIR}/link.txt" SYMBOLIC)
    run_tool(link 0 -o "${WORK_DIR}/link.txt" "${DATA_DIR}/clean.snr")
    expect_same_bytes(link "${WORK_DIR}/linked.txt" "${DATA_DIR}/clean.expected.report")
    if(NOT IS_SYMLINK "${WORK_DIR}/link.txt")
        message(SEND_ERROR "link: the symbolic link was replaced")
    endif()
endif()

# A failed run: the message on standard error, status 2, no report and the old file untouched.
file(WRITE "${WORK_DIR}/kept.txt" "the last good report")
foreach(name short-castle-line not-shift-jis saved-as-utf-8)
    run_tool(${name} 2 -o "${WORK_DIR}/kept.txt" "${DATA_DIR}/${name}.snr")
    expect_golden_text(${name} "${WORK_DIR}/${name}.err" ${name}.expected.err)
    expect_empty(${name} "${WORK_DIR}/${name}.out")
endforeach()
# The message in the code page that --encoding names.
run_tool(saved-as-utf-8-in-utf-8 2 --encoding utf-8 "${DATA_DIR}/saved-as-utf-8.snr")
expect_golden_text(saved-as-utf-8-in-utf-8 "${WORK_DIR}/saved-as-utf-8-in-utf-8.err"
    saved-as-utf-8.expected.err utf-8)
file(READ "${WORK_DIR}/kept.txt" kept)
if(NOT kept STREQUAL "the last good report")
    message(SEND_ERROR "a failed run changed the earlier report: ${kept}")
endif()
file(GLOB leftovers "${WORK_DIR}/.*.tmp")
if(leftovers)
    message(SEND_ERROR "temporary files left behind: ${leftovers}")
endif()

# The located formats on the names of files copied into the work folder, where the tool runs,
# so that the scenario's name in their output is the same on every machine.
foreach(name findings findings-moved short-castle-line ids)
    configure_file("${DATA_DIR}/${name}.snr" "${WORK_DIR}/${name}.snr" COPYONLY)
endforeach()

# Every finding with its line, as JSON and as editor lines; -o still gets the whole report.
run_tool(findings-json 1 --format json -o located.txt findings.snr)
expect_golden_text(findings-json "${WORK_DIR}/findings-json.out" findings.expected.json utf-8)
expect_same_bytes(findings-json "${WORK_DIR}/located.txt" "${DATA_DIR}/findings.expected.report")
expect_empty(findings-json "${WORK_DIR}/findings-json.err")
run_tool(findings-gnu 1 --format gnu findings.snr)
expect_golden_text(findings-gnu "${WORK_DIR}/findings-gnu.out" findings.expected.gnu)
expect_empty(findings-gnu "${WORK_DIR}/findings-gnu.err")

# With --ids, the ids that no row defines and the rows that define an id again follow the
# twenty sections' findings: in a member of their own in JSON, as lines after the others.
run_tool(ids-json 1 --format json --ids ids.snr)
expect_golden_text(ids-json "${WORK_DIR}/ids-json.out" ids.expected.json utf-8)
run_tool(ids-gnu 1 --ids --format gnu ids.snr)
expect_golden_text(ids-gnu "${WORK_DIR}/ids-gnu.out" ids.expected.gnu)
# A scenario whose ids are all defined once has them as empty lists, and the same findings.
run_tool(ids-none-json 1 --format json --ids findings.snr)
file(READ "${WORK_DIR}/ids-none-json.out" document)
string(JSON none LENGTH "${document}" ids 0 findings)
string(JSON twice LENGTH "${document}" ids 1 findings)
string(JSON sections GET "${document}" sections)
file(READ "${DATA_DIR}/findings.expected.json" plain)
string(JSON plain_sections GET "${plain}" sections)
if(NOT none EQUAL 0 OR NOT twice EQUAL 0 OR NOT sections STREQUAL plain_sections)
    message(SEND_ERROR "ids-none-json: ${none} and ${twice} ids' findings, or other sections")
endif()

# Standard output that is the scenario itself gets nothing, in the located formats as in the text
# one (the scenario is empty already, as the output file was opened for the run).
configure_file("${DATA_DIR}/findings.snr" "${WORK_DIR}/stdout-scenario.snr" COPYONLY)
execute_process(COMMAND ${EMULATOR} "${CHECK_TOOL}" --format json stdout-scenario.snr
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status
    OUTPUT_FILE "${WORK_DIR}/stdout-scenario.snr"
    ERROR_FILE "${WORK_DIR}/stdout-scenario.err")
if(NOT status STREQUAL "2")
    message(SEND_ERROR "stdout-scenario: exit status ${status}, expected 2")
endif()
expect_text(stdout-scenario "${WORK_DIR}/stdout-scenario.err"
    "チェックに失敗しました。\n標準出力がシナリオファイル「stdout-scenario.snr」と同じファイルです。\n")
expect_empty(stdout-scenario "${WORK_DIR}/stdout-scenario.snr")

# A report name that can only be a folder's is refused before anything is written.
file(MAKE_DIRECTORY "${WORK_DIR}/folder")
foreach(report . folder/ folder/.)
    string(MAKE_C_IDENTIFIER "folder-name-${report}" name)
    run_tool(${name} 2 -o ${report} findings.snr)
    read_platform_text(${name} "${WORK_DIR}/${name}.err" message)
    string(REPLACE "." "\\." pattern "${report}")
    if(NOT message MATCHES "^チェックに失敗しました。\nレポートファイル「${pattern}」に書き込めません：フォルダーです[^\n]*\n$")
        message(SEND_ERROR "${name}: unexpected message '${message}'")
    endif()
    expect_empty(${name} "${WORK_DIR}/${name}.out")
endforeach()
file(GLOB written "${WORK_DIR}/folder/*" "${WORK_DIR}/folder/.*")
if(written)
    message(SEND_ERROR "folder names: written into the folder: ${written}")
endif()

# A failed run: a JSON document on standard output, or an editor line on standard error.
run_tool(short-castle-line-json 2 --format json short-castle-line.snr)
expect_golden_text(short-castle-line-json "${WORK_DIR}/short-castle-line-json.out"
    short-castle-line.expected.json utf-8)
run_tool(short-castle-line-gnu 2 --format gnu short-castle-line.snr)
expect_golden_text(short-castle-line-gnu "${WORK_DIR}/short-castle-line-gnu.err"
    short-castle-line-gnu.expected.err)
expect_empty(short-castle-line-gnu "${WORK_DIR}/short-castle-line-gnu.out")

# The baseline: the earlier run's findings are left out, though two lines were added above them,
# and only the daimyo written once more is shown; with all of them excused the run is clean.
configure_file("${DATA_DIR}/findings.expected.json" "${WORK_DIR}/baseline.json" COPYONLY)
run_tool(baseline-moved 1 --format gnu --baseline baseline.json findings-moved.snr)
expect_golden_text(baseline-moved "${WORK_DIR}/baseline-moved.out" findings-moved.expected.gnu)
run_tool(baseline-all 0 --format json --baseline baseline.json findings.snr)
file(READ "${WORK_DIR}/baseline-all.out" document)
string(JSON status GET "${document}" status)
string(JSON first LENGTH "${document}" sections 0 findings)
if(NOT status STREQUAL "clean" OR NOT first EQUAL 0)
    message(SEND_ERROR "baseline-all: status ${status}, ${first} findings in section 1")
endif()

# Tag jump lines name the scenario by its absolute path, in CP932 unless told otherwise; their
# golden files hold "@SCENARIO@" for it.
if(WINDOWS)
    string(REPLACE "/" "\\" work_shown "Z:${WORK_DIR}")
    set(separator "\\")
else()
    set(work_shown "${WORK_DIR}")
    set(separator "/")
endif()
# The text of the golden file (CP932) with scenario's absolute path for @SCENARIO@.
function(expected_tagjump golden scenario out)
    file(READ "${DATA_DIR}/${golden}" text)
    string(REPLACE "@SCENARIO@" "${work_shown}${separator}${scenario}" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
# The gnu golden file of scenario as tag jump lines in UTF-8: the same messages at the same lines.
function(gnu_as_tagjump golden scenario out)
    file(READ "${DATA_DIR}/${golden}" text)
    string(REPLACE "." "\\." pattern "${scenario}")
    string(REGEX REPLACE "(^|\n)${pattern}:([0-9]+):" "\\1@SCENARIO@(\\2):" text "${text}")
    string(REPLACE "@SCENARIO@" "${work_shown}${separator}${scenario}" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Tag jump lines are CP932 by default on both platforms (Wine's code page is 932 here).
run_tool(findings-tagjump 1 --format tagjump findings.snr)
expected_tagjump(findings.expected.tagjump findings.snr expected)
expect_text(findings-tagjump "${WORK_DIR}/findings-tagjump.out" "${expected}" as-is)
expect_empty(findings-tagjump "${WORK_DIR}/findings-tagjump.err")
run_tool(findings-tagjump-utf8 1 --format tagjump --encoding utf-8 findings.snr)
gnu_as_tagjump(findings.expected.gnu findings.snr expected)
expect_text(findings-tagjump-utf8 "${WORK_DIR}/findings-tagjump-utf8.out" "${expected}" utf-8)
# gnu in CP932: the bytes of tag jump's golden file with the places gnu writes.
run_tool(findings-gnu-cp932 1 --format gnu --encoding cp932 findings.snr)
file(READ "${DATA_DIR}/findings.expected.tagjump" expected)
string(REGEX REPLACE "(^|\n)@SCENARIO@\\(([0-9]+)\\):" "\\1findings.snr:\\2:" expected "${expected}")
expect_text(findings-gnu-cp932 "${WORK_DIR}/findings-gnu-cp932.out" "${expected}" as-is)

# A failure on standard error in the format's encoding, nothing on standard output.
run_tool(short-castle-line-tagjump 2 --format tagjump short-castle-line.snr)
expected_tagjump(short-castle-line-tagjump.expected.err short-castle-line.snr expected)
expect_text(short-castle-line-tagjump "${WORK_DIR}/short-castle-line-tagjump.err" "${expected}"
    as-is)
expect_empty(short-castle-line-tagjump "${WORK_DIR}/short-castle-line-tagjump.out")

# The baseline leaves out the earlier findings as in gnu.
run_tool(baseline-tagjump 1 --format tagjump --encoding utf-8 --baseline baseline.json
    findings-moved.snr)
gnu_as_tagjump(findings-moved.expected.gnu findings-moved.snr expected)
expect_text(baseline-tagjump "${WORK_DIR}/baseline-tagjump.out" "${expected}" utf-8)

# A character of the path that CP932 cannot hold is "?" in the CP932 line, and itself in UTF-8.
configure_file("${DATA_DIR}/findings-moved.snr" "${WORK_DIR}/café.snr" COPYONLY)
run_tool(unencodable-path 1 --format tagjump --baseline baseline.json café.snr)
file(READ "${WORK_DIR}/unencodable-path.out" shown)
string(FIND "${shown}" "${work_shown}${separator}caf?.snr(11): [1] " at)
if(NOT at EQUAL 0)
    message(SEND_ERROR "unencodable-path: unexpected line '${shown}'")
endif()
run_tool(unencodable-path-utf8 1 --format tagjump --encoding utf-8 --baseline baseline.json
    café.snr)
file(READ "${WORK_DIR}/unencodable-path-utf8.out" shown)
string(FIND "${shown}" "${work_shown}${separator}café.snr(11): [1] " at)
if(NOT at EQUAL 0)
    message(SEND_ERROR "unencodable-path-utf8: unexpected line '${shown}'")
endif()

# A baseline that is no such document, or no file at all, fails the run in both located formats:
# the failure message on standard error, nothing on standard output.
file(WRITE "${WORK_DIR}/baseline-not-json.json" "{\n")
foreach(format json gnu)
    run_tool(baseline-not-json-${format} 2 --format ${format} --baseline baseline-not-json.json
        findings.snr)
    expect_golden_text(baseline-not-json-${format} "${WORK_DIR}/baseline-not-json-${format}.err"
        baseline-not-json.expected.err)
    expect_empty(baseline-not-json-${format} "${WORK_DIR}/baseline-not-json-${format}.out")
    # The system's reason, whose words are the platform's, ends the second line.
    run_tool(baseline-missing-${format} 2 --format ${format} --baseline no-such.json findings.snr)
    read_platform_text(baseline-missing-${format} "${WORK_DIR}/baseline-missing-${format}.err"
        message)
    if(NOT message MATCHES "^チェックに失敗しました。\nベースライン「no-such.json」を開けません：[^\n]+\n$")
        message(SEND_ERROR "baseline-missing-${format}: unexpected message '${message}'")
    endif()
    expect_empty(baseline-missing-${format} "${WORK_DIR}/baseline-missing-${format}.out")
endforeach()

# A baseline that is no regular file fails at once, before anything could wait on it: a named
# pipe without a writer, whose open would wait for one, and a device.
if(WINDOWS)
    set(devices NUL)
else()
    execute_process(COMMAND mkfifo "${WORK_DIR}/fifo.json" RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(SEND_ERROR "mkfifo: ${made}")
    endif()
    set(devices fifo.json /dev/null)
endif()
foreach(device IN LISTS devices)
    string(MAKE_C_IDENTIFIER "baseline-${device}" name)
    run_tool(${name} 2 --format gnu --baseline ${device} findings.snr)
    expect_text(${name} "${WORK_DIR}/${name}.err" "チェックに失敗しました。\nベースライン「${device}」は\
通常のファイルではありません（名前付きパイプやデバイスは読みません）。\n")
    expect_empty(${name} "${WORK_DIR}/${name}.out")
endforeach()

# A wrong use: status 2, its Japanese message on standard error, nothing on standard output.
function(expect_usage_error name message)
    run_tool(${name} 2 ${ARGN})
    expect_text(${name} "${WORK_DIR}/${name}.err"
        "使い方が正しくありません：${message}\n使い方は horomine-check --help で表示できます。\n")
    expect_empty(${name} "${WORK_DIR}/${name}.out")
endfunction()
expect_usage_error(no-argument "SCENARIO を指定してください。")
expect_usage_error(unknown-option "次の引数は使えません：--frobnicate"
    --frobnicate "${DATA_DIR}/clean.snr")
# An unknown option is named wherever it stands, also where it is all there is.
expect_usage_error(unknown-short-option "次の引数は使えません：-x" -x)
expect_usage_error(question-mark-option "次の引数は使えません：-?" -?)
expect_usage_error(unknown-option-first "次の引数は使えません：-x" -x findings.snr)
expect_usage_error(unknown-option-last "次の引数は使えません：-x" findings.snr -x)
expect_usage_error(two-scenarios "次の引数は使えません：b.snr" a.snr b.snr)
expect_usage_error(missing-value "--output の値がありません。" findings.snr -o)
expect_usage_error(output-twice "--output は一度だけ指定できます。" -o a.txt -o b.txt findings.snr)
expect_usage_error(baseline-with-text "--baseline は --format json、gnu、tagjump のどれかと使います。"
    --baseline baseline.json findings.snr)
expect_usage_error(ids-with-text "--ids は --format json、gnu、tagjump のどれかと使います。"
    --ids findings.snr)
expect_usage_error(located-on-stdout
    "--format tagjump の出力が標準出力に書かれるので、-o - は使えません。"
    --format tagjump -o - findings.snr)
# --format and --encoding take their names alone: not another case, nor a number.
foreach(value xml JSON 0)
    expect_usage_error(format-${value}
        "--format に「${value}」は使えません（text、json、gnu、tagjump のどれかです）。"
        --format ${value} findings.snr)
endforeach()
expect_usage_error(encoding-unknown "--encoding に「sjis」は使えません（cp932、utf-8 のどれかです）。"
    --format tagjump --encoding sjis findings.snr)
# JSON is always UTF-8.
expect_usage_error(encoding-with-json
    "--encoding は --format json と使えません（JSON はいつも UTF-8 です）。"
    --format json --encoding utf-8 findings.snr)

# Usage: --help and --version 0.
run_tool(missing-file 2 "${WORK_DIR}/no-such.snr")
# A folder as SCENARIO: the message says that it is one (Windows opens no folder, Linux cannot
# read one, and each would give a reason of its own).
file(MAKE_DIRECTORY "${WORK_DIR}/folder.snr")
run_tool(folder-scenario 2 folder.snr)
expect_text(folder-scenario "${WORK_DIR}/folder-scenario.err"
    "チェックに失敗しました。\nシナリオファイル「folder.snr」はフォルダーです。\n")
run_tool(help 0 --help)
expect_golden_text(help "${WORK_DIR}/help.out" help.expected.out)
# "/?" asks for the help on Windows, where no file name holds "?"; elsewhere it is a file's name.
if(WINDOWS)
    run_tool_as_given(windows-help 0 /?)
    expect_golden_text(windows-help "${WORK_DIR}/windows-help.out" help.expected.out)
else()
    run_tool_as_given(question-mark-file 2 /?)
    read_platform_text(question-mark-file "${WORK_DIR}/question-mark-file.err" message)
    if(NOT message MATCHES "^チェックに失敗しました。\nシナリオファイル「/\\?」を開けません：")
        message(SEND_ERROR "question-mark-file: unexpected message '${message}'")
    endif()
endif()
run_tool(version 0 --version)
read_platform_text(version "${WORK_DIR}/version.out" version)
if(NOT version MATCHES "^horomine-check [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(SEND_ERROR "version: unexpected output '${version}'")
endif()

# The language server's own help and version, which an editor never asks for; any other argument
# (an editor's --stdio) leaves it serving.
execute_process(COMMAND ${EMULATOR} "${LANGUAGE_SERVER}" --version
    RESULT_VARIABLE status OUTPUT_FILE "${WORK_DIR}/server-version.out")
read_platform_text(server-version "${WORK_DIR}/server-version.out" version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^horomine-lsp [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(SEND_ERROR "server-version: status ${status}, output '${version}'")
endif()
execute_process(COMMAND ${EMULATOR} "${LANGUAGE_SERVER}" --stdio --help
    RESULT_VARIABLE status OUTPUT_FILE "${WORK_DIR}/server-help.out")
read_platform_text(server-help "${WORK_DIR}/server-help.out" help)
if(NOT status EQUAL 0 OR NOT help MATCHES "^カザリオンのシナリオファイルを調べて、指摘をエディタに示す言語サーバー[^\n]*\n.*使い方: horomine-lsp \\[--help \\| --version\\]\n")
    message(SEND_ERROR "server-help: status ${status}, output '${help}'")
endif()
