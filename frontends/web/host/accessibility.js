// The game for screen readers and keyboards: what the game announces (lines
// with their speakers, "Vinnie thinks: ..." for thoughts, option captions,
// hints, changes in the scene, "NEXT", "TRY AGAIN") goes into a polite live
// region, word for word, and every element the game offers (option buttons,
// the result button, inventory slots, minigame keys) is a real button with a
// label, placed over its picture on the canvas. A hint the game offers (role
// "hint") is a note to read, not a button: it takes no focus and lets touches
// through to the canvas. Nodes are kept from frame to frame and only changed
// where the game's answer changed.
//
// A button pressed by a screen reader or a key (Enter, Space) asks the game
// to press the element. Fingers and the mouse on a button still reach the
// game as touches, so taps and drags (an item out of its slot) work as on
// the bare canvas.
//
// When the focused button goes (a "Continue" once its line moves on), the
// focus comes back to the next button with the same label, unless the
// player has put it somewhere else meanwhile: a screen reader stays on
// "Continue" from line to line.
const ANNOUNCEMENTS_KEPT = 20;

export class AccessibleLayer {
  constructor(game, pointers, toPage) {
    this.game = game;
    this.pointers = pointers;
    this.toPage = toPage;  // reference layout rectangle → page CSS rectangle
    this.buttons = new Map();  // element id → {node, label, rect}
    this.refocus = null;       // the label of the focused button that went
    this.last = null;          // the last snapshot taken in and where the game's screen was on the page
    this.live = document.createElement('div');
    this.live.className = 'mw-live';
    this.live.setAttribute('aria-live', 'polite');
    this.live.setAttribute('role', 'log');
    this.layer = document.createElement('div');
    this.layer.className = 'mw-elements';
    document.body.append(this.layer, this.live);
  }

  // After each frame: the game's snapshot into the page.
  // Whether `json` (a snapshot) differs from the one synced last.
  changed(json) { return !this.last || this.last.json !== json; }

  sync(json) {
    // Most frames announce nothing and move nothing: the same text, nothing to do.
    const s = this.toPage({ x: 0, y: 0, w: 1080, h: 1920 });
    const place = `${s.x},${s.y},${s.width},${s.height}`;
    if (this.last && this.last.json === json && this.last.place === place && json.startsWith('{"announcements":[]')) {
      if (this.refocus !== null && !this.focusIsFree()) this.refocus = null;
      return;
    }
    this.last = { json, place };
    let snapshot;
    try {
      snapshot = JSON.parse(json);
    } catch {
      return;
    }
    for (const text of snapshot.announcements || []) this.announce(text);
    const seen = new Set();
    let previous = null;
    for (const e of snapshot.elements || []) {
      seen.add(e.id);
      const note = e.role === 'hint';
      let b = this.buttons.get(e.id);
      let fresh = false;
      if (!b) {
        b = { node: note ? this.makeNote() : this.makeButton(e.id), label: null, rect: '', note };
        this.buttons.set(e.id, b);
        fresh = true;
      }
      if (b.label !== e.label) {
        if (note) b.node.textContent = e.label;
        else b.node.setAttribute('aria-label', e.label);
        b.label = e.label;
      }
      if (!note && e.role && e.role !== 'button') b.node.setAttribute('aria-roledescription', e.role);
      const r = this.toPage(e);
      const rect = `${r.x.toFixed(1)},${r.y.toFixed(1)},${r.width.toFixed(1)},${r.height.toFixed(1)}`;
      if (b.rect !== rect) {
        Object.assign(b.node.style, { left: `${r.x}px`, top: `${r.y}px`, width: `${r.width}px`, height: `${r.height}px` });
        b.rect = rect;
      }
      // The game's order is the reading and Tab order.
      const want = previous ? previous.nextSibling : this.layer.firstChild;
      if (want !== b.node) this.layer.insertBefore(b.node, want);
      previous = b.node;
      if (fresh && !note && this.refocus !== null && e.label === this.refocus && this.focusIsFree()) {
        b.node.focus({ preventScroll: true });
        this.refocus = null;
      }
    }
    for (const [id, b] of this.buttons) {
      if (seen.has(id)) continue;
      if (document.activeElement === b.node) this.refocus = b.label;
      b.node.remove();
      this.buttons.delete(id);
    }
    if (this.refocus !== null && !this.focusIsFree()) this.refocus = null;
  }

  // Nothing has the focus (the canvas having it is the player's choice).
  focusIsFree() {
    const a = document.activeElement;
    return !a || a === document.body || a === document.documentElement;
  }

  announce(text) {
    const p = document.createElement('p');
    p.textContent = text;
    this.live.append(p);
    while (this.live.childNodes.length > ANNOUNCEMENTS_KEPT) this.live.firstChild.remove();
  }

  // A hint: read in its place among the buttons, never pressed or focused.
  makeNote() {
    const node = document.createElement('p');
    node.className = 'mw-element mw-hint';
    node.setAttribute('role', 'note');
    node.style.pointerEvents = 'none';
    return node;
  }

  makeButton(id) {
    const node = document.createElement('button');
    node.type = 'button';
    node.className = 'mw-element';
    let fromPointer = false;
    // Fingers and the mouse go to the game as on the canvas; the click they make is then theirs.
    node.addEventListener('pointerdown', (e) => {
      fromPointer = true;
      this.pointers.down(e);
    });
    node.addEventListener('pointermove', (e) => this.pointers.move(e));
    node.addEventListener('pointerup', (e) => this.pointers.up(e, false));
    node.addEventListener('pointercancel', (e) => this.pointers.up(e, true));
    // Keys and screen readers press without a pointer first.
    node.addEventListener('keydown', () => { fromPointer = false; });
    node.addEventListener('click', (e) => {
      e.preventDefault();
      if (fromPointer) {
        fromPointer = false;
        return;
      }
      this.game.mw_accessibility_activate(id);
    });
    return node;
  }
}
