-- Opens the scenario in Neovim with the README's settings and writes the diagnostics that
-- vim.diagnostic holds after the first check, after a line is inserted at the top and after one
-- row is cut short as if it were being typed, and how many the README's list then holds; what the
-- server answers through vim.lsp.buf_request_sync for the definition at a route end and for the
-- outline, where the README's gd takes the cursor from there, the buffer's mappings and its
-- omnifunc; how two saves went, one with a character that cp932 lacks, one without; and, the row
-- typed back, what it wrote after renaming a castle's id with vim.lsp.buf.rename at a route end,
-- as a user does, to a file of its own, with the diagnostics shown for it.
local config = os.getenv("HOROMINE_CONFIG")
local scenario = os.getenv("HOROMINE_SCENARIO")
local output = os.getenv("HOROMINE_OUTPUT")
local deadline_ms = tonumber(os.getenv("HOROMINE_DEADLINE_MS"))
local broken_line = tonumber(os.getenv("HOROMINE_BROKEN_LINE"))
local broken_text = os.getenv("HOROMINE_BROKEN_TEXT")
local route_line = tonumber(os.getenv("HOROMINE_ROUTE_LINE"))
local route_character = tonumber(os.getenv("HOROMINE_ROUTE_CHARACTER"))
local list_command = os.getenv("HOROMINE_LIST_COMMAND")
local refused_text = os.getenv("HOROMINE_REFUSED_TEXT")
local kept_text = os.getenv("HOROMINE_KEPT_TEXT")
local refused_copy = os.getenv("HOROMINE_REFUSED_COPY")
local rename_line = tonumber(os.getenv("HOROMINE_RENAME_LINE"))
local rename_column = tonumber(os.getenv("HOROMINE_RENAME_COLUMN"))
local renamed_output = os.getenv("HOROMINE_RENAMED")

-- Every publication the client receives, counted before vim.diagnostic takes it.
local publications, last_count, last_version = 0, -1, nil
local publish = vim.lsp.handlers["textDocument/publishDiagnostics"]
vim.lsp.handlers["textDocument/publishDiagnostics"] = function(err, result, ctx, handler_config)
    publications = publications + 1
    last_count = #result.diagnostics
    last_version = result.version
    return publish(err, result, ctx, handler_config)
end

local severities = { [vim.diagnostic.severity.ERROR] = "error",
    [vim.diagnostic.severity.WARN] = "warning", [vim.diagnostic.severity.INFO] = "information",
    [vim.diagnostic.severity.HINT] = "hint" }

local function shown(buffer)
    local list = {}
    for _, d in ipairs(vim.diagnostic.get(buffer)) do
        table.insert(list, { line = d.lnum + 1, severity = severities[d.severity],
            code = d.code, source = d.source, message = d.message })
    end
    return list
end

-- Waits until a publication after the given count has reached vim.diagnostic.
local function await(buffer, before)
    local arrived = vim.wait(deadline_ms, function()
        return publications > before and #vim.diagnostic.get(buffer) == last_count
    end, 20)
    if not arrived then
        error("no diagnostics within the deadline (publications: " .. publications .. ")")
    end
    return shown(buffer)
end

-- The one client's answer to a request on the buffer.
local function ask(buffer, method, params)
    local answers = vim.lsp.buf_request_sync(buffer, method, params, deadline_ms)
    for _, answer in pairs(answers or {}) do
        if answer.err then
            error(method .. ": " .. vim.inspect(answer.err))
        end
        return answer.result
    end
    error(method .. ": no answer within the deadline")
end

local ok, failure = pcall(function()
    dofile(config)
    vim.cmd("edit " .. vim.fn.fnameescape(scenario))
    local buffer = vim.api.nvim_get_current_buf()
    if vim.bo[buffer].fileencoding ~= "cp932" then
        error("the scenario was opened as '" .. vim.bo[buffer].fileencoding .. "', not cp932")
    end
    local opened = await(buffer, 0)
    local document = { uri = vim.uri_from_bufnr(buffer) }
    local requests = {
        uri = document.uri,
        definition = ask(buffer, "textDocument/definition", { textDocument = document,
            position = { line = route_line, character = route_character } }),
        outline = ask(buffer, "textDocument/documentSymbol", { textDocument = document }),
    }
    -- The mappings by the name of the vim.lsp.buf function they call.
    local names = {}
    for name, action in pairs(vim.lsp.buf) do
        names[action] = name
    end
    requests.mappings = {}
    for _, mapping in ipairs(vim.api.nvim_buf_get_keymap(buffer, "n")) do
        requests.mappings[mapping.lhs] = names[mapping.callback] or mapping.rhs
    end
    requests.omnifunc = vim.bo[buffer].omnifunc
    -- gd typed at the route end, through the buffer's mapping.
    local route = vim.api.nvim_buf_get_lines(buffer, route_line, route_line + 1, false)[1]
    local start = { route_line + 1, vim.str_byteindex(route, route_character, true) }
    vim.api.nvim_win_set_cursor(0, start)
    vim.cmd("normal gd")
    vim.wait(deadline_ms, function()
        return not vim.deep_equal(vim.api.nvim_win_get_cursor(0), start)
    end, 20)
    local row, column = unpack(vim.api.nvim_win_get_cursor(0))
    local text = vim.api.nvim_buf_get_lines(buffer, row - 1, row, false)[1]
    requests.gd = { line = row - 1, character = vim.str_utfindex(text, column) }
    io.stdout:write(vim.fn.json_encode(requests) .. "\n")
    vim.cmd(list_command)
    local listed = #vim.fn.getloclist(0)
    vim.cmd("lclose")
    vim.api.nvim_buf_set_lines(buffer, 0, 0, false, { os.getenv("HOROMINE_INSERTED_TEXT") })
    local edited = await(buffer, publications)
    vim.api.nvim_buf_set_lines(buffer, broken_line - 1, broken_line, false, { broken_text })
    local broken = await(buffer, publications)

    local first = vim.api.nvim_buf_get_lines(buffer, 0, 1, false)[1]
    vim.api.nvim_buf_set_lines(buffer, 0, 1, false, { first .. refused_text })
    local written, refusal = pcall(vim.cmd, "write")
    local copy = assert(io.open(refused_copy, "wb"))
    copy:write(assert(io.open(scenario, "rb")):read("a"))
    copy:close()
    vim.api.nvim_buf_set_lines(buffer, 0, 1, false, { first .. kept_text })
    vim.cmd("write")
    local saved = { refusal = not written and tostring(refusal) or vim.NIL }

    -- The first line and the row typed back as they were.
    vim.api.nvim_buf_set_lines(buffer, 0, 1, false, { first })
    await(buffer, publications)
    vim.api.nvim_buf_set_lines(buffer, broken_line - 1, broken_line, false,
        { os.getenv("HOROMINE_RESTORED_TEXT") })
    await(buffer, publications)
    -- The rename's edits reach the server as changes of their own: its diagnostics are those of
    -- the buffer's last version.
    vim.api.nvim_win_set_cursor(0, { rename_line + 1, rename_column })
    local tick = vim.api.nvim_buf_get_changedtick(buffer)
    vim.lsp.buf.rename(os.getenv("HOROMINE_NEW_NAME"))
    local done = vim.wait(deadline_ms, function()
        return vim.api.nvim_buf_get_changedtick(buffer) ~= tick
            and last_version == vim.lsp.util.buf_versions[buffer]
            and #vim.diagnostic.get(buffer) == last_count
    end, 20)
    if not done then
        error("the rename was not made, or not checked, within the deadline")
    end
    local renamed = shown(buffer)
    vim.cmd("silent write! " .. vim.fn.fnameescape(renamed_output))
    local file = assert(io.open(output, "w"))
    file:write(vim.fn.json_encode({ opened = opened, edited = edited, broken = broken,
        listed = listed, saved = saved, renamed = renamed, requests = requests }))
    file:close()
end)
if not ok then
    io.stderr:write(tostring(failure) .. "\n")
    vim.cmd("cquit")
end
vim.cmd("qall!")
