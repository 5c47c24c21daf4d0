// A window's menu bar, under its caption: the titles of its popups (and any commands of its
// own), white with black text; a title pressed drops its popup's items, and an item chosen
// sends win the command, which the window gets as WM_COMMAND. From the keyboard, Alt and a
// title's underlined letter (or Alt alone, F10: the first title) drop its popup, and the arrows
// go from one popup to the next.
import { element, mnemonicText } from './text.js';

const MF_GRAYED = 0x1;
const MF_DISABLED = 0x2;
const MF_CHECKED = 0x8;
const MF_POPUP = 0x10;
const MF_SEPARATOR = 0x800;

function choosable(item) {
  return (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) === 0;
}

// The underlined letter of a text ("&File": "f"), lower case; '' for none.
export function mnemonicOf(text) {
  const match = /&([^&])/.exec(text.replace(/&&/g, ''));
  return match ? match[1].toLowerCase() : '';
}

export class MenuBar {
  constructor(view) {
    this.view = view;
    this.el = element('div', 'menubar');
    this.el.setAttribute('role', 'menubar');
    this.el.hidden = true;
    this.shownKey = undefined;
  }

  get desktop() {
    return this.view.desktop;
  }

  update(items, height) {
    this.el.hidden = !items;
    if (!items) return;
    this.el.style.height = `${Math.max(0, height - 1)}px`;
    const key = JSON.stringify(items);
    if (key === this.shownKey) return;
    this.shownKey = key;
    this.items = items;
    this.el.replaceChildren(...items.map((item) => this.title(item)));
  }

  // Drops the popup whose title underlines `letter` (any case), or the first for null.
  openByKey(letter) {
    if (this.el.hidden || !this.items?.length) return false;
    const wanted = letter?.toLowerCase();
    const index = this.items.findIndex((item) => (wanted === undefined || wanted === null ? true : mnemonicOf(item.text) === wanted));
    if (index < 0) return false;
    return this.openAt(index);
  }

  // Drops the popup at position `index` (round the ends); false when it cannot be chosen.
  openAt(index) {
    const count = this.items.length;
    const at = ((index % count) + count) % count;
    const item = this.items[at];
    const title = this.el.children[at];
    if (!choosable(item) || !title) return false;
    this.desktop.closeMenu();
    this.press(item, title);
    this.desktop.menu.bar = { menuBar: this, index: at };
    return true;
  }

  title(item) {
    const title = element('span', choosable(item) ? 'menu-title' : 'menu-title grayed');
    title.setAttribute('role', 'menuitem');
    title.append(mnemonicText(item.text.split('\t')[0]));
    title.addEventListener('mousedown', (event) => {
      if (event.button !== 0 || !this.view.takesInput) return;
      event.preventDefault();
      event.stopPropagation();
      this.press(item, title);
    });
    // With a popup open, moving to another title opens that one instead, as on Windows.
    title.addEventListener('mouseenter', () => {
      if (this.desktop.menu.isOpenFor(this.view) && this.desktop.menu.anchor !== title && item.flags & MF_POPUP)
        this.press(item, title);
    });
    return title;
  }

  press(item, title) {
    if (!choosable(item)) return;
    if (item.flags & MF_POPUP) {
      this.desktop.toggleMenu(this.view, title, this.entries(item.items ?? []));
      return;
    }
    this.desktop.closeMenu();
    this.choose(item.id);
  }

  // A popup's items as the drop-down shows them; a popup within a popup is shown grayed.
  entries(items) {
    return items.map((item) => {
      if (item.flags & MF_SEPARATOR) return null;
      const [label, shortcut] = item.text.split('\t');
      return {
        label,
        shortcut: item.flags & MF_POPUP ? '\u25B8' : shortcut,
        enabled: choosable(item) && !(item.flags & MF_POPUP),
        checked: (item.flags & MF_CHECKED) !== 0,
        choose: () => this.choose(item.id),
      };
    });
  }

  choose(id) {
    this.desktop.send({ action: 'menu', window: this.view.handle, item: id });
  }
}
