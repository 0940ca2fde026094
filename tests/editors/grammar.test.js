// The story script grammar, run by the same TextMate engine VS Code uses:
// what a writer sees coloured must match how the compiler reads the line.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const root = path.resolve(__dirname, '..', '..');
const grammarPath = path.join(root, 'editors', 'textmate', 'meanwhile-story.tmLanguage.json');
const scriptsDir = path.join(root, 'content', 'scripts');

let grammarPromise;
function loadGrammar() {
  grammarPromise ??= (async () => {
    const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
    await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
    const registry = new vsctm.Registry({
      onigLib: Promise.resolve({
        createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
        createOnigString: (s) => new oniguruma.OnigString(s),
      }),
      loadGrammar: async (scopeName) =>
        scopeName === 'source.meanwhile-story'
          ? vsctm.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath)
          : null,
    });
    return registry.loadGrammar('source.meanwhile-story');
  })();
  return grammarPromise;
}

// Each line as [{text, scopes}], the grammar's state carried across lines.
async function tokenize(text) {
  const grammar = await loadGrammar();
  let state = vsctm.INITIAL;
  return text.split(/\r?\n/).map((line) => {
    const r = grammar.tokenizeLine(line, state);
    state = r.ruleStack;
    return r.tokens.map((t) => ({ text: line.slice(t.startIndex, t.endIndex), scopes: t.scopes.join(' ') }));
  });
}

// The scopes of the first token of `line` whose text is `piece` (trimmed).
function scopesOf(tokens, piece) {
  const t = tokens.find((tok) => tok.text.trim() === piece);
  assert.ok(t, `no token '${piece}' in ${JSON.stringify(tokens.map((x) => x.text))}`);
  return t.scopes;
}

async function line(text) {
  return (await tokenize(text))[0];
}

test('the grammar file is the one editors are told to load', () => {
  const g = JSON.parse(fs.readFileSync(grammarPath, 'utf8'));
  assert.equal(g.scopeName, 'source.meanwhile-story');
  const pkg = JSON.parse(fs.readFileSync(path.join(root, 'editors', 'vscode', 'package.json'), 'utf8'));
  const [lang] = pkg.contributes.languages;
  assert.equal(lang.id, 'meanwhile-story');
  assert.deepEqual(lang.extensions, ['.story']);
  const [gram] = pkg.contributes.grammars;
  assert.equal(gram.scopeName, g.scopeName);
  const copied = fs.readFileSync(path.join(root, 'editors', 'vscode', gram.path), 'utf8');
  assert.equal(copied, fs.readFileSync(grammarPath, 'utf8'), 'editors/vscode holds an old copy of the grammar');
  const config = JSON.parse(fs.readFileSync(path.join(root, 'editors', 'vscode', lang.configuration), 'utf8'));
  assert.equal(config.comments.lineComment, '#');
});

test('each kind of statement gets its scope', async () => {
  const cases = [
    // [line, token, scope the token's scopes must contain]
    ['# a note for the writer', '# a note for the writer', 'comment.line.number-sign'],
    ['look TL   # up and to the left', '# up and to the left', 'comment.line.number-sign'],
    ['Rosa: Hello there.', 'Rosa', 'entity.name.tag.speaker'],
    ['Rosa: Hello there.', 'Hello there.', 'string.unquoted.dialogue'],
    ['  Rosa: Indented.', 'Rosa', 'entity.name.tag.speaker'],
    ['Vinnie thinks: Not again.', 'Vinnie', 'entity.name.tag.speaker'],
    ['Vinnie thinks: Not again.', 'thinks', 'keyword.other.thinks'],
    ['Vinnie thinks: Not again.', 'Not again.', 'markup.italic'],
    ['state Intro in root after Start', 'Intro', 'entity.name.section.state'],
    ['state Intro in root after Start', 'state', 'keyword.control.state'],
    ['state Intro in root after Start', 'in', 'keyword.other.in'],
    ['state Intro in root after Start', 'Start', 'variable.other.state'],
    ['-> Outro', '->', 'keyword.operator.arrow'],
    ['-> Outro', 'Outro', 'variable.other.state'],
    ['-> Outro on continue option 2', 'continue', 'keyword.other.continue'],
    ['-> Outro on continue option 2', '2', 'constant.numeric'],
    ['option "Give it back" opt/give right money 20 -> Kept', '"Give it back"', 'string.quoted.double'],
    ['option "Give it back" opt/give right money 20 -> Kept', 'opt/give', 'variable.other.picture'],
    ['option "Give it back" opt/give right money 20 -> Kept', 'right', 'keyword.other.verdict'],
    ['option "Give it back" opt/give right money 20 -> Kept', 'money', 'keyword.other.money'],
    ['option "Give it back" opt/give right money 20 -> Kept', '20', 'constant.numeric'],
    ['option "Give it back" opt/give right money 20 -> Kept', 'Kept', 'variable.other.state'],
    ['option "Keep" opt/keep wrong save ALLIANCE=1 -> Lost', 'save', 'keyword.other.save'],
    ['option "Keep" opt/keep wrong save ALLIANCE=1 -> Lost', '1', 'constant.numeric'],
    ['wait 0.5', '0.5', 'constant.numeric'],
    ['wait 0.5', 'wait', 'keyword.other.direction'],
    ['wait for event', 'for', 'keyword.other.for'],
    ['face Vinnie SAD', 'face', 'keyword.other.direction'],
    ['face Vinnie SAD', 'SAD', 'constant.language.enum'],
    ['background DIRTY_ROOM', 'DIRTY_ROOM', 'constant.language.enum'],
    ['& look TR', '&', 'keyword.operator.same-moment'],
    ['& look TR', 'look', 'keyword.other.direction'],
    ['put-away', 'put-away', 'keyword.other.direction'],
    ['sound sfx/door', 'sound', 'keyword.other.direction'],
    ['sound sfx/door', 'sfx/door', 'variable.other.sound'],
    ['& music music/alley', 'music', 'keyword.other.direction'],
    ['& music music/alley', 'music/alley', 'variable.other.sound'],
    ['music off', 'off', 'keyword.other'],
    ['drag-hint off WALLET', 'off', 'keyword.other'],
    ['hold WALLET left', 'left', 'keyword.other'],
    ['interactive all on', 'on', 'keyword.other'],
    ['choose', 'choose', 'keyword.control.flow'],
    ['win', 'win', 'keyword.control.flow'],
    ['next "Later that night"', 'Later that night', 'string.quoted.double'],
    ['level level_01 "The Wallet"', 'level', 'keyword.other.level'],
    ['level level_01 "The Wallet"', 'The Wallet', 'string.quoted.double'],
    ['cast Rosa', 'cast', 'keyword.other.scene'],
    ['cast Rosa', 'Rosa', 'entity.name.type'],
    ['beat root goesToPD=true', 'goesToPD', 'variable.parameter.field'],
    ['beat root goesToPD=true', 'true', 'constant.language.boolean'],
    ['level-fields music="intro"', 'level-fields', 'keyword.other.scene'],
    ['do SetMoney int=20', 'SetMoney', 'support.function.event'],
    ['do SetMoney int=20', 'int', 'variable.parameter.field'],
    ['do SetMoney int=20', '20', 'constant.numeric'],
    ['-> Dragon when ALLIANCE is not 1', 'ALLIANCE', 'variable.parameter'],
    ['-> Dragon when ALLIANCE is not 1', 'not', 'keyword.operator.comparison'],
    ['state Fed also in more', 'also', 'keyword.other.also'],
    ['state Fed also in more', 'more', 'entity.name.namespace.beat'],
    ['pickup Dove item/dove at 3.2 3.2 hidden', 'pickup', 'keyword.other.scene'],
    ['pickup Dove item/dove at 3.2 3.2 hidden', 'hidden', 'keyword.other.place'],
    ['pickup Dove item/dove at -3.2 3.2', '-3.2', 'constant.numeric'],
    ['cast Gus at 2.4 -6.2 facing left face HAPPY', 'facing', 'keyword.other.place'],
    ['cast Gus at 2.4 -6.2 facing left face HAPPY', 'HAPPY', 'constant.language.enum'],
    ['hint TapDove tap "Tap the dove" at 320 320', 'tap', 'keyword.other.place'],
    ['hint TapDove tap "Tap the dove" at 320 320', 'Tap the dove', 'string.quoted.double'],
    ['hint off TapDove', 'off', 'keyword.other'],
    ['set Lid SpriteRenderer.sprite=prop/lid', 'SpriteRenderer.sprite', 'variable.parameter.field'],
    ['with SpriteRenderer order=3', 'with', 'keyword.other.scene'],
    ['scene json', 'scene', 'keyword.other.scene'],
  ];
  for (const [text, piece, scope] of cases) {
    const scopes = scopesOf(await line(text), piece);
    assert.ok(scopes.includes(scope), `'${piece}' in «${text}»: expected ${scope}, got ${scopes}`);
  }
});

test('dialogue text is taken as written: # and quotes stay text', async () => {
  for (const [text, said] of [
    ['Rosa: It says "# 1" on it.', 'It says "# 1" on it.'],
    ['Rosa: #hashtag', '#hashtag'],
    ['Vinnie thinks: "Keep it," said no one. # not a comment', '"Keep it," said no one. # not a comment'],
    ['Gus: -> no arrow here, state nothing', '-> no arrow here, state nothing'],
  ]) {
    const tokens = await line(text);
    const saidToken = tokens.find((t) => t.text === said);
    assert.ok(saidToken, `«${text}»: the text is split: ${JSON.stringify(tokens.map((t) => t.text))}`);
    assert.match(saidToken.scopes, /string\.unquoted\.(dialogue|thought)/);
    for (const t of tokens) assert.doesNotMatch(t.scopes, /comment|string\.quoted|keyword\.operator/, `«${text}»: ${t.text}`);
  }
});

test('outside quotes # starts a comment, inside quotes it does not', async () => {
  const quoted = await line('next "Chapter #2" # the end');
  assert.match(scopesOf(quoted, 'Chapter #2'), /string\.quoted\.double/);
  assert.match(scopesOf(quoted, '# the end'), /comment\.line/);
  // The compiler ends a word at #, so the rest of the word is comment too.
  const word = await line('show Props/Food#Lid');
  assert.match(scopesOf(word, '#Lid'), /comment\.line/);
  // A quote left open stops at the end of its line; the next line is read afresh.
  const [open, after] = await tokenize('next "never closed\nRosa: Fine.');
  assert.match(scopesOf(open, 'never closed'), /string\.quoted/);
  assert.match(scopesOf(after, 'Rosa'), /entity\.name\.tag\.speaker/);
  // A direction after "&" is not a line of dialogue, as the compiler reads it.
  const amp = await line('& Rosa: Hi');
  assert.ok(!amp.some((t) => t.scopes.includes('speaker')));
});

test('words are keywords only in their places', async () => {
  // Capitals in a path are not an enumeration, a name that starts like a keyword is not one.
  const path_ = await line('show UI/HUD statements');
  assert.ok(!path_.some((t) => /constant|keyword/.test(t.scopes) && t.text.trim() !== 'show'), JSON.stringify(path_));
  const state = await line('state Winner');
  assert.match(scopesOf(state, 'Winner'), /entity\.name\.section/);
  const speaker = await line('state: a line spoken by someone called state');
  assert.match(scopesOf(speaker, 'state'), /entity\.name\.tag\.speaker/);
  const levelFields = await line('level-fields x=1');
  assert.ok(!levelFields.some((t) => t.scopes.includes('keyword.other.level.')));
});

const scripts = () =>
  fs.existsSync(scriptsDir) ? fs.readdirSync(scriptsDir).filter((f) => f.endsWith('.story')).sort() : [];
// The grammar's own fixture, and the scene the game's tests play.
const fixtures = [
  ...fs.readdirSync(path.join(__dirname, 'fixtures')).filter((f) => f.endsWith('.story')).map((f) => path.join(__dirname, 'fixtures', f)),
  path.join(root, 'tests', 'fixtures', 'first-scene', 'level_01.story'),
].filter((f) => fs.existsSync(f));

// What must hold for any script, checked line by line over real ones.
async function checkScript(file) {
  const text = fs.readFileSync(file, 'utf8');
  const lines = text.split(/\r?\n/);
  const tokens = await tokenize(text);
  lines.forEach((raw, i) => {
    const where = `${path.relative(root, file)}:${i + 1}`;
    const toks = tokens[i];
    const covered = toks.map((t) => t.text).join('');
    assert.equal(covered, raw, `${where}: tokens do not cover the line`);
    const dialogue = /^\s*[A-Za-z][A-Za-z0-9_-]*( thinks)?:/.test(raw);
    if (dialogue) {
      const said = raw.replace(/^\s*[A-Za-z][A-Za-z0-9_-]*( thinks)?:\s*/, '');
      if (said) {
        const t = toks[toks.length - 1];
        assert.equal(t.text, said, `${where}: the said text is split`);
        assert.match(t.scopes, raw.includes(' thinks:') ? /markup\.italic/ : /string\.unquoted\.dialogue/, where);
      }
      return;
    }
    if (/^\s*#/.test(raw)) assert.ok(toks.every((t) => !t.text.trim() || t.scopes.includes('comment')), where);
    const header = raw.match(/^\s*state\s+([^\s#"]+)/);
    if (header) assert.match(scopesOf(toks, header[1]), /entity\.name\.section\.state/, where);
    const arrow = raw.match(/^(?:[^"#]|"[^"]*")*?->\s*([^\s#"]+)/);
    if (arrow) assert.match(scopesOf(toks, arrow[1]), /variable\.other\.state/, where);
    // Nothing the compiler reads as words is left as a comment.
    const beforeHash = raw.match(/^((?:[^"#]|"(?:[^"\\]|\\.)*")*)/)[1];
    let at = 0;
    for (const t of toks) {
      if (at + t.text.length <= beforeHash.length && t.text.trim())
        assert.doesNotMatch(t.scopes, /comment/, `${where}: '${t.text}' is not a comment`);
      at += t.text.length;
    }
  });
}

test('the fixtures and every story script colour as the compiler reads them', async (t) => {
  for (const f of fixtures) await checkScript(f);
  const found = scripts();
  if (found.length === 0) t.diagnostic('no scripts in content/scripts yet; only the fixture was checked');
  for (const f of found) await checkScript(path.join(scriptsDir, f));
});

// Snippet choices offer only values the compiler takes: the committed schema
// lists each enumeration, and the schema test keeps it up to date.
test('snippet choices are whole enumerations the compiler takes', () => {
  const schema = JSON.parse(fs.readFileSync(path.join(root, 'schema', 'content.schema.json'), 'utf8'));
  const names = (e) => schema.definitions['enum.' + e].enum.filter((v) => typeof v === 'string');
  const known = {
    'hero expression': names('Expressions'),
    'extra expression': names('Expressions_Extra'),
    outfit: names('Outfits'),
    background: names('BACKGROUND_TYPES'),
    item: names('PickableItems').filter((n) => n !== 'NONE'),
    gaze: ['TL', 'TM', 'TR', 'CL', 'CM', 'CR', 'BL', 'BC', 'BR'],
    verdict: ['right', 'wrong'],
    switch: ['on', 'off'],
    side: ['left', 'right'],
  };
  const key = (values) => [...values].sort().join(',');
  const byKey = new Map(Object.entries(known).map(([kind, values]) => [key(values), kind]));
  const snippets = JSON.parse(fs.readFileSync(path.join(root, 'editors', 'vscode', 'snippets', 'meanwhile-story.json'), 'utf8'));
  const kinds = new Set();
  for (const [name, s] of Object.entries(snippets)) {
    const body = [].concat(s.body).join('\n');
    for (const m of body.matchAll(/\$\{\d+\|([^|]*)\|\}/g)) {
      const kind = byKey.get(key(m[1].split(',')));
      assert.ok(kind, `snippet '${name}' offers ${m[1]}, which is no whole list of values the compiler takes`);
      kinds.add(kind);
    }
  }
  assert.deepEqual([...kinds].sort(), Object.keys(known).sort(), 'a kind of value has no snippet offering it');
});
