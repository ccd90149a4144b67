" Opens the scenario in Vim, started with the README's vimrc, and writes the diagnostics that ALE
" holds after the first check, after a line is inserted at the top and after one row is cut short
" as if it were being typed, and how many the README's list then holds; where the vimrc's gd takes
" the cursor from a route end, and the buffer's omnifunc; and how two saves went, one with a
" character that cp932 lacks, one without. Vim runs as "vim -es", without its command loop: what
" the loop would do after a change in Normal mode (TextChanged) is done here.
let s:deadline = str2nr($HOROMINE_DEADLINE_MS) / 1000.0

" ALE's loclist of the buffer in the form the test compares; ALE puts a diagnostic's source
" before its message in the detail.
function! s:Shown(buffer) abort
    let l:severities = {'E': 'error', 'W': 'warning', 'I': 'information'}
    let l:list = []
    for l:item in get(get(g:ale_buffer_info, a:buffer, {}), 'loclist', [])
        let l:source = matchstr(get(l:item, 'detail', ''), '^\[\zs[^]]*\ze\] ')
        call add(l:list, {'line': l:item.lnum, 'severity': l:severities[l:item.type],
        \   'code': get(l:item, 'code', v:null), 'source': l:source, 'message': l:item.text})
    endfor
    return l:list
endfunction

" Waits until ALE holds diagnostics other than those given, and gives them.
function! s:Await(buffer, before) abort
    let l:start = reltime()
    while reltimefloat(reltime(l:start)) < s:deadline
        let l:shown = s:Shown(a:buffer)
        if !empty(l:shown) && l:shown != a:before
            return l:shown
        endif
        sleep 20m
    endwhile
    throw 'no new diagnostics within the deadline'
endfunction

function! s:Changed() abort
    doautocmd <nomodeline> TextChanged
endfunction

function! s:Run() abort
    execute 'edit' fnameescape($HOROMINE_SCENARIO)
    let l:buffer = bufnr('')
    if &fileencoding isnot# 'cp932'
        throw "the scenario was opened as '" . &fileencoding . "', not cp932"
    endif
    let l:opened = s:Await(l:buffer, [])
    " ALE fills the window's location list from a timer after the diagnostics.
    let l:waited = reltime()
    while empty(getloclist(0)) && reltimefloat(reltime(l:waited)) < s:deadline
        sleep 20m
    endwhile
    execute $HOROMINE_LIST_COMMAND
    let l:listed = len(getloclist(0))
    lclose

    " gd typed at the route end, through the buffer's mapping.
    let l:route = getline(str2nr($HOROMINE_ROUTE_LINE) + 1)
    let l:start = [str2nr($HOROMINE_ROUTE_LINE) + 1,
    \   byteidx(l:route, str2nr($HOROMINE_ROUTE_CHARACTER)) + 1]
    call cursor(l:start)
    normal gd
    let l:waited = reltime()
    while getcurpos()[1:2] == l:start && reltimefloat(reltime(l:waited)) < s:deadline
        sleep 20m
    endwhile
    let l:text = getline('.')
    let l:requests = {'gd': {'line': line('.') - 1,
    \   'character': strchars(strpart(l:text, 0, col('.') - 1))},
    \   'omnifunc': &l:omnifunc}

    call append(0, $HOROMINE_INSERTED_TEXT)
    call s:Changed()
    let l:edited = s:Await(l:buffer, l:opened)
    call setline(str2nr($HOROMINE_BROKEN_LINE), $HOROMINE_BROKEN_TEXT)
    call s:Changed()
    let l:broken = s:Await(l:buffer, l:edited)

    let l:first = getline(1)
    call setline(1, l:first . $HOROMINE_REFUSED_TEXT)
    let l:refusal = v:null
    try
        write
    catch
        let l:refusal = v:exception
    endtry
    call writefile(readfile($HOROMINE_SCENARIO, 'B'), $HOROMINE_REFUSED_COPY, 'b')
    call setline(1, l:first . $HOROMINE_KEPT_TEXT)
    write

    call writefile([json_encode({'opened': l:opened, 'edited': l:edited, 'broken': l:broken,
    \   'listed': l:listed, 'saved': {'refusal': l:refusal}, 'requests': l:requests})],
    \   $HOROMINE_OUTPUT)
endfunction

try
    call s:Run()
catch
    " Ex mode writes its messages nowhere the test reads: the failure goes to a file beside the
    " output, which the test shows.
    call writefile([v:exception . ' (' . v:throwpoint . ')'], $HOROMINE_OUTPUT . '.failure')
    cquit
endtry
qall!
