// A top-level window: its frame, its caption with the system menu box and, when its style asks
// for them, the minimize and maximize boxes; its menu bar when it has one; its client area holds
// its controls; its scroll bars when it has them. A disabled window (the owner of a modal
// dialog) takes no input. A minimized window is its icon with its title beneath.
//
// The window manager's mouse work is tracked here, as Windows 3.1 did it: dragging the caption
// or a sizing border moves an outline, and the window goes there when the mouse is let go (win
// gets the press on the frame with the outline, and the program WM_NCLBUTTONDOWN, WM_SYSCOMMAND,
// WM_MOVE and WM_SIZE). The system menu's Move and Size move the outline with the arrow keys.
import { plainProgramIcon } from './icon_list.js';
import { MenuBar } from './menu_bar.js';
import { ScrollBar } from './scroll_bar.js';
import { View } from './view.js';
import { centreWhole, element, place, setStyle } from './text.js';

const WS_THICKFRAME = 0x00040000;
const WS_SYSMENU = 0x00080000;
const WS_MINIMIZEBOX = 0x00020000;
const WS_MAXIMIZEBOX = 0x00010000;
const WS_CHILD = 0x40000000;

// The system menu's commands, as the snapshot's `commands` bits offer them.
const OFFERS = { restore: 1, move: 2, size: 4, minimize: 8, maximize: 16, close: 32 };
const CAPTION_BOX = 18;
const ICON_SLOT = 76;
const MIN_TRACK = [112, 27];
// How far the arrow keys move an outline.
const KEY_STEP = 8;
// How far the mouse moves before a press on the caption becomes a drag.
const DRAG_THRESHOLD = 2;

// A frame's elements, made once; each window gets a copy (copying a tree costs the browser
// less than making its elements one by one, and a message box is made while a person waits).
let framePattern = null;

function frameElements() {
  if (!framePattern) {
    framePattern = element('div', 'window');
    framePattern.setAttribute('role', 'dialog');
    const inner = element('div', 'frame-inner');
    const titlebar = element('div', 'titlebar');
    const menuBox = element('div', 'sysmenu-box');
    menuBox.title = 'Control menu';
    menuBox.append(element('span', 'bar'));
    const title = element('div', 'title');
    title.append(element('span', 'text'));
    titlebar.append(menuBox, title, element('div', 'size-box minimize'), element('div', 'size-box maximize'));
    inner.append(titlebar, element('div', 'client'));
    const iconView = element('div', 'icon-view');
    iconView.hidden = true;
    framePattern.append(inner, element('div', 'blocker'), iconView);
  }
  const frame = framePattern.cloneNode(true);
  const [inner, blocker, iconView] = frame.children;
  const [titlebar, client] = inner.children;
  const [menuBox, title, minBox, maxBox] = titlebar.children;
  return { frame, inner, titlebar, menuBox, title, titleText: title.firstChild, minBox, maxBox, client, blocker, iconView };
}

export class TopLevelView extends View {
  create(data) {
    const { frame, ...parts } = frameElements();
    Object.assign(this, parts);
    this.menuBar = new MenuBar(this);
    this.inner.insertBefore(this.menuBar.el, this.client);

    this.menuBox.addEventListener('mousedown', (event) => {
      if (event.button !== 0 || !this.takesInput) return;
      event.preventDefault();
      event.stopPropagation();
      // As on Windows, a double-click on the box closes the window.
      if (event.detail >= 2) {
        this.desktop.closeMenu();
        this.desktop.send({ action: 'close', window: this.handle });
      } else {
        this.openSystemMenu(this.menuBox);
      }
    });
    for (const box of [this.minBox, this.maxBox]) {
      box.addEventListener('pointerdown', (event) => this.pressBox(event, box));
      box.addEventListener('pointerup', (event) => this.releaseBox(event, box));
    }
    frame.addEventListener(
      'pointerdown',
      (event) => {
        // A click in the client area activates the window and does what it does there; the
        // frame's own presses are handled below.
        if (!this.takesInput || this.desktop.active === this.handle) return;
        if (this.client.contains(event.target)) this.desktop.send({ action: 'activate', window: this.handle });
      },
      { capture: true },
    );
    frame.addEventListener('pointerdown', (event) => this.pressFrame(event));
    frame.addEventListener('pointermove', (event) => this.dragFrame(event));
    frame.addEventListener('pointerup', (event) => this.releaseFrame(event));
    frame.addEventListener('lostpointercapture', () => this.cancelDrag());
    // A double-click on the caption maximizes or restores the window; on an icon it opens it.
    frame.addEventListener('dblclick', (event) => {
      // The press has captured the pointer: the zone is the one it was made on.
      const zone = this.pressZone;
      if (event.button !== 0 || !this.takesInput || (zone !== 'caption' && zone !== 'icon')) return;
      this.desktop.closeMenu();
      const at = this.desktop.toScreen(event);
      this.desktop.send({ action: 'ncmouse', window: this.handle, x: Math.round(at.x), y: Math.round(at.y), double: true });
    });
    return frame;
  }

  get childContainer() {
    return this.client;
  }

  // A top-level window's states that come and go with the focus (active, disabled under a modal
  // dialog) are data- attributes rather than classes. Once a person has typed into a field,
  // Chromium watches the class and style attributes of the field's ancestors (to learn whether
  // the field was hidden) and works out the page's styles at once whenever one of them changes;
  // a window's frame is such an ancestor, and a message box would otherwise wait for that.
  // The colours of the active state hang on the caption and the icon's title themselves, not
  // on the frame's attribute: a change that selectors of a window's descendants depend on makes
  // the browser go through the window's whole tree.
  // They are shown by themselves (showState): a window that only becomes active or disabled,
  // as the owner of a message box does when it opens, is not drawn again.
  showEnabled() {}

  showState(data) {
    const el = this.el;
    const active = this.desktop.active === this.handle;
    if (el.hasAttribute('data-active') !== active) {
      // The window says it for whoever looks; the caption (or the icon's title) shows it.
      el.toggleAttribute('data-active', active);
      this.showActive(data);
    }
    if (el.hasAttribute('data-disabled') === data.enabled) el.toggleAttribute('data-disabled', !data.enabled);
    if (this.blocker.hidden !== data.enabled) this.blocker.hidden = data.enabled;
  }

  get topLevel() {
    return this;
  }

  // The active colours on the part that shows (the other one is brought in step when it does).
  showActive(data) {
    const active = this.el.hasAttribute('data-active');
    const part = data.minimized ? this.iconView : this.titlebar;
    if (part.hasAttribute('data-active') !== active) part.toggleAttribute('data-active', active);
  }

  ownKey(data) {
    // The controls, the enabled state and the fingerprints are looked at apart.
    const { children, enabled, fingerprint, childrenFingerprint, ...own } = data;
    return JSON.stringify(own);
  }

  get takesInput() {
    return this.data?.enabled ?? false;
  }

  get minimized() {
    return Boolean(this.data?.minimized);
  }

  // The window's rectangle on the screen, frame and all: [left, top, width, height].
  outerRect(data = this.data) {
    if (data.minimized) return [data.iconAt[0], data.iconAt[1], 32, 32];
    const { border, caption } = data.frame;
    const menu = data.frame.menu ?? 0;
    const [x, y, width, height] = data.rect;
    const vscroll = data.frame.vscroll ?? 0;
    const hscroll = data.frame.hscroll ?? 0;
    return [x - border, y - border - caption - menu, width + 2 * border + vscroll, height + 2 * border + caption + menu + hscroll];
  }

  place(data) {
    if (data.minimized) {
      // The icon, and its title beneath it, centred on the icon.
      const [x, y] = data.iconAt;
      place(this.el, [x - (ICON_SLOT - 32) / 2, y, ICON_SLOT, 58]);
      return;
    }
    place(this.el, this.outerRect(data));
    const [, , width, height] = data.rect;
    setStyle(this.client, 'width', `${width}px`);
    setStyle(this.client, 'height', `${height}px`);
  }

  render(data) {
    const { border, caption } = data.frame;
    const style = data.style;
    const el = this.el;
    el.dataset.name = data.name;
    el.classList.toggle('message-box', Boolean(data.dialog?.messageBox));
    el.classList.toggle('dialog', Boolean(data.dialog));
    el.classList.toggle('thick-frame', (style & WS_THICKFRAME) !== 0 && !data.minimized);
    el.classList.toggle('dialog-frame', border > 1 && !(style & WS_THICKFRAME) && !data.minimized);
    el.classList.toggle('border-thin', border === 1 && !data.minimized);
    el.classList.toggle('border-none', border === 0);
    el.classList.toggle('busy', Boolean(data.busy));
    el.classList.toggle('minimized', Boolean(data.minimized));
    setStyle(el, '--band', `${Math.max(0, border - 2)}px`);
    if (el.getAttribute('aria-label') !== data.text) el.setAttribute('aria-label', data.text);
    this.inner.hidden = Boolean(data.minimized);
    this.iconView.hidden = !data.minimized;
    this.showActive(data);
    if (data.minimized) {
      this.renderIcon(data);
      return;
    }
    this.titlebar.hidden = caption === 0;
    setStyle(this.titlebar, 'height', `${Math.max(0, caption - 1)}px`);
    this.menuBox.hidden = !(style & WS_SYSMENU) || (style & WS_CHILD) !== 0;
    this.minBox.hidden = !(style & WS_MINIMIZEBOX) || !!data.dialog;
    this.maxBox.hidden = !(style & WS_MAXIMIZEBOX) || !!data.dialog;
    // The caption's text, centred at a whole pixel between the boxes.
    const boxes = [this.menuBox, this.minBox, this.maxBox].filter((box) => !box.hidden).length;
    const [, , outerWidth] = this.outerRect(data);
    if (this.titleText.textContent !== data.text) this.titleText.textContent = data.text;
    centreWhole(this.titleText, data.text, outerWidth - 2 * border - boxes * CAPTION_BOX, 'bold');
    // A maximized window's box shows the restore arrows.
    this.maxBox.classList.toggle('restore', Boolean(data.maximized));
    this.el.classList.toggle('maximized', Boolean(data.maximized));
    this.menuBar.update(data.menu, data.frame.menu ?? 0);
    this.renderScrollBars(data);
  }

  renderIcon(data) {
    if (!this.iconPicture || this.iconPicture.dataset.window !== String(data.handle)) {
      const picture = element('img', 'program-icon');
      picture.alt = '';
      picture.draggable = false;
      picture.dataset.window = String(data.handle);
      picture.addEventListener('error', () => {
        const plain = plainProgramIcon();
        plain.dataset.window = String(data.handle);
        picture.replaceWith(plain);
        this.iconPicture = plain;
      });
      picture.src = `api/icon?window=${data.handle}`;
      this.iconTitle = element('div', 'icon-title');
      this.iconView.replaceChildren(picture, this.iconTitle);
      this.iconPicture = picture;
    }
    if (this.iconTitle.textContent !== data.text) this.iconTitle.textContent = data.text;
  }

  renderScrollBars(data) {
    for (const [key, vertical] of [['vbar', true], ['hbar', false]]) {
      const range = data[key];
      let bar = this[key];
      if (!range) {
        bar?.el.remove();
        this[key] = null;
        continue;
      }
      if (!bar) {
        bar = new ScrollBar(vertical, (code, position) =>
          this.desktop.send({ action: 'scroll', window: this.handle, bar: vertical ? 'vert' : 'horz', code, position }),
        );
        this[key] = bar;
        this.inner.append(bar.el);
      }
      const [, , width, height] = data.rect;
      const top = (data.frame.caption ?? 0) + (data.frame.menu ?? 0) - 1;
      if (vertical) place(bar.el, [width - 1, top, 17, height + 1]);
      else place(bar.el, [-1, top + height + 1, width + 1, 17]);
      bar.show(range[0], range[1], range[2]);
    }
  }

  // The system menu, with what the window's style and state offer now.
  openSystemMenu(anchor) {
    this.desktop.toggleMenu(this, anchor, this.systemMenuEntries());
  }

  systemMenuEntries() {
    const offers = this.data.commands ?? OFFERS.close;
    const command = (name) => () => this.systemCommand(name);
    return this.menuEntries().map((entry) => {
      if (!entry) return null;
      const [label, shortcut, name] = entry;
      return { label, shortcut, enabled: name !== undefined && (offers & OFFERS[name]) !== 0, choose: command(name) };
    });
  }

  menuEntries() {
    const style = this.data.style;
    const sizable = (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) !== 0 && !this.data.dialog;
    const entries = sizable
      ? [['&Restore', '', 'restore'], ['&Move', '', 'move'], ['&Size', '', 'size'], ['Mi&nimize', '', 'minimize'],
        ['Ma&ximize', '', 'maximize'], null, ['&Close', 'Alt+F4', 'close'], null, ['S&witch To...', 'Ctrl+Esc']]
      : [['&Move', '', 'move'], ['&Close', 'Alt+F4', 'close']];
    if (!this.data.dialog && !sizable) entries.push(null, ['S&witch To...', 'Ctrl+Esc']);
    return entries;
  }

  systemCommand(name) {
    if (name === 'move' || name === 'size') {
      this.desktop.trackWithKeys(this, name);
      return;
    }
    this.desktop.send({ action: 'syscommand', window: this.handle, command: name });
  }

  // The caption's minimize and maximize boxes: pressed while the mouse is down on them; the
  // window gets the press when it is let go over the box.
  pressBox(event, box) {
    if (event.button !== 0 || !this.takesInput) return;
    event.preventDefault();
    event.stopPropagation();
    box.setPointerCapture(event.pointerId);
    box.classList.add('pressed');
  }

  releaseBox(event, box) {
    if (!box.classList.contains('pressed')) return;
    box.classList.remove('pressed');
    event.stopPropagation();
    const r = box.getBoundingClientRect();
    if (event.clientX < r.left || event.clientX >= r.right || event.clientY < r.top || event.clientY >= r.bottom) return;
    const at = this.desktop.toScreen({ clientX: r.left + r.width / 2, clientY: r.top + r.height / 2 });
    this.desktop.send({ action: 'ncmouse', window: this.handle, x: Math.floor(at.x), y: Math.floor(at.y) });
  }

  // What a press at a point of the frame is: 'caption', a sizing edge ('left', 'top-right', ...),
  // 'icon', or null for none of them.
  frameZone(event) {
    if (this.minimized) return this.iconView.contains(event.target) ? 'icon' : null;
    if (this.titlebar.contains(event.target)) {
      if (event.target === this.title || this.title.contains(event.target) || event.target === this.titlebar) return 'caption';
      return null;
    }
    if (event.target !== this.el && event.target !== this.inner) return null;
    if (!this.el.classList.contains('thick-frame') || this.data.maximized) return null;
    const [left, top, width, height] = this.outerRect();
    const at = this.desktop.toScreen(event);
    const x = at.x - left;
    const y = at.y - top;
    const border = this.data.frame.border;
    const corner = CAPTION_BOX + border;
    if (x >= border && x < width - border && y >= border && y < height - border) return null;
    const vertical = y < corner ? 'top' : y >= height - corner ? 'bottom' : '';
    const horizontal = x < corner ? 'left' : x >= width - corner ? 'right' : '';
    if (y < border || y >= height - border) return [y < border ? 'top' : 'bottom', horizontal].filter(Boolean).join('-');
    return [vertical, x < border ? 'left' : 'right'].filter(Boolean).join('-');
  }

  pressFrame(event) {
    if (event.button !== 0 || !this.takesInput || this.desktop.tracking) return;
    const zone = this.frameZone(event);
    this.pressZone = zone;
    if (!zone) return;
    event.preventDefault();
    const at = this.desktop.toScreen(event);
    // The press activates the window at once, as on Windows; a drag moves it when let go.
    if (this.desktop.active !== this.handle) this.desktop.send({ action: 'activate', window: this.handle });
    if (zone === 'caption' && this.data.maximized) return;
    this.el.setPointerCapture(event.pointerId);
    this.drag = { zone, start: at, from: this.outerRect(), moved: false };
  }

  dragFrame(event) {
    const drag = this.drag;
    if (!drag) return;
    const at = this.desktop.toScreen(event);
    const dx = Math.round(at.x - drag.start.x);
    const dy = Math.round(at.y - drag.start.y);
    if (!drag.moved && Math.abs(dx) < DRAG_THRESHOLD && Math.abs(dy) < DRAG_THRESHOLD) return;
    drag.moved = true;
    drag.outline = outlineFor(drag.zone, drag.from, dx, dy);
    this.desktop.showOutline(drag.outline);
  }

  releaseFrame(event) {
    const drag = this.drag;
    if (!drag) return;
    this.drag = null;
    this.desktop.hideOutline();
    const start = drag.start;
    if (drag.moved) {
      this.desktop.send({
        action: 'ncmouse',
        window: this.handle,
        x: Math.round(start.x),
        y: Math.round(start.y),
        outline: drag.outline,
      });
    } else if (drag.zone === 'icon') {
      // A click on an icon opens its system menu, as on Windows 3.1.
      this.openSystemMenu(this.iconView);
    }
    event.stopPropagation();
  }

  cancelDrag() {
    if (!this.drag) return;
    this.drag = null;
    this.desktop.hideOutline();
  }
}

// The outline of a window dragged by `zone` from `from` ([left, top, width, height]) by (dx, dy).
export function outlineFor(zone, from, dx, dy) {
  let [left, top, width, height] = from;
  if (zone === 'caption' || zone === 'icon') return [left + dx, top + dy, width, height];
  let right = left + width;
  let bottom = top + height;
  if (zone.includes('left')) left = Math.min(left + dx, right - MIN_TRACK[0]);
  if (zone.includes('right')) right = Math.max(right + dx, left + MIN_TRACK[0]);
  if (zone.includes('top')) top = Math.min(top + dy, bottom - MIN_TRACK[1]);
  if (zone.includes('bottom')) bottom = Math.max(bottom + dy, top + MIN_TRACK[1]);
  return [left, top, right - left, bottom - top];
}

// The outline that the arrow keys move in the system menu's Move and Size: Size moves the
// borders picked (`edges`, such as 'left' or 'top-right').
export function stepOutline(mode, outline, key, edges = '') {
  const [dx, dy] = { ArrowLeft: [-KEY_STEP, 0], ArrowRight: [KEY_STEP, 0], ArrowUp: [0, -KEY_STEP], ArrowDown: [0, KEY_STEP] }[key] ?? [0, 0];
  return outlineFor(mode === 'move' ? 'caption' : edges, outline, dx, dy);
}
