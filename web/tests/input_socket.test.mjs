// The page's WebSocket for inputs: messages are inputs, answered one at a time in the order they
// came, each with the screen it left; what is no WebSocket of the page's is refused or closed.
import assert from 'node:assert/strict';
import net from 'node:net';
import { after, before, test } from 'node:test';
import { controlHandle, openDesktop, startBrowser, startSession } from './support.mjs';

let session;
let browser;
let page;

before(async () => {
  session = await startSession();
  browser = await startBrowser();
  page = await openDesktop(browser.context, session);
});

after(async () => {
  await browser?.close();
  await session?.stop();
});

// Sends the inputs on a socket of the page's own, all at once, and gives back the answers.
function answersTo(inputs) {
  return page.evaluate(
    (inputs) =>
      new Promise((resolve, reject) => {
        const socket = new WebSocket(new URL('api/socket?client=test', document.baseURI).href.replace(/^http/, 'ws'));
        const answers = [];
        socket.onopen = () => inputs.forEach((input) => socket.send(JSON.stringify(input)));
        socket.onmessage = (event) => {
          answers.push(JSON.parse(event.data));
          if (answers.length === inputs.length) {
            socket.close();
            resolve(answers);
          }
        };
        socket.onerror = () => reject(new Error('the socket failed'));
      }),
    inputs,
  );
}

test('inputs are answered in the order they came, each with the screen it left', async () => {
  const state = await page.evaluate(async () => (await fetch('api/state?since=0')).json());
  const handle = (id) => controlHandle(state, 'MAINWNDW', id);
  const answers = await answersTo([
    { action: 'type', window: handle(209), text: 'Q:\\NOWHERE' },
    { action: 'click', window: handle(211) },
    { action: 'explode', window: handle(211) },
    { action: 'click', window: 99999 },
  ]);
  assert.deepEqual(
    answers.map((answer) => answer.taken),
    [true, true, false, false],
  );
  const boxIn = (screen) => screen.windows.some((window) => window.text === 'Invalid path');
  assert.equal(boxIn(answers[0].state), false);
  assert.equal(boxIn(answers[1].state), true);
  assert.ok(answers[1].state.version > answers[0].state.version);
  // A malformed input says why and brings no screen; one for a window that is gone is no news.
  assert.equal(answers[2].refused, 'no such action');
  assert.equal(answers[2].state, undefined);
  assert.equal(answers[3].state.version, answers[1].state.version);
  await page.keyboard.press('Enter');
});

test('a page whose socket cannot open sends its inputs as requests', async () => {
  const withoutSockets = await browser.context.newPage();
  try {
    // Every socket is refused, as by a proxy that takes no WebSockets.
    await withoutSockets.addInitScript(() => {
      window.WebSocket = class extends EventTarget {
        constructor() {
          super();
          setTimeout(() => this.dispatchEvent(new Event('close')));
        }
      };
    });
    await withoutSockets.goto(session.url);
    const main = withoutSockets.locator('.window[data-name="MAINWNDW"]');
    await main.waitFor();
    await main.locator('.control[data-id="211"]').click();
    const box = withoutSockets.locator('.window.message-box[aria-label="Invalid path"]');
    await box.waitFor();
    await withoutSockets.keyboard.press('Enter');
    await box.waitFor({ state: 'detached' });
    const requests = await withoutSockets.evaluate(() => performance.getEntriesByType('resource').filter((entry) => entry.name.includes('api/input')).length);
    assert.ok(requests >= 2, `${requests} input requests`);
  } finally {
    await withoutSockets.close();
  }
});

// A raw connection: the handshake with the headers given, then `bytes`; resolves with what the
// server sent back until it closed the connection (or a second passed).
function rawExchange(headers, bytes = Buffer.alloc(0)) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(session.port, '127.0.0.1');
    const received = [];
    let timer;
    socket.on('connect', () => {
      const lines = [`GET /t/${session.token}/api/socket HTTP/1.1`, `Host: 127.0.0.1:${session.port}`, ...headers];
      socket.write(`${lines.join('\r\n')}\r\n\r\n`);
      socket.write(bytes);
      timer = setTimeout(() => socket.destroy(), 1000);
    });
    socket.on('data', (chunk) => received.push(chunk));
    socket.on('close', () => {
      clearTimeout(timer);
      resolve(Buffer.concat(received));
    });
    socket.on('error', reject);
  });
}

const HANDSHAKE = ['Upgrade: websocket', 'Connection: Upgrade', 'Sec-WebSocket-Version: 13', 'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ=='];

// A client's text frame, masked with zeros, or not masked at all.
function clientFrame(text, masked = true) {
  const payload = Buffer.from(text);
  return Buffer.concat([Buffer.from([0x81, (masked ? 0x80 : 0) | payload.length]), masked ? Buffer.alloc(4) : Buffer.alloc(0), payload]);
}

test('a frame that breaks the protocol closes the socket, saying why', async () => {
  const cases = [
    { bytes: clientFrame('{}', false), code: 1002 },
    { bytes: Buffer.from([0x82, 0x80, 0, 0, 0, 0]), code: 1003 },
    { bytes: Buffer.from([0x81, 0xff, 0, 0, 0, 0, 0x40, 0, 0, 0]), code: 1009 },
  ];
  for (const { bytes, code } of cases) {
    const reply = await rawExchange(HANDSHAKE, bytes);
    const text = reply.toString('latin1');
    assert.match(text, /^HTTP\/1\.1 101 /);
    assert.match(text, /Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK\+xOo=\r\n/);
    const frame = reply.subarray(text.indexOf('\r\n\r\n') + 4);
    assert.equal(frame[0], 0x88, `a close frame for ${code}`);
    assert.equal(frame.readUInt16BE(2), code);
  }
});

test('only a WebSocket handshake with the token, from the page, opens a socket', async () => {
  const status = (reply) => Number(/^HTTP\/1\.1 (\d+)/.exec(reply.toString('latin1'))?.[1]);
  assert.equal(status(await rawExchange(HANDSHAKE.slice(1))), 400);
  assert.equal(status(await rawExchange(HANDSHAKE.map((line) => line.replace(/Key: .*/, 'Key: short')))), 400);
  assert.equal(status(await rawExchange([...HANDSHAKE, 'Origin: http://example.invalid'])), 403);
  const withoutToken = await new Promise((resolve) => {
    const socket = net.connect(session.port, '127.0.0.1', () =>
      socket.write(`GET /t/0000/api/socket HTTP/1.1\r\nHost: 127.0.0.1:${session.port}\r\n${HANDSHAKE.join('\r\n')}\r\n\r\n`),
    );
    socket.on('data', (chunk) => {
      resolve(chunk);
      socket.destroy();
    });
  });
  assert.equal(status(withoutToken), 403);
});
