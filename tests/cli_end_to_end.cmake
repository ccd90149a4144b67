# Runs horomine-check on small scenario files and compares exit status and exact output bytes.
# Called by CTest with CHECK_TOOL, DATA_DIR and WORK_DIR; for the Windows build also with WINDOWS
# and the EMULATOR that runs the tool (Wine).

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

# The expected message of a failed run: standard error is a text stream, whose line ends are CR LF
# on Windows.
function(expected_message name out)
    set(expected "${DATA_DIR}/${name}.expected.err")
    if(WINDOWS)
        file(READ "${expected}" text)
        string(REPLACE "\n" "\r\n" text "${text}")
        set(expected "${WORK_DIR}/${name}.expected.err")
        file(WRITE "${expected}" "${text}")
    endif()
    set(${out} "${expected}" PARENT_SCOPE)
endfunction()

# Compares the file actual with text as a text stream writes it, CR LF on Windows.
function(expect_text name actual text)
    if(WINDOWS)
        string(REPLACE "\n" "\r\n" text "${text}")
    endif()
    file(WRITE "${WORK_DIR}/${name}.expected" "${text}")
    expect_same_bytes(${name} "${actual}" "${WORK_DIR}/${name}.expected")
endfunction()

function(expect_empty name file)
    file(SIZE "${file}" size)
    if(NOT size EQUAL 0)
        file(READ "${file}" text)
        message(SEND_ERROR "${name}: ${file} is not empty: ${text}")
    endif()
endfunction()

# A scenario without findings: the report on standard output as UTF-8, exit status 0.
run_tool(clean-stdout 0 "${DATA_DIR}/clean.snr")
expect_same_bytes(clean-stdout "${WORK_DIR}/clean-stdout.out" "${DATA_DIR}/clean.expected.txt")
expect_empty(clean-stdout "${WORK_DIR}/clean-stdout.err")

# With -o the file holds exactly the bytes of check.txt, and nothing goes to standard output.
run_tool(clean-file 0 -o "${WORK_DIR}/report.txt" "${DATA_DIR}/clean.snr")
expect_same_bytes(clean-file "${WORK_DIR}/report.txt" "${DATA_DIR}/clean.expected.report")
expect_empty(clean-file "${WORK_DIR}/clean-file.out")

# Findings in every section: status 1, the same report bytes on standard output and in the file.
run_tool(findings-stdout 1 "${DATA_DIR}/findings.snr")
expect_same_bytes(findings-stdout "${WORK_DIR}/findings-stdout.out"
    "${DATA_DIR}/findings.expected.txt")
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
foreach(name short-castle-line not-shift-jis)
    run_tool(${name} 2 -o "${WORK_DIR}/kept.txt" "${DATA_DIR}/${name}.snr")
    expected_message(${name} expected)
    expect_same_bytes(${name} "${WORK_DIR}/${name}.err" "${expected}")
    expect_empty(${name} "${WORK_DIR}/${name}.out")
endforeach()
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
foreach(name findings findings-moved short-castle-line)
    configure_file("${DATA_DIR}/${name}.snr" "${WORK_DIR}/${name}.snr" COPYONLY)
endforeach()

# Every finding with its line, as JSON and as editor lines; -o still gets the whole report.
run_tool(findings-json 1 --format json -o located.txt findings.snr)
expect_same_bytes(findings-json "${WORK_DIR}/findings-json.out" "${DATA_DIR}/findings.expected.json")
expect_same_bytes(findings-json "${WORK_DIR}/located.txt" "${DATA_DIR}/findings.expected.report")
expect_empty(findings-json "${WORK_DIR}/findings-json.err")
run_tool(findings-gnu 1 --format gnu findings.snr)
expect_same_bytes(findings-gnu "${WORK_DIR}/findings-gnu.out" "${DATA_DIR}/findings.expected.gnu")
expect_empty(findings-gnu "${WORK_DIR}/findings-gnu.err")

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
    file(READ "${WORK_DIR}/${name}.err" message)
    string(REPLACE "." "\\." pattern "${report}")
    if(NOT message MATCHES "^チェックに失敗しました。\r?\nレポートファイル「${pattern}」に書き込めません：フォルダーです[^\n]*\n$")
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
expect_same_bytes(short-castle-line-json "${WORK_DIR}/short-castle-line-json.out"
    "${DATA_DIR}/short-castle-line.expected.json")
run_tool(short-castle-line-gnu 2 --format gnu short-castle-line.snr)
expected_message(short-castle-line-gnu expected)
expect_same_bytes(short-castle-line-gnu "${WORK_DIR}/short-castle-line-gnu.err" "${expected}")
expect_empty(short-castle-line-gnu "${WORK_DIR}/short-castle-line-gnu.out")

# The baseline: the earlier run's findings are left out, though two lines were added above them,
# and only the daimyo written once more is shown; with all of them excused the run is clean.
configure_file("${DATA_DIR}/findings.expected.json" "${WORK_DIR}/baseline.json" COPYONLY)
run_tool(baseline-moved 1 --format gnu --baseline baseline.json findings-moved.snr)
expect_same_bytes(baseline-moved "${WORK_DIR}/baseline-moved.out"
    "${DATA_DIR}/findings-moved.expected.gnu")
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
# The text of the golden file with scenario's absolute path for @SCENARIO@, its line ends as a
# text stream writes them where stream_text is set.
function(expected_tagjump golden scenario stream_text out)
    file(READ "${DATA_DIR}/${golden}" text)
    string(REPLACE "@SCENARIO@" "${work_shown}${separator}${scenario}" text "${text}")
    if(WINDOWS AND stream_text)
        string(REPLACE "\n" "\r\n" text "${text}")
    endif()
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

run_tool(findings-tagjump 1 --format tagjump findings.snr)
expected_tagjump(findings.expected.tagjump findings.snr FALSE expected)
file(WRITE "${WORK_DIR}/findings-tagjump.expected" "${expected}")
expect_same_bytes(findings-tagjump "${WORK_DIR}/findings-tagjump.out"
    "${WORK_DIR}/findings-tagjump.expected")
expect_empty(findings-tagjump "${WORK_DIR}/findings-tagjump.err")
run_tool(findings-tagjump-utf8 1 --format tagjump --encoding utf-8 findings.snr)
gnu_as_tagjump(findings.expected.gnu findings.snr expected)
file(WRITE "${WORK_DIR}/findings-tagjump-utf8.expected" "${expected}")
expect_same_bytes(findings-tagjump-utf8 "${WORK_DIR}/findings-tagjump-utf8.out"
    "${WORK_DIR}/findings-tagjump-utf8.expected")
# gnu in CP932: the bytes of tag jump's golden file with the places gnu writes.
run_tool(findings-gnu-cp932 1 --format gnu --encoding cp932 findings.snr)
file(READ "${DATA_DIR}/findings.expected.tagjump" expected)
string(REGEX REPLACE "(^|\n)@SCENARIO@\\(([0-9]+)\\):" "\\1findings.snr:\\2:" expected "${expected}")
file(WRITE "${WORK_DIR}/findings-gnu-cp932.expected" "${expected}")
expect_same_bytes(findings-gnu-cp932 "${WORK_DIR}/findings-gnu-cp932.out"
    "${WORK_DIR}/findings-gnu-cp932.expected")

# A failure on standard error in the format's encoding, nothing on standard output.
run_tool(short-castle-line-tagjump 2 --format tagjump short-castle-line.snr)
expected_tagjump(short-castle-line-tagjump.expected.err short-castle-line.snr TRUE expected)
file(WRITE "${WORK_DIR}/short-castle-line-tagjump.expected" "${expected}")
expect_same_bytes(short-castle-line-tagjump "${WORK_DIR}/short-castle-line-tagjump.err"
    "${WORK_DIR}/short-castle-line-tagjump.expected")
expect_empty(short-castle-line-tagjump "${WORK_DIR}/short-castle-line-tagjump.out")

# The baseline leaves out the earlier findings as in gnu.
run_tool(baseline-tagjump 1 --format tagjump --encoding utf-8 --baseline baseline.json
    findings-moved.snr)
gnu_as_tagjump(findings-moved.expected.gnu findings-moved.snr expected)
file(WRITE "${WORK_DIR}/baseline-tagjump.expected" "${expected}")
expect_same_bytes(baseline-tagjump "${WORK_DIR}/baseline-tagjump.out"
    "${WORK_DIR}/baseline-tagjump.expected")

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
    expected_message(baseline-not-json expected)
    expect_same_bytes(baseline-not-json-${format} "${WORK_DIR}/baseline-not-json-${format}.err"
        "${expected}")
    expect_empty(baseline-not-json-${format} "${WORK_DIR}/baseline-not-json-${format}.out")
    # The system's reason, whose words are the platform's, ends the second line.
    run_tool(baseline-missing-${format} 2 --format ${format} --baseline no-such.json findings.snr)
    file(READ "${WORK_DIR}/baseline-missing-${format}.err" message)
    if(NOT message MATCHES "^チェックに失敗しました。\r?\nベースライン「no-such.json」を開けません：[^\n]+\n$")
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
expect_usage_error(two-scenarios "次の引数は使えません：b.snr" a.snr b.snr)
expect_usage_error(missing-value "--output の値がありません。" findings.snr -o)
expect_usage_error(output-twice "--output は一度だけ指定できます。" -o a.txt -o b.txt findings.snr)
expect_usage_error(baseline-with-text "--baseline は --format json、gnu、tagjump のどれかと使います。"
    --baseline baseline.json findings.snr)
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
# --encoding is only for the editor lines: JSON is always UTF-8, the report always its own bytes.
foreach(format text json)
    expect_usage_error(encoding-with-${format}
        "--encoding は --format gnu か --format tagjump と使います。"
        --format ${format} --encoding utf-8 findings.snr)
endforeach()

# Usage: --help and --version 0.
run_tool(missing-file 2 "${WORK_DIR}/no-such.snr")
# A folder as SCENARIO: the message says that it is one (Windows opens no folder, Linux cannot
# read one, and each would give a reason of its own).
file(MAKE_DIRECTORY "${WORK_DIR}/folder.snr")
run_tool(folder-scenario 2 folder.snr)
expect_text(folder-scenario "${WORK_DIR}/folder-scenario.err"
    "チェックに失敗しました。\nシナリオファイル「folder.snr」はフォルダーです。\n")
run_tool(help 0 --help)
file(READ "${DATA_DIR}/help.expected.out" help)
expect_text(help "${WORK_DIR}/help.out" "${help}")
run_tool(version 0 --version)
file(READ "${WORK_DIR}/version.out" version)
if(NOT version MATCHES "^horomine-check [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(SEND_ERROR "version: unexpected output '${version}'")
endif()
