// The page's pointers and keys into the game's input queue. Pointer events
// only (touch-action: none on the canvas): a finger is a touch, the mouse is
// the mouse, and a tap never arrives twice as both. Fingers get the lowest
// free number, as phones count them. Keys go by the game's names, as the
// desktop window sends them.
const MAX_TOUCHES = 16;
const TOUCH = { DOWN: 0, MOVE: 1, UP: 2, CANCEL: 3 };
const MOUSE = { DOWN: 0, MOVE: 1, UP: 2 };

// The browser's key → the game's key name; null for keys the game has no name for.
export function keyName(e) {
  const k = e.key;
  if (k.length === 1 && /[a-z0-9]/i.test(k)) return k.toLowerCase();
  if (/^Digit[0-9]$/.test(e.code)) return e.code.slice(5);
  if (/^Key[A-Z]$/.test(e.code)) return e.code.slice(3).toLowerCase();  // letters of other alphabets, by place
  if (/^F([1-9]|1[0-2])$/.test(k)) return k.toLowerCase();
  switch (k) {
    case ' ': case 'Spacebar': return 'space';
    case 'Escape': case 'Esc': return 'escape';
    case 'Enter': return 'return';
    case 'Backspace': return 'backspace';
    case 'Tab': return 'tab';
    case 'Shift': return 'shift';
    case 'Delete': case 'Del': return 'delete';
    case 'ArrowUp': case 'Up': return 'up';
    case 'ArrowDown': case 'Down': return 'down';
    case 'ArrowLeft': case 'Left': return 'left';
    case 'ArrowRight': case 'Right': return 'right';
    default: return null;
  }
}

export class Pointers {
  constructor(canvas, game, toScreen) {
    this.canvas = canvas;
    this.game = game;
    this.toScreen = toScreen;  // (clientX, clientY, clampInside) → {x, y} or null
    this.fingers = new Map();  // pointerId → finger number
    this.buttons = new Set();  // mouse buttons held
    this.keys = new Map();     // event code → key name held
    this.mouse = { x: 0, y: 0 };
    this.held = false;  // the game holds still (a phone held sideways): nothing goes in
  }

  listen() {
    const c = this.canvas;
    c.addEventListener('pointerdown', (e) => this.down(e));
    c.addEventListener('pointermove', (e) => this.move(e));
    c.addEventListener('pointerup', (e) => this.up(e, false));
    c.addEventListener('pointercancel', (e) => this.up(e, true));
    c.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('keydown', (e) => this.key(e, true));
    window.addEventListener('keyup', (e) => this.key(e, false));
    // Whatever is held when the page loses focus would never be let go.
    window.addEventListener('blur', () => this.releaseAll());
    document.addEventListener('visibilitychange', () => { if (document.hidden) this.releaseAll(); });
  }

  static button(e) { return e.button === 0 ? 0 : e.button === 2 ? 1 : e.button === 1 ? 2 : -1; }

  down(e) {
    if (this.held) return;
    const p = this.toScreen(e.clientX, e.clientY, false);
    if (!p) return;  // on a bar
    e.preventDefault();
    if (e.pointerType === 'touch') {
      if (this.fingers.has(e.pointerId)) return;
      const used = new Set(this.fingers.values());
      let id = 0;
      while (id < MAX_TOUCHES && used.has(id)) ++id;
      if (id === MAX_TOUCHES) return;
      this.fingers.set(e.pointerId, id);
      this.game.mw_touch(TOUCH.DOWN, id, p.x, p.y);
    } else {
      const b = Pointers.button(e);
      if (b < 0 || this.buttons.has(b)) return;
      this.buttons.add(b);
      this.mouse = p;
      this.game.mw_mouse(MOUSE.DOWN, b, p.x, p.y);
    }
    try { this.canvas.setPointerCapture(e.pointerId); } catch { /* already gone */ }
  }

  move(e) {
    if (e.pointerType === 'touch') {
      const id = this.fingers.get(e.pointerId);
      if (id === undefined) return;
      const p = this.toScreen(e.clientX, e.clientY, true);
      this.game.mw_touch(TOUCH.MOVE, id, p.x, p.y);
      return;
    }
    const p = this.toScreen(e.clientX, e.clientY, true);
    if (!p.inside && !this.buttons.size) return;
    this.mouse = p;
    this.game.mw_mouse(MOUSE.MOVE, 0, p.x, p.y);
  }

  up(e, cancelled) {
    const p = this.toScreen(e.clientX, e.clientY, true);
    if (e.pointerType === 'touch') {
      const id = this.fingers.get(e.pointerId);
      if (id === undefined) return;
      this.fingers.delete(e.pointerId);
      this.game.mw_touch(cancelled ? TOUCH.CANCEL : TOUCH.UP, id, p.x, p.y);
      return;
    }
    const b = cancelled ? -1 : Pointers.button(e);
    for (const held of [...this.buttons]) {
      if (b >= 0 && held !== b) continue;
      this.buttons.delete(held);
      this.game.mw_mouse(MOUSE.UP, held, p.x, p.y);
    }
  }

  key(e, down) {
    if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts stay its own
    // Keys typed into the page's own controls (the accessible buttons) are theirs.
    const inControl = e.target instanceof Element && e.target.closest('button, input, a');
    const name = down ? keyName(e) : this.keys.get(e.code);
    if (!name || (down && (inControl || this.held))) return;
    if (down) {
      if (this.keys.has(e.code)) return;
      if (!this.sendKey(name, true)) return;
      this.keys.set(e.code, name);
      // No scrolling or going back for the game's keys; Tab still moves the page's focus.
      if (['space', 'return', 'backspace', 'up', 'down', 'left', 'right'].includes(name)) e.preventDefault();
    } else {
      this.keys.delete(e.code);
      this.sendKey(name, false);
    }
  }

  sendKey(name, down) {
    const b = new TextEncoder().encode(name);
    const ptr = this.game.mw_alloc(b.length);
    new Uint8Array(this.game.memory.buffer, ptr, b.length).set(b);
    const ok = this.game.mw_key(down ? 1 : 0, ptr, b.length);
    this.game.mw_free(ptr);
    return ok === 1;
  }

  releaseAll() {
    for (const id of this.fingers.values()) this.game.mw_touch(TOUCH.CANCEL, id, 0, 0);
    this.fingers.clear();
    for (const b of this.buttons) this.game.mw_mouse(MOUSE.UP, b, this.mouse.x, this.mouse.y);
    this.buttons.clear();
    for (const name of this.keys.values()) this.sendKey(name, false);
    this.keys.clear();
  }
}
