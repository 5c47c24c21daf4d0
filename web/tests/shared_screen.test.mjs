// Every page of a session shows the same screen: the screen an input leaves, which its answer
// brings to the page that sent it, reaches the other pages' long polls too. Spoken over plain
// HTTP, as a second page would.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { controlHandle, startSession } from './support.mjs';

let session;

before(async () => {
  session = await startSession();
});

after(async () => {
  await session?.stop();
});

async function api(pathAndQuery, body) {
  const response = await fetch(`http://127.0.0.1:${session.port}/t/${session.token}/${pathAndQuery}`, {
    method: body ? 'POST' : 'GET',
    headers: body ? { 'Content-Type': 'application/json' } : {},
    body: body ? JSON.stringify(body) : undefined,
  });
  assert.equal(response.status, 200, pathAndQuery);
  return response.json();
}

test("another page's long poll gets the screen that an input's answer brought", async () => {
  const first = await api('api/state?since=0&client=sender');
  await api('api/input?client=sender', { action: 'type', window: controlHandle(first, 'MAINWNDW', 209), text: 'Q:\\NOWHERE' });
  // Save Settings with a path that does not exist: the "Invalid path" box.
  const answer = await api('api/input?client=sender', { action: 'click', window: controlHandle(first, 'MAINWNDW', 211) });
  assert.equal(answer.taken, true);
  const boxIn = (state) => state.windows.some((window) => window.text === 'Invalid path');
  assert.ok(boxIn(answer.state));

  // A page that has seen every screen before the answer's is told of it (not left waiting for
  // the next change, nor given a screen of the work that led to it).
  const seen = await api(`api/state?since=${answer.state.version - 1}&client=watcher`);
  assert.ok(seen.version >= answer.state.version, `version ${seen.version} after ${answer.state.version}`);
  assert.ok(boxIn(seen));
});
