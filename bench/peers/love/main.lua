-- What the game's reward particles do, the way a LÖVE game would write it:
-- a burst of coins flies out on an ellipse, spins, then homes in on the money
-- counter, fading and shrinking over its life. Run by bench/peers/love/run.mjs:
--   love DIR particles N   a burst of N three times; prints one JSON line
--   love DIR startup       draws one frame and says so
-- Times come from love.timer (a monotonic clock); a frame's cost is the update
-- and the draw calls (what the game's frame rows time), the present apart.
local mode, quantity = arg[2] or "particles", tonumber(arg[3] or "10000")

local PIXELS_PER_UNIT, CX, CY = 192, 540, 960   -- the game's camera on a 1080 x 1920 screen
local TARGET_X, TARGET_Y = 3, 8
local DT = 1 / 60
local coin

local function sizeAt(k)   -- keys (0, 0.6), (0.2, 1), (1, 0.4)
  if k < 0.2 then return 0.6 + (1 - 0.6) * (k / 0.2) end
  if k < 1 then return 1 + (0.4 - 1) * ((k - 0.2) / 0.8) end
  return 0.4
end

local function alphaAt(k)  -- opaque until 0.8, then fading out
  if k < 0.8 then return 1 end
  if k < 1 then return 1 - (k - 0.8) / 0.2 end
  return 0
end

local function emit(n)
  local ps = {}
  local c, s = math.cos(math.rad(45)), math.sin(math.rad(45))
  for i = 1, n do
    local a = 2 * math.pi * (i - 1) / n
    local ex, ey = math.cos(a), 0.5 * math.sin(a)
    local x, y = ex * c - ey * s, ex * s + ey * c
    ps[i] = { x = x, y = y, lx = x, ly = y, dx = x, dy = y, angle = math.rad(love.math.random() * 360),
      lifetime = 1 + 0.5 * love.math.random(), speed = 0.5 + 0.5 * love.math.random(),
      spin = math.rad(-90 + 180 * love.math.random()), delay = 0.3 + 0.3 * love.math.random(), timer = 0 }
  end
  return ps
end

-- One frame of the burst: every particle moved and drawn; the dead ones taken out. The number left.
local function frame(ps)
  local n = #ps
  local i = 1
  local half = coin:getWidth() / 2
  while i <= n do
    local p = ps[i]
    local k = p.timer / p.lifetime
    local size = sizeAt(k)
    p.angle = p.angle + p.spin * DT
    if p.timer >= p.delay then
      local u = math.min(1, math.max(0, (p.timer - p.delay) / (p.lifetime - p.delay)))
      p.x, p.y = p.lx + (TARGET_X - p.lx) * u, p.ly + (TARGET_Y - p.ly) * u
    else
      p.x, p.y = p.x + p.dx * p.speed * 2 * DT, p.y + p.dy * p.speed * 2 * DT
      p.lx, p.ly = p.x, p.y
    end
    p.timer = p.timer + DT
    love.graphics.setColor(1, 1, 1, alphaAt(k))
    local scale = size * 0.4 * PIXELS_PER_UNIT / coin:getWidth()
    love.graphics.draw(coin, CX + p.x * PIXELS_PER_UNIT, CY - p.y * PIXELS_PER_UNIT, p.angle, scale, scale, half, half)
    if p.timer > p.lifetime then
      ps[i] = ps[n]
      ps[n] = nil
      n = n - 1
    else
      i = i + 1
    end
  end
  return n
end

local function median(t)
  table.sort(t)
  local m = #t
  if m == 0 then return 0 end
  if m % 2 == 1 then return t[(m + 1) / 2] end
  return (t[m / 2] + t[m / 2 + 1]) / 2
end

local function makeCoin()
  local c = love.graphics.newCanvas(64, 64)
  love.graphics.setCanvas(c)
  love.graphics.clear(0, 0, 0, 0)
  love.graphics.setColor(1, 0.8, 0.1, 1)
  love.graphics.circle("fill", 32, 32, 30)
  love.graphics.setColor(0.6, 0.4, 0, 1)
  love.graphics.circle("line", 32, 32, 24)
  love.graphics.setCanvas()
  return c
end

function love.run()
  love.math.setRandomSeed(7)
  coin = makeCoin()
  if mode == "startup" then
    love.graphics.clear(0.1, 0.1, 0.15)
    love.graphics.draw(coin, CX, CY)
    love.graphics.present()
    io.write("first frame\n")
    io.flush()
    return function() return 0 end
  end
  local emits, live, presents, frames = {}, {}, {}, 0
  for _ = 1, 3 do
    local t0 = love.timer.getTime()
    local ps = emit(quantity)
    emits[#emits + 1] = (love.timer.getTime() - t0) * 1000
    local full = true
    while #ps > 0 do
      love.event.pump()
      love.graphics.origin()
      love.graphics.clear(0.1, 0.1, 0.15)
      local before = #ps
      local t1 = love.timer.getTime()
      local left = frame(ps)
      local t2 = love.timer.getTime()
      love.graphics.present()
      local t3 = love.timer.getTime()
      full = full and left == before
      -- "Live" frames: every particle of the burst still flying.
      if full then live[#live + 1] = (t2 - t1) * 1000 end
      presents[#presents + 1] = (t3 - t2) * 1000
      frames = frames + 1
    end
  end
  io.write(string.format('{"quantity":%d,"emit_ms":%.4f,"live_median_ms":%.4f,"present_median_ms":%.4f,' ..
    '"live_frames":%d,"frames":%d,"renderer":"%s","jit":%s}\n', quantity, median(emits), median(live),
    median(presents), #live, frames, select(1, love.graphics.getRendererInfo()) .. " " ..
    select(4, love.graphics.getRendererInfo()), tostring(jit ~= nil)))
  io.flush()
  return function() return 0 end
end
