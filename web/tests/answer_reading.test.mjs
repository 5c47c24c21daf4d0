// How the page reads an answer's JSON: as its bytes arrive, up to the length the answer says,
// without waiting for the body's end; an answer cut short or longer than it said is refused,
// and one that says no length is read whole. (Node's own fetch classes, no browser.)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { bodyJson } from '../js/connection.js';

// An answer whose body comes in the given pieces of bytes, saying `length` (null: no length).
function answer(pieces, length) {
  const body = new ReadableStream({
    start(controller) {
      for (const piece of pieces) controller.enqueue(piece);
      controller.close();
    },
  });
  const headers = length === null ? {} : { 'Content-Length': String(length) };
  return new Response(body, { headers });
}

const bytes = (text) => new TextEncoder().encode(text);

test('an answer is read whole from its pieces, a character split between two included', async () => {
  const whole = bytes('{"text":"café","version":7}');
  const split = whole.indexOf(0xc3) + 1; // between the two bytes of "é"
  const pieces = [whole.slice(0, 5), whole.slice(5, split), whole.slice(split)];
  assert.deepEqual(await bodyJson(answer(pieces, whole.length)), { text: 'café', version: 7 });
});

test('an answer without a length is read to its end', async () => {
  assert.deepEqual(await bodyJson(answer([bytes('{"a":'), bytes('[1,2]}')], null)), { a: [1, 2] });
});

test('an answer cut short or longer than it said is refused', async () => {
  const text = bytes('{"version":7}');
  await assert.rejects(bodyJson(answer([text.slice(0, 6)], text.length)), /cut short/);
  await assert.rejects(bodyJson(answer([text], text.length - 2)), /longer than it said/);
});
