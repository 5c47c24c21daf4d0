// A window's menu bar, under its caption: the titles of its popups (and any commands of its
// own), white with black text; a title pressed drops its popup's items, and an item chosen
// sends win the command, which the window gets as WM_COMMAND. Keyboard use of menus is left out.
import { element, mnemonicText } from './text.js';

const MF_GRAYED = 0x1;
const MF_DISABLED = 0x2;
const MF_CHECKED = 0x8;
const MF_POPUP = 0x10;
const MF_SEPARATOR = 0x800;

function choosable(item) {
  return (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) === 0;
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
    this.el.replaceChildren(...items.map((item) => this.title(item)));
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
