// The menu that drops from a window's system menu box or from a title of its menu bar: one on
// the desktop at a time, closed by a click elsewhere, by Escape, or when its window goes.
import { mnemonicOf } from './menu_bar.js';
import { element, mnemonicText } from './text.js';

export class DropDownMenu {
  constructor(desktop) {
    this.desktop = desktop;
    this.owner = null;
    this.anchor = null;
    this.el = element('div', 'menu');
    this.el.setAttribute('role', 'menu');
    this.el.hidden = true;
    this.el.addEventListener('mousedown', (event) => event.stopPropagation());
    document.addEventListener('mousedown', () => this.close());
  }

  get open() {
    return this.owner !== null;
  }

  // Whether the menu is open from a window's menu bar.
  isOpenFor(view) {
    return this.owner === view;
  }

  // Opens the entries under the anchor (the system menu box, a menu bar title) for the window's
  // view; a second press on the same anchor closes them. An entry is null for a separator, else
  // {label, shortcut, enabled, checked, choose}; the label may mark its mnemonic with "&".
  toggle(view, anchor, entries) {
    if (this.anchor === anchor) {
      this.close();
      return;
    }
    this.close();
    this.owner = view;
    this.anchor = anchor;
    this.bar = null;
    this.entries = entries;
    this.highlighted = -1;
    const items = entries.map((entry) => {
      if (!entry) return element('div', 'separator');
      const item = element('div', entry.enabled ? 'item' : 'item grayed');
      item.setAttribute('role', 'menuitem');
      item.classList.toggle('checked', Boolean(entry.checked));
      const text = element('span', 'text');
      text.append(mnemonicText(entry.label));
      const keys = element('span', 'shortcut');
      keys.textContent = entry.shortcut ?? '';
      item.append(text, keys);
      if (entry.enabled) {
        item.addEventListener('click', () => {
          this.close();
          entry.choose();
        });
      }
      return item;
    });
    this.el.replaceChildren(...items);
    this.items = items;
    const box = anchor.getBoundingClientRect();
    const screen = this.desktop.screen.getBoundingClientRect();
    const scale = this.desktop.scale || 1;
    this.el.style.left = `${Math.round((box.left - screen.left) / scale)}px`;
    this.el.style.top = `${Math.round((box.bottom - screen.top) / scale)}px`;
    this.el.hidden = false;
    anchor.classList.add('open');
  }

  // A key while the menu is open; true when it was the menu's.
  key(event) {
    const entries = this.entries ?? [];
    const step = (direction) => {
      for (let n = 1; n <= entries.length; n++) {
        const at = (((this.highlighted + direction * n) % entries.length) + entries.length) % entries.length;
        if (entries[at]) return this.highlight(at);
      }
    };
    switch (event.key) {
      case 'Escape':
      case 'Alt':
      case 'F10':
        this.close();
        return true;
      case 'ArrowDown':
        step(1);
        return true;
      case 'ArrowUp':
        step(-1);
        return true;
      case 'ArrowLeft':
      case 'ArrowRight':
        if (this.bar) this.bar.menuBar.openAt(this.bar.index + (event.key === 'ArrowLeft' ? -1 : 1));
        return true;
      case 'Enter': {
        const entry = entries[this.highlighted];
        if (entry?.enabled) {
          this.close();
          entry.choose();
        }
        return true;
      }
      default: {
        if (event.key.length !== 1) return false;
        const at = entries.findIndex((entry) => entry && entry.enabled && mnemonicOf(entry.label) === event.key.toLowerCase());
        if (at >= 0) {
          this.close();
          entries[at].choose();
        }
        return true;
      }
    }
  }

  highlight(index) {
    this.items?.forEach((item, at) => item.classList.toggle('highlighted', at === index));
    this.highlighted = index;
  }

  close() {
    this.anchor?.classList.remove('open');
    this.entries = null;
    this.items = null;
    this.bar = null;
    this.owner = null;
    this.anchor = null;
    this.el.hidden = true;
  }

  // The menu goes when its window does.
  forget(view) {
    if (this.owner === view) this.close();
  }
}
