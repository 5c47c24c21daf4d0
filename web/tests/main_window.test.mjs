// The main window as the page draws it: the frame and caption, and every control of the
// MAINWNDW template where the template puts it.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { readDialogTemplate } from './rc_template.mjs';
import { openDesktop, repository, startBrowser, startSession, windowNamed } from './support.mjs';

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

test('every control of MAINWNDW is drawn at its place in the template', async () => {
  const template = readDialogTemplate(path.join(repository, 'programs', 'varnock', 'resources', 'varnock.rc'), 'MAINWNDW');
  const main = windowNamed(page, 'MAINWNDW');
  const screen = await page.locator('#screen').boundingBox();
  const client = await main.locator('.client').boundingBox();
  assert.deepEqual(
    { x: client.x - screen.x, y: client.y - screen.y, width: client.width, height: client.height },
    template.rect,
    'the client area',
  );
  const drawn = await main.locator(':scope > .frame-inner > .client > .control').evaluateAll((elements, origin) =>
    elements.map((element) => {
      const box = element.getBoundingClientRect();
      return {
        className: element.dataset.class,
        id: Number(element.dataset.id),
        rect: { x: box.x - origin.x, y: box.y - origin.y, width: box.width, height: box.height },
      };
    }), client);
  assert.deepEqual(
    drawn,
    template.controls.map(({ className, id, rect }) => ({ className, id, rect })),
  );
});

test('the caption shows the © sign, active in navy with white text, with the system menu box', async () => {
  const main = windowNamed(page, 'MAINWNDW');
  assert.equal(await main.locator('.title').textContent(), 'Varnock©');
  assert.equal(await main.getAttribute('data-active'), '');
  const colors = await main.locator('.titlebar').evaluate((bar) => {
    const style = getComputedStyle(bar);
    return { background: style.backgroundColor, text: style.color };
  });
  assert.deepEqual(colors, { background: 'rgb(0, 0, 128)', text: 'rgb(255, 255, 255)' });
  assert.equal(await main.locator('.sysmenu-box').isVisible(), true);
});

test('the controls show the texts and states the program gave them', async () => {
  const main = windowNamed(page, 'MAINWNDW');
  const texts = await main.locator('.button .label').allTextContents();
  assert.deepEqual(texts, ['Save Settings', 'Optimize files', 'Edit files', 'View files', 'Backup', 'Compare', 'Restore', 'Help', 'About', 'EXIT']);
  assert.equal(await main.locator('[data-id="117"]').textContent(), 'No backup found');
  // The chooser opens on Varnock's own folder, its text selected and the focus in it.
  const field = main.locator('[data-id="209"] input');
  assert.equal(await field.inputValue(), 'C:\\VARNOCK');
  assert.equal(await field.evaluate((input) => document.activeElement === input), true);
  const entries = await main.locator('[data-id="209"] .listbox .item').allTextContents();
  assert.ok(entries.includes('C:\\'), `the chooser lists the roots: ${entries}`);
});
