// The page plays under its Content-Security-Policy: nothing it needs is
// blocked, what the policy forbids is blocked (and the suites hear of it),
// and another site cannot frame it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { PHONE, Phone, launch, serve, webDir } from '../support/game.js';

let browser, server;
before(async () => {
  browser = await launch();
  server = await serve(webDir);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const problems = (phone) => phone.console.filter((c) => c.type === 'error' || c.type === 'pageerror');

test('the page loads and plays to its first decision with the policy on, and nothing is blocked', async () => {
  let policy;
  const phone = await Phone.open(browser, server.url, {
    before: (page) => page.on('response', (r) => {
      if (r.url() === server.url) policy = r.headers()['content-security-policy'];
    }),
  });
  try {
    assert.match(policy || '', /script-src 'self' 'wasm-unsafe-eval'/);
    await phone.toDecision();
    assert.deepEqual(problems(phone), []);
  } finally {
    await phone.close();
  }
});

test('what the policy forbids is blocked and told as an error', async () => {
  const phone = await Phone.open(browser, server.url);
  try {
    const ran = await phone.page.evaluate(() => new Promise((resolve) => {
      window.inlineRan = false;
      const s = document.createElement('script');
      s.textContent = 'window.inlineRan = true;';
      document.body.append(s);
      const img = new Image();
      img.onerror = img.onload = () => resolve(window.inlineRan);
      img.src = 'https://example.invalid/pixel.png';
    }));
    assert.equal(ran, false, 'an inline script ran');
    const told = () => problems(phone).map((c) => c.text).filter((t) => t.startsWith('securitypolicyviolation'));
    for (let i = 0; i < 40 && told().length < 2; i++) await new Promise((r) => setTimeout(r, 50));
    assert.ok(told().some((t) => t.includes('script-src')), told().join('\n'));
    assert.ok(told().some((t) => t.includes('img-src') && t.includes('example.invalid')), told().join('\n'));
  } finally {
    await phone.close();
  }
});

test('a page of another site cannot frame the game', async () => {
  // What the frame shows: the game's page, or the browser's error page for a frame refused.
  const framedTitle = async (withPolicy) => {
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.route('http://other.test/', (route) => route.fulfill({
        contentType: 'text/html', body: `<!doctype html><iframe src="${server.url}"></iframe>`,
      }));
      if (!withPolicy) {
        await page.route(server.url, async (route) => {
          const response = await route.fetch();
          const headers = { ...response.headers() };
          delete headers['content-security-policy'];
          await route.fulfill({ response, headers });
        });
      }
      await page.goto('http://other.test/');
      const frame = page.frames().find((f) => f !== page.mainFrame());
      return await frame.evaluate(() => document.title).catch(() => '');
    } finally {
      await context.close();
    }
  };
  assert.equal(await framedTitle(false), 'Meanwhile', 'without the policy the frame shows the game');
  assert.notEqual(await framedTitle(true), 'Meanwhile', 'with the policy the frame is refused');
});
