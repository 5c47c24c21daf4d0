// What the browser tests share: a session of win on a fresh machine with the web display,
// and headless Chromium (Debian's) driven by Playwright.
import { execFileSync, spawn } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, '..', '..');

export const winPath = process.env.WIN ?? path.join(repository, 'build', 'bin', 'win');
export const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

const ADDRESS = /http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]{32})/;
const START_LIMIT_MS = 30000;

// Sessions still running when the test process ends (a failure, a time-out) end with it, so
// that no win is left serving a page nobody will open.
const runningSessions = new Set();
process.on('exit', () => {
  for (const child of runningSessions) child.kill('SIGKILL');
});
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.once(signal, () => process.exit(1));

// The session's clock reads UTC, so that the DOS times the programs show are the same anywhere.
const SESSION_ENVIRONMENT = { ...process.env, TZ: 'UTC' };

// Starts win with the web display on a machine made for the session in a temporary folder.
// `prepare(machineFolder)`, when given, runs on the new machine before the session starts;
// `options` go to win before the program (--no-shell, say), `environment` joins the session's
// environment (WIN_FAIL, say). Resolves once win has printed its address.
export async function startSession(program = 'C:\\VARNOCK\\VARNOCK.EXE', { prepare, options = [], environment = {} } = {}) {
  const folder = mkdtempSync(path.join(tmpdir(), 'varnock-web-'));
  const machine = path.join(folder, 'machine');
  if (prepare) {
    // An empty script makes the machine and ends the session.
    execFileSync(winPath, ['--machine', machine, '--script', '-'], { input: '', env: SESSION_ENVIRONMENT });
    prepare(machine);
  }
  const args = ['--machine', machine, '--display', 'web', ...options];
  if (program) args.push(program);
  const child = spawn(winPath, args, { stdio: ['ignore', 'pipe', 'pipe'], env: { ...SESSION_ENVIRONMENT, ...environment } });
  runningSessions.add(child);
  child.on('exit', () => runningSessions.delete(child));
  let output = '';
  let errors = '';
  child.stderr.on('data', (chunk) => (errors += chunk));
  const address = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`win printed no address:\n${output}${errors}`)), START_LIMIT_MS);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = ADDRESS.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve({ url: match[0], port: Number(match[1]), token: match[2] });
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`win ended (${code}) before printing an address:\n${output}${errors}`));
    });
  });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return {
    ...address,
    machine,
    child,
    exited,
    output: () => output,
    errors: () => errors,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// A session of PAINT.EXE, the browser tests' own program (PAINT_EXE names the built file), on a
// machine of its own with Program Manager left out.
export function startPaintSession() {
  const paintProgram = process.env.PAINT_EXE;
  if (!paintProgram) throw new Error('PAINT_EXE names the built PAINT.EXE');
  return startSession('C:\\TESTS\\PAINT.EXE', {
    options: ['--no-shell'],
    prepare(machine) {
      const folder = path.join(machine, 'drive_c', 'TESTS');
      mkdirSync(folder, { recursive: true });
      copyFileSync(paintProgram, path.join(folder, 'PAINT.EXE'));
    },
  });
}

export const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

// Headless Chromium with a profile of its own in a new temporary folder.
export async function startBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), 'varnock-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: CHROMIUM_FLAGS,
    viewport: { width: 800, height: 600 },
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the desktop and waits until the window named (its template's name) is shown.
export async function openDesktop(context, session, windowName = 'MAINWNDW') {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(session.url);
  await page.locator(`.window[data-name="${windowName}"]`).waitFor();
  return page;
}

// The top-level window shown with a template's name (or a message box's caption).
export function windowNamed(page, name) {
  return page.locator(`.window[data-name="${name}"]`);
}

export function messageBox(page, caption) {
  return page.locator('.window.message-box', { has: page.locator('.title', { hasText: caption }) });
}

// A control of a window by its id, as the template numbers it.
export function control(windowLocator, id) {
  return windowLocator.locator(`:scope > .frame-inner > .client > .control[data-id="${id}"]`);
}

// The window handle of a control in a screen as the API gives it (JSON), by its window's
// template name and its id.
export function controlHandle(screen, windowName, id) {
  const window = screen.windows.find((candidate) => candidate.name === windowName);
  return window.children.find((child) => child.id === id).handle;
}

// Waits until a control's text (its element's text, or an input's value) is the one expected.
// The locator is looked up afresh each time, since the element it names may change (the
// focused button, say).
export async function waitForText(locator, expected, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let seen;
  for (;;) {
    seen = await locator
      .evaluate((element) => (element instanceof HTMLInputElement ? element.value : element.textContent), null, { timeout: 1000 })
      .catch((error) => `(${error.message.split('\n')[0]})`);
    if (seen === expected) return;
    if (Date.now() > deadline) throw new Error(`the text is ${JSON.stringify(seen)}, not ${JSON.stringify(expected)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
