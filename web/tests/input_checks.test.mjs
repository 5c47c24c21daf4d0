// The input endpoint takes only well-formed inputs: a body of the wrong shape or type gets 400
// with a one-line reason, and an input that names something that is not there is answered as
// not taken, with nothing done.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startSession } from './support.mjs';

let session;
let api;

before(async () => {
  session = await startSession();
  api = `http://127.0.0.1:${session.port}/t/${session.token}/api/`;
});

after(async () => {
  await session?.stop();
});

async function state() {
  return (await fetch(`${api}state?since=0`)).json();
}

function find(control, test) {
  if (test(control)) return control;
  for (const child of control.children ?? []) {
    const found = find(child, test);
    if (found) return found;
  }
  return null;
}

async function send(body) {
  const response = await fetch(`${api}input`, { method: 'POST', body: typeof body === 'string' ? body : JSON.stringify(body) });
  const text = await response.text();
  return { status: response.status, text, taken: response.headers.get('X-Input-Taken') };
}

test('bodies of the wrong shape or type are refused with a reason', async () => {
  const main = (await state()).windows.find((window) => window.name === 'MAINWNDW');
  const list = find(main, (control) => control.class === 'LISTBOX');
  const cases = [
    ['not JSON', 'no action'],
    [[], 'no action'],
    [{ action: 5, window: main.handle }, 'no action'],
    [{ action: 'jump', window: main.handle }, 'no such action'],
    [{ action: 'click', window: 'main' }, 'no window'],
    [{ action: 'click', window: -3 }, 'no window'],
    [{ action: 'key', window: main.handle, key: 5 }, 'key needs a name'],
    [{ action: 'key', window: main.handle, key: 'f1' }, 'no such key'],
    [{ action: 'type', window: main.handle, text: ['a'] }, 'type needs a text'],
    [{ action: 'select', window: list.handle, index: '1' }, 'select needs an index'],
    [{ action: 'select', window: list.handle, index: 1.5 }, 'select needs an index'],
    [{ action: 'select', window: list.handle, index: 0, double: 'yes' }, 'double must be true or false'],
    [{ action: 'select', window: list.handle, index: 4294967297 }, 'index out of range'],
    [{ action: 'select', window: list.handle, index: -1 }, 'index out of range'],
  ];
  for (const [body, reason] of cases) {
    const answer = await send(body);
    assert.equal(answer.status, 400, `${JSON.stringify(body)}: ${answer.status} ${answer.text}`);
    assert.equal(answer.text, `${reason}\n`, JSON.stringify(body));
  }
});

test('an input that names nothing there is answered as not taken, and nothing changes', async () => {
  const before = await state();
  const main = before.windows.find((window) => window.name === 'MAINWNDW');
  const list = find(main, (control) => control.class === 'LISTBOX');
  const combo = find(main, (control) => control.class === 'COMBOBOX');
  for (const body of [
    { action: 'select', window: list.handle, index: list.entries.length },
    { action: 'select', window: list.handle, index: 2147483647 },
    { action: 'click', window: 987654321 },
  ]) {
    const answer = await send(body);
    assert.equal(answer.status, 200, JSON.stringify(body));
    assert.equal(answer.taken, '0', JSON.stringify(body));
  }
  const after = await state();
  const field = (snapshot) => find(snapshot.windows.find((window) => window.name === 'MAINWNDW'), (c) => c.handle === combo.handle).text;
  assert.equal(field(after), field(before));
});
