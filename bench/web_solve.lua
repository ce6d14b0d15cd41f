-- wrk script for bench/web_load.sh: POST /api/solve with the bodies of a file, one JSON request a line, each
-- connection going round them from its own starting point; prints one RESULT line at the end.
local bodies = {}
local index = 0

function init(args)
  for line in io.lines(args[1]) do
    bodies[#bodies + 1] = wrk.format("POST", "/api/solve", {["Content-Type"] = "application/json"}, line)
  end
  index = math.random(#bodies)
end

function request()
  index = index % #bodies + 1
  return bodies[index]
end

function done(summary, latency, requests)
  local e = summary.errors
  io.write(string.format("RESULT requests=%d seconds=%.3f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f errors=%d\n",
    summary.requests, summary.duration / 1e6, latency:percentile(50) / 1e3, latency:percentile(99) / 1e3,
    latency.max / 1e3, e.connect + e.read + e.write + e.status + e.timeout))
end
