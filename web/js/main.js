// The page's start: the desktop, the line to win, the keyboard and the sounds.
import { Connection } from './connection.js';
import { Desktop } from './desktop.js';
import { listenToKeys } from './keyboard.js';
import { Sounds } from './sound.js';

const screen = document.getElementById('screen');
const sounds = new Sounds((name) => {
  // What the page played, for whoever checks it (the browser tests).
  const count = Number(screen.dataset.soundCount ?? 0) + 1;
  screen.dataset.soundCount = String(count);
  screen.dataset.lastSound = name;
});
const desktop = new Desktop(screen, sounds);
const connection = new Connection(
  (state) => desktop.show(state),
  (message) => desktop.showBanner(message),
);
desktop.connection = connection;
listenToKeys(desktop);
connection.start();
