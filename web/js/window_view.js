// A top-level window: its frame, its caption with the system menu box (whose menu has Close)
// and, when its style asks for them, the minimize and maximize boxes; its menu bar when it has
// one; its client area holds its controls. A disabled window (the owner of a modal dialog)
// takes no input.
import { MenuBar } from './menu_bar.js';
import { View } from './view.js';
import { element, place, setStyle } from './text.js';

const WS_THICKFRAME = 0x00040000;
const WS_SYSMENU = 0x00080000;
const WS_MINIMIZEBOX = 0x00020000;
const WS_MAXIMIZEBOX = 0x00010000;
const WS_CHILD = 0x40000000;

export class TopLevelView extends View {
  create(data) {
    const frame = element('div', 'window');
    frame.setAttribute('role', 'dialog');
    this.inner = element('div', 'frame-inner');
    this.titlebar = element('div', 'titlebar');
    this.menuBox = element('div', 'sysmenu-box');
    this.menuBox.title = 'Control menu';
    this.menuBox.append(element('span', 'bar'));
    this.title = element('div', 'title');
    this.minBox = element('div', 'size-box minimize');
    this.maxBox = element('div', 'size-box maximize');
    this.titlebar.append(this.menuBox, this.title, this.minBox, this.maxBox);
    this.client = element('div', 'client');
    this.menuBar = new MenuBar(this);
    this.inner.append(this.titlebar, this.menuBar.el, this.client);
    this.blocker = element('div', 'blocker');
    frame.append(this.inner, this.blocker);

    this.menuBox.addEventListener('mousedown', (event) => {
      if (event.button !== 0 || !this.takesInput) return;
      event.preventDefault();
      event.stopPropagation();
      // As on Windows, a double-click on the box closes the window.
      if (event.detail >= 2) {
        this.desktop.closeMenu();
        this.desktop.send({ action: 'close', window: this.handle });
      } else {
        this.desktop.toggleMenu(this, this.menuBox, this.systemMenuEntries());
      }
    });
    frame.addEventListener(
      'pointerdown',
      () => {
        if (this.takesInput && this.desktop.active !== this.handle) this.desktop.send({ action: 'activate', window: this.handle });
      },
      { capture: true },
    );
    return frame;
  }

  get childContainer() {
    return this.client;
  }

  get topLevel() {
    return this;
  }

  // Whether it is the active window, and where the focus is (which its controls show).
  stateKey() {
    return `${this.desktop.active === this.handle ? 1 : 0}:${this.desktop.focus}:`;
  }

  get takesInput() {
    return this.data?.enabled ?? false;
  }

  place(data) {
    const { border, caption } = data.frame;
    const menu = data.frame.menu ?? 0;
    const [x, y, width, height] = data.rect;
    place(this.el, [x - border, y - border - caption - menu, width + 2 * border, height + 2 * border + caption + menu]);
    setStyle(this.client, 'width', `${width}px`);
    setStyle(this.client, 'height', `${height}px`);
  }

  render(data) {
    const { border, caption } = data.frame;
    const style = data.style;
    const el = this.el;
    el.dataset.name = data.name;
    el.classList.toggle('active', this.desktop.active === this.handle);
    el.classList.toggle('message-box', Boolean(data.dialog?.messageBox));
    el.classList.toggle('dialog', Boolean(data.dialog));
    el.classList.toggle('thick-frame', (style & WS_THICKFRAME) !== 0);
    el.classList.toggle('dialog-frame', border > 1 && !(style & WS_THICKFRAME));
    el.classList.toggle('border-thin', border === 1);
    el.classList.toggle('border-none', border === 0);
    setStyle(el, '--band', `${Math.max(0, border - 2)}px`);
    if (el.getAttribute('aria-label') !== data.text) el.setAttribute('aria-label', data.text);
    this.titlebar.hidden = caption === 0;
    setStyle(this.titlebar, 'height', `${Math.max(0, caption - 1)}px`);
    if (this.title.textContent !== data.text) this.title.textContent = data.text;
    this.menuBox.hidden = !(style & WS_SYSMENU) || (style & WS_CHILD) !== 0;
    this.minBox.hidden = !(style & WS_MINIMIZEBOX) || !!data.dialog;
    this.maxBox.hidden = !(style & WS_MAXIMIZEBOX) || !!data.dialog;
    // A maximized window's box shows the restore arrows.
    this.maxBox.classList.toggle('restore', Boolean(data.maximized));
    this.el.classList.toggle('maximized', Boolean(data.maximized));
    this.menuBar.update(data.menu, data.frame.menu ?? 0);
    this.blocker.hidden = data.enabled;
  }

  // The system menu's entries: only Close does anything here.
  systemMenuEntries() {
    return this.menuEntries().map((entry) => {
      if (!entry) return null;
      const [label, shortcut, enabled] = entry;
      return { label, shortcut, enabled: Boolean(enabled), choose: () => this.desktop.send({ action: 'close', window: this.handle }) };
    });
  }

  menuEntries() {
    const style = this.data.style;
    const sizable = (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) !== 0 && !this.data.dialog;
    const entries = sizable
      ? [['Restore'], ['Move'], ['Size'], ['Minimize'], ['Maximize'], null, ['Close', 'Alt+F4', true], null, ['Switch To...', 'Ctrl+Esc']]
      : [['Move'], ['Close', 'Alt+F4', true]];
    if (!this.data.dialog && !sizable) entries.push(null, ['Switch To...', 'Ctrl+Esc']);
    return entries;
  }
}
