// Other local clients cannot take the server from the page: slow clients that never finish a
// request, long polls whose clients hang up, and more connections than the server keeps; and
// Ctrl-C ends win at once whatever they hold. Plain sockets, no browser. The limits asserted
// (an answer within a second, the end within a second) are behaviour, generous against what
// the server needs, not a measure of its speed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import net from 'node:net';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { startSession, winPath } from './support.mjs';

const ANSWER_LIMIT_MS = 1000;
const STOP_LIMIT_MS = 1000;
const SLOW_CLIENTS = 100;
const ABANDONED_POLLS = 50;

let session;
let api;
const sockets = [];
const drips = [];

before(async () => {
  session = await startSession();
  api = `http://127.0.0.1:${session.port}/t/${session.token}/api/`;
});

after(async () => {
  for (const drip of drips) clearInterval(drip);
  for (const socket of sockets) socket.destroy();
  await session?.stop();
});

// A connection to win that remembers when the server closed it.
function connect() {
  return new Promise((resolve, reject) => {
    const socket = net.connect({ host: '127.0.0.1', port: session.port }, () => resolve(socket));
    socket.gone = false;
    socket.on('error', () => {});
    socket.on('close', () => (socket.gone = true));
    socket.once('error', reject);
    sockets.push(socket);
  });
}

// No token, a request line, then one header byte a second: it never finishes its request.
async function slowClient() {
  const socket = await connect();
  socket.write(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${session.port}\r\nX-Slow: `);
  const drip = setInterval(() => {
    if (socket.gone) clearInterval(drip);
    else socket.write('x');
  }, 1000);
  drips.push(drip);
  return socket;
}

// A long poll that would wait for the next screen, whose client hangs up after half a second
// (a reloaded tab).
async function abandonedPoll(version, n) {
  const socket = await connect();
  socket.write(
    `GET /t/${session.token}/api/state?since=${version}&client=gone${n} HTTP/1.1\r\nHost: 127.0.0.1:${session.port}\r\n\r\n`,
  );
  await sleep(500);
  socket.destroy();
}

async function timed(what) {
  const start = performance.now();
  const result = await what();
  return { ms: performance.now() - start, result };
}

async function state(since = 0) {
  const response = await fetch(`${api}state?since=${since}`);
  const version = Number(response.headers.get('X-Screen-Version'));
  return { version, screen: await response.json() };
}

function find(control, wanted) {
  if (wanted(control)) return control;
  for (const child of control.children ?? []) {
    const found = find(child, wanted);
    if (found) return found;
  }
  return null;
}

// The server's sockets on its port that the client has closed but the server has not yet:
// state 08 (CLOSE_WAIT) in /proc/net/tcp.
function halfClosed() {
  const port = session.port.toString(16).toUpperCase().padStart(4, '0');
  return readFileSync('/proc/net/tcp', 'utf8')
    .split('\n')
    .slice(1)
    .map((line) => line.trim().split(/\s+/))
    .filter((fields) => fields[1]?.endsWith(`:${port}`) && fields[3] === '08').length;
}

test('the page is answered at once while slow clients and abandoned polls crowd the server', async () => {
  const { version, screen } = await state();
  const main = screen.windows.find((window) => window.name === 'MAINWNDW');
  const backup = find(main, (control) => control.id === 203);
  assert.ok(backup, 'the main window has its Backup button');

  const slow = [];
  for (let i = 0; i < SLOW_CLIENTS; i++) slow.push(await slowClient());
  await Promise.all(Array.from({ length: ABANDONED_POLLS }, (_, n) => abandonedPoll(version, n)));

  const ping = await timed(() => fetch(`${api}ping`));
  assert.equal(ping.result.status, 200);
  assert.ok(ping.ms < ANSWER_LIMIT_MS, `the ping answers within a second (it took ${Math.round(ping.ms)} ms)`);

  const click = await timed(async () => {
    const response = await fetch(`${api}input`, {
      method: 'POST',
      body: JSON.stringify({ action: 'click', window: backup.handle }),
    });
    return { status: response.status, answer: await response.json() };
  });
  assert.equal(click.result.status, 200);
  assert.ok(click.ms < ANSWER_LIMIT_MS, `the click answers within a second (it took ${Math.round(click.ms)} ms)`);
  assert.equal(click.result.answer.taken, true);
  assert.ok(
    click.result.answer.state.windows.some((window) => window.name === 'BACKUPFILESDLG'),
    'the answer to the click shows the dialog it opened',
  );

  // The server kept within its limit of connections from one address by closing the oldest
  // idle ones: every slow client it closed came before every one it kept.
  const closed = slow.map((socket) => socket.gone);
  assert.ok(closed.some(Boolean), 'some slow clients were closed to make room');
  const firstKept = closed.indexOf(false);
  assert.ok(firstKept === -1 || closed.lastIndexOf(true) < firstKept, `the oldest were closed first: ${closed.map(Number).join('')}`);

  // The polls whose clients hung up hold nothing on the server's side.
  const deadline = Date.now() + ANSWER_LIMIT_MS;
  while (halfClosed() > 0 && Date.now() < deadline) await sleep(20);
  assert.equal(halfClosed(), 0, 'the server let go of the polls whose clients hung up');
});

test('a request that does not arrive whole in time is cut off', async () => {
  const socket = await slowClient();
  const start = Date.now();
  while (!socket.gone && Date.now() - start < 10000) await sleep(50);
  assert.ok(socket.gone, 'the server closed a connection that dripped its request for ten seconds');
});

test('Ctrl-C ends win within a second, whatever the clients hold', async () => {
  for (let i = 0; i < 20; i++) await slowClient();
  const { version } = await state();
  const waiting = fetch(`${api}state?since=${version}&client=held`).then((response) => response.json());
  await sleep(200);

  const start = performance.now();
  session.child.kill('SIGINT');
  await session.exited;
  const ms = performance.now() - start;
  assert.ok(ms < STOP_LIMIT_MS, `win ended within a second of Ctrl-C (it took ${Math.round(ms)} ms)`);
  assert.equal((await waiting).ended, true, 'the waiting long poll was told that the session ended');

  // The machine is free again at once: another session starts on it.
  execFileSync(winPath, ['--machine', session.machine, '--script', '-'], { input: '' });
});
