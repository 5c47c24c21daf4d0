// Who may reach the session: only a request on 127.0.0.1 that carries the token and names the
// loopback address and port as its Host.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import { after, before, test } from 'node:test';
import { startSession } from './support.mjs';

let session;

before(async () => {
  session = await startSession();
});

after(async () => {
  await session?.stop();
});

// A request with exactly the headers given (fetch would not let a test set Host).
function request(pathAndQuery, { method = 'GET', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const sent = http.request(
      { host: '127.0.0.1', port: session.port, path: pathAndQuery, method, headers: { Host: `127.0.0.1:${session.port}`, ...headers } },
      (response) => {
        let text = '';
        response.on('data', (chunk) => (text += chunk));
        response.on('end', () => resolve({ status: response.statusCode, text }));
      },
    );
    sent.on('error', reject);
    if (body) sent.write(body);
    sent.end();
  });
}

test('the page and its API answer with the token', async () => {
  const page = await request(`/?token=${session.token}`);
  assert.equal(page.status, 200);
  assert.match(page.text, new RegExp(`<base href="/t/${session.token}/">`));
  const state = await request(`/t/${session.token}/api/state?since=0`);
  assert.equal(state.status, 200);
  assert.ok(JSON.parse(state.text).windows.some((window) => window.name === 'MAINWNDW'));
  const localhost = await request(`/?token=${session.token}`, { headers: { Host: `localhost:${session.port}` } });
  assert.equal(localhost.status, 200);
});

test('a request without the right token is refused', async () => {
  const wrong = '0'.repeat(32);
  const refused = [
    await request('/'),
    await request(`/?token=${wrong}`),
    await request(`/?token=${session.token.slice(0, -1)}`),
    await request(`/t/${wrong}/api/state?since=0`),
    await request(`/t/${wrong}/js/main.js`),
    await request(`/api/state?token=${session.token}`),
    await request(`/t/${wrong}/api/input`, { method: 'POST', body: '{"action":"close","window":1}' }),
  ];
  assert.deepEqual(
    refused.map((answer) => answer.status),
    refused.map(() => 403),
  );
});

test('a request that names another host is refused, token or not', async () => {
  for (const host of [`evil.example:${session.port}`, '127.0.0.1', `127.0.0.1:${session.port + 1}`, `[::1]:${session.port}`]) {
    const answer = await request(`/?token=${session.token}`, { headers: { Host: host } });
    assert.equal(answer.status, 403, host);
  }
  const crossSite = await request(`/t/${session.token}/api/input`, {
    method: 'POST',
    headers: { Origin: 'http://evil.example' },
    body: '{"action":"activate","window":1}',
  });
  assert.equal(crossSite.status, 403);
});

test('the server listens on the loopback address only', () => {
  // /proc/net/tcp: local address and port in hex, state 0A for a listening socket.
  const port = session.port.toString(16).toUpperCase().padStart(4, '0');
  const listening = (file) =>
    readFileSync(file, 'utf8')
      .split('\n')
      .slice(1)
      .map((line) => line.trim().split(/\s+/))
      .filter((fields) => fields[1]?.endsWith(`:${port}`) && fields[3] === '0A')
      .map((fields) => fields[1]);
  assert.deepEqual(listening('/proc/net/tcp'), [`0100007F:${port}`]);
  assert.deepEqual(listening('/proc/net/tcp6'), []);
});

test('input that names no action or no window is rejected without effect', async () => {
  const base = `/t/${session.token}/api/input`;
  assert.equal((await request(base, { method: 'POST', body: 'not json' })).status, 400);
  assert.equal((await request(base, { method: 'POST', body: '{"action":"explode","window":1}' })).status, 400);
  const missing = await request(base, { method: 'POST', body: '{"action":"click","window":99999}' });
  assert.equal(missing.status, 200);
  assert.equal(JSON.parse(missing.text).taken, false);
});
