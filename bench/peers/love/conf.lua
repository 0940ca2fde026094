-- A phone-shaped window without vsync, so a frame's cost is its own and not the display's wait.
function love.conf(t)
  t.identity = nil
  t.appendidentity = false
  t.console = false
  t.window.title = "Meanwhile peer: LÖVE"
  t.window.width = 1080
  t.window.height = 1920
  t.window.vsync = 0
  t.window.highdpi = false
  -- Only what the burst needs: no audio, joystick, physics or video start-up.
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
  t.modules.touch = false
end
