// A page whose session ended tries its address again, and comes back by itself when a new
// session on the same machine and port serves it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { after, before, test } from 'node:test';
import { startBrowser, startSession, windowNamed, winPath } from './support.mjs';

const PROGRAM = 'C:\\WINDOWS\\NOTEPAD.EXE';
const port = 20000 + Math.floor(Math.random() * 20000);

let browser;
let session;
let again;

before(async () => {
  browser = await startBrowser();
  session = await startSession(PROGRAM, { options: ['--no-shell', '--port', String(port)] });
});

after(async () => {
  again?.kill('SIGKILL');
  await browser?.close();
  await session?.stop();
});

test('an ended page comes back when the address is served again', async () => {
  const page = await browser.context.newPage();
  await page.goto(session.url);
  await windowNamed(page, 'Notepad').waitFor();

  session.child.kill('SIGTERM');
  await session.exited;
  await page.locator('.banner:not([hidden])').waitFor();

  // The same machine keeps its token, and the same port gives the same address.
  again = spawn(winPath, ['--machine', session.machine, '--display', 'web', '--port', String(port), '--no-shell', PROGRAM], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, TZ: 'UTC' },
  });
  let output = '';
  await new Promise((resolve, reject) => {
    again.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes(session.url)) resolve();
    });
    again.on('exit', (code) => reject(new Error(`win ended (${code}): ${output}`)));
  });
  await page.locator('.banner[hidden]').waitFor({ state: 'attached', timeout: 15000 });
  await windowNamed(page, 'Notepad').waitFor({ timeout: 15000 });
  assert.equal(page.url(), session.url);
});
