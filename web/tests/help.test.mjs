// Help on the page: the main window's Help button opens WinHelp on Varnock's help file at its
// contents, a topic opens with a double-click and Back returns to the contents, and EXIT's YES
// closes the help with the program.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { control, openDesktop, startBrowser, startSession, waitForText, windowNamed } from './support.mjs';

const IDC_HELP = 205;
const IDC_EXIT = 201;
const IDC_BACK = 103;
const IDC_TOPICS = 110;
const IDC_TOPIC_TITLE = 111;
const IDC_TOPIC_TEXT = 112;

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

const topicText = (help) => control(help, IDC_TOPIC_TEXT).locator('textarea').inputValue();

test('Help shows the contents of Varnock Help, and its topics open', async () => {
  await control(windowNamed(page, 'MAINWNDW'), IDC_HELP).click();
  const help = windowNamed(page, 'WINHELP');
  await help.waitFor();
  await waitForText(help.locator('.title'), 'Varnock Help');
  await waitForText(control(help, IDC_TOPIC_TITLE), 'Contents');
  assert.match(await topicText(help), /^Varnock watches over your configuration/);
  const topics = await control(help, IDC_TOPICS).locator('.item').allTextContents();
  assert.equal(topics[0], 'Contents');
  assert.ok(topics.includes('Reading a compare report'), `the topics are ${JSON.stringify(topics)}`);

  await control(help, IDC_TOPICS).locator('.item').getByText('Reading a compare report', { exact: true }).dblclick();
  await waitForText(control(help, IDC_TOPIC_TITLE), 'Reading a compare report');
  assert.doesNotMatch(await topicText(help), /^Varnock watches over/);

  await control(help, IDC_BACK).click();
  await waitForText(control(help, IDC_TOPIC_TITLE), 'Contents');
});

test('a topic opens at its top, wherever the one before was scrolled to', async () => {
  const help = windowNamed(page, 'WINHELP');
  const field = control(help, IDC_TOPIC_TEXT).locator('textarea');
  // A long topic read to its end, as a reader scrolls it; then back to the contents, as long.
  await control(help, IDC_TOPICS).locator('.item').getByText('Reading a compare report', { exact: true }).dblclick();
  await waitForText(control(help, IDC_TOPIC_TITLE), 'Reading a compare report');
  await field.click();
  await page.keyboard.press('Control+End');
  // The caret reaches the end when the program has taken the key: the field scrolls then.
  let end = 0;
  for (let tries = 0; tries < 50 && end <= 50; tries++) {
    end = await field.evaluate((el) => el.scrollTop);
    if (end <= 50) await page.waitForTimeout(100);
  }
  assert.ok(end > 50, `the topic scrolls ${end} pixels`);
  await control(help, IDC_BACK).click();
  await waitForText(control(help, IDC_TOPIC_TITLE), 'Contents');
  assert.ok((await field.evaluate((el) => el.scrollHeight - el.clientHeight)) > 50);
  assert.equal(await field.evaluate((el) => el.scrollTop), 0);
});

test("EXIT's YES closes the help with the program", async () => {
  const main = windowNamed(page, 'MAINWNDW');
  // The help stands over the EXIT button: a click on the caption brings the main window up.
  await main.locator('.title').click();
  await control(main, IDC_EXIT).click();
  const exit = windowNamed(page, 'EXITDLG');
  await exit.waitFor();
  assert.equal(await exit.locator('.title').textContent(), 'EXIT?');
  await control(exit, 1).click();
  await windowNamed(page, 'WINHELP').waitFor({ state: 'detached' });
  await main.waitFor({ state: 'detached' });
});
