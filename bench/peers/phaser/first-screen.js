// A first screen like the game's, drawn with Phaser: a background, a
// character made of shapes and a line of text in a balloon, in the same font,
// at the screen's device pixels. It says when its first frame is drawn the
// way the game's page does (window.meanwhile.firstFrame), so the same
// benchmarks measure both.
/* global Phaser */
window.meanwhile = {};

class FirstScreen extends Phaser.Scene {
  create() {
    const { width: w, height: h } = this.scale;
    const u = w / 1080;  // the game's layout unit: 1080 across
    const g = this.add.graphics();
    // The room: a wall, a floor and a window.
    g.fillStyle(0x2b3a55).fillRect(0, 0, w, h * 0.62);
    g.fillStyle(0x4a3b2a).fillRect(0, h * 0.62, w, h * 0.38);
    g.fillStyle(0x9fc7e8).fillRect(620 * u, 260 * u, 300 * u, 360 * u);
    g.lineStyle(12 * u, 0x1a1a1a).strokeRect(620 * u, 260 * u, 300 * u, 360 * u);
    // A character: legs, body, arms, head, eyes, hat.
    const cx = 360 * u, feet = h * 0.8;
    g.fillStyle(0x222831).fillRect(cx - 70 * u, feet - 260 * u, 50 * u, 260 * u).fillRect(cx + 20 * u, feet - 260 * u, 50 * u, 260 * u);
    g.fillStyle(0xffd633).fillRoundedRect(cx - 110 * u, feet - 600 * u, 220 * u, 360 * u, 40 * u);
    g.fillStyle(0xf1c7a0).fillCircle(cx - 130 * u, feet - 420 * u, 34 * u).fillCircle(cx + 130 * u, feet - 420 * u, 34 * u);
    g.fillStyle(0xf1c7a0).fillCircle(cx, feet - 700 * u, 110 * u);
    g.fillStyle(0x141414).fillCircle(cx - 40 * u, feet - 715 * u, 14 * u).fillCircle(cx + 40 * u, feet - 715 * u, 14 * u);
    g.fillStyle(0x141414).fillRect(cx - 140 * u, feet - 810 * u, 280 * u, 30 * u).fillRect(cx - 90 * u, feet - 900 * u, 180 * u, 100 * u);
    // A line in a balloon.
    g.fillStyle(0xffffff).fillRoundedRect(80 * u, 120 * u, 920 * u, 200 * u, 40 * u);
    g.lineStyle(6 * u, 0xffd633).strokeRoundedRect(80 * u, 120 * u, 920 * u, 200 * u, 40 * u);
    this.add.text(130 * u, 170 * u, 'Meanwhile, at the station,\nsomeone took the chips.', {
      fontFamily: 'DejaVu Sans Peer', fontSize: `${Math.round(46 * u)}px`, color: '#141414',
    });
    this.game.events.once('postrender', () => { window.meanwhile.firstFrame = 1; });
  }
}

async function main() {
  // The font first, as the game's page has it before its first frame.
  const face = new FontFace('DejaVu Sans Peer', 'url(DejaVuSans.ttf)');
  await face.load();
  document.fonts.add(face);
  const dpr = window.devicePixelRatio || 1;
  const game = new Phaser.Game({
    type: Phaser.CANVAS,  // the game's page draws with the canvas 2D context too
    width: Math.round(window.innerWidth * dpr),
    height: Math.round(window.innerHeight * dpr),
    backgroundColor: '#000000',
    banner: false,
    scale: { mode: Phaser.Scale.FIT, autoCenter: Phaser.Scale.CENTER_BOTH },
    scene: FirstScreen,
  });
  return game;
}

window.meanwhile.ready = main();
