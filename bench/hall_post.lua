-- wrk's requests for POST /api/runs: the same ten-minute game, each request made another replay
-- by a comment before its end line, so that every one is played (none is already stored).
local file = assert(io.open(os.getenv("HALL_REPLAY"), "rb"))
local replay = file:read("*a")
file:close()
local cut = assert(replay:find("\nend ", 1, true))
local head, tail = replay:sub(1, cut), replay:sub(cut + 1)
local threads = 0

function setup(thread)
    threads = threads + 1
    thread:set("thread_id", threads)
end

local count = 0
request = function()
    count = count + 1
    local body = head .. "# load " .. tostring(thread_id) .. " " .. count .. "\n" .. tail
    return wrk.format("POST", "/api/runs?name=Bench",
                      {["Content-Type"] = "application/x-pelzak-replay"}, body)
end
