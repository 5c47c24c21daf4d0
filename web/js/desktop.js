// The desktop: the session's screen, 640 by 480 pixels as the programs see it (or the size the
// machine's display driver gives), shown at the largest whole multiple of the device's pixels
// that fits the browser's window. It keeps a view per window in step with the snapshots from
// win, follows the platform's focus, shows the hourglass over the windows of the program that
// set it, plays the programs' beeps, and draws the outline of a window being moved or sized.
import { BorShade, BorStatic } from './bwcc.js';
import { buttonViewFor } from './button.js';
import { DropDownMenu } from './drop_down_menu.js';
import { Edit } from './edit.js';
import { IconList } from './icon_list.js';
import { makeSpareIcons, spareIconsWanted } from './icons.js';
import { ComboBox, ListBox } from './listbox.js';
import { Printer } from './printer.js';
import { Static } from './static.js';
import { element, forgetTextWidths, setStyle } from './text.js';
import { View } from './view.js';
import { stepOutline, TopLevelView } from './window_view.js';

const CONTROL_VIEWS = {
  EDIT: () => Edit,
  // An owner-drawn list (LBS_OWNERDRAWFIXED) shows its entries as icons.
  LISTBOX: (data) => (data.style & 0x0010 ? IconList : ListBox),
  COMBOBOX: () => ComboBox,
  STATIC: () => Static,
  BorShade: () => BorShade,
  BorStatic: () => BorStatic,
  BUTTON: (data) => buttonViewFor(data.style),
};

// The record a window's view is made with before its window exists (it takes its own later).
const SPARE_WINDOW = Object.freeze({ handle: 0, class: '' });
// The longest a spare view waits for the page to have nothing to do.
const SPARE_WITHIN_MS = 500;

export class Desktop {
  constructor(screen, sounds) {
    this.screen = screen;
    this.sounds = sounds;
    this.connection = null;
    this.windows = new Map();
    this.views = new Map();
    this.focus = 0;
    this.active = 0;
    this.state = null;
    this.shownFocus = undefined;
    this.lastBeep = undefined;
    this.menu = new DropDownMenu(this);
    this.printer = new Printer(this);
    this.banner = element('div', 'banner');
    this.banner.hidden = true;
    this.outline = element('div', 'track-outline');
    this.outline.hidden = true;
    this.tracking = null;
    screen.append(this.menu.el, this.outline, this.banner);
    this.size = [640, 480];
    this.scale = 1;
    this.fit();
    window.addEventListener('resize', () => this.fit());
    // Texts are centred at whole pixels by their measured widths: once the page's own font is
    // in, they are measured and placed again.
    const faces = ['11px', 'bold 11px'].map((font) => document.fonts?.load(`${font} "Pixel MS Sans Serif"`));
    Promise.allSettled(faces).then(() => {
      forgetTextWidths();
      this.redraw();
    });
  }

  // The largest whole number of device pixels per screen pixel that fits the window (at least
  // one); the page scrolls to every edge of a screen larger than the window.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const [width, height] = this.size;
    const devicePixels = Math.max(1, Math.floor(Math.min((window.innerWidth * ratio) / width, (window.innerHeight * ratio) / height)));
    this.scale = devicePixels / ratio;
    const holder = this.screen.parentElement;
    setStyle(this.screen, 'width', `${width}px`);
    setStyle(this.screen, 'height', `${height}px`);
    setStyle(this.screen, 'transform', this.scale === 1 ? '' : `scale(${this.scale})`);
    this.screen.dataset.scale = String(devicePixels);
    if (holder) {
      setStyle(holder, 'width', `${width * this.scale}px`);
      setStyle(holder, 'height', `${height * this.scale}px`);
    }
  }

  // A pointer event's place on the session's screen, in its pixels.
  toScreen(event) {
    const box = this.screen.getBoundingClientRect();
    return { x: (event.clientX - box.left) / this.scale, y: (event.clientY - box.top) / this.scale };
  }

  showOutline(rect) {
    const [left, top, width, height] = rect;
    Object.assign(this.outline.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
    this.outline.hidden = false;
  }

  hideOutline() {
    this.outline.hidden = true;
  }

  // The system menu's Move or Size: the arrow keys move the outline, Enter puts the window
  // there, Escape leaves it where it was. In Size, as on Windows 3.1, the first arrow key picks
  // the border that moves (left, right, top or bottom; an arrow across it then adds the other
  // one, making a corner), and the next ones move it.
  trackWithKeys(view, mode) {
    this.tracking = { view, mode, outline: view.outerRect(), across: null, along: null };
    this.showOutline(this.tracking.outline);
    this.outline.dataset.edge = '';
  }

  trackKey(key) {
    const tracking = this.tracking;
    if (!tracking) return false;
    if (key === 'Enter' || key === 'Escape') {
      this.tracking = null;
      this.hideOutline();
      if (key === 'Enter')
        this.send({ action: 'syscommand', window: tracking.view.handle, command: tracking.mode, outline: tracking.outline });
      return true;
    }
    if (tracking.mode === 'size') {
      const side = { ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'top', ArrowDown: 'bottom' }[key];
      if (!side) return true;
      const sideways = side === 'left' || side === 'right';
      if (sideways ? !tracking.across : !tracking.along) {
        if (sideways) tracking.across = side;
        else tracking.along = side;
        this.outline.dataset.edge = [tracking.along, tracking.across].filter(Boolean).join('-');
        return true;
      }
    }
    tracking.outline = stepOutline(tracking.mode, tracking.outline, key, this.outline.dataset.edge);
    this.showOutline(tracking.outline);
    return true;
  }

  // Draws every window afresh (the font came in: texts are placed again).
  redraw() {
    for (const view of this.views.values()) {
      view.shownKey = undefined;
      view.shownChildren = undefined;
      view.shownFingerprint = undefined;
    }
    if (this.state) this.show(this.state);
  }

  send(input) {
    return this.connection ? this.connection.send(input) : Promise.resolve(false);
  }

  // Lines of a long edit text (long_text.js): {revision, count, first, lines}, or null.
  fetchLines(window, first, count) {
    return this.connection ? this.connection.lines(window, first, count) : Promise.resolve(null);
  }

  createControl(data, parent) {
    const make = CONTROL_VIEWS[data.class];
    const ViewClass = make ? make(data) : View;
    const view = new ViewClass(this, data);
    view.parent = parent;
    this.views.set(data.handle, view);
    return view;
  }

  forget(view) {
    if (this.views.get(view.handle) === view) this.views.delete(view.handle);
    this.menu.forget(view);
  }

  show(state) {
    this.state = state;
    if (state.screen && (state.screen[0] !== this.size[0] || state.screen[1] !== this.size[1])) {
      this.size = state.screen;
      this.fit();
    }
    const focusBefore = this.focus;
    this.focus = state.focus;
    this.active = state.active;
    const present = new Set();
    state.windows.forEach((data, index) => {
      let view = this.windows.get(data.handle);
      let fresh = false;
      if (!view) {
        view = this.newWindowView(data);
        this.windows.set(data.handle, view);
        this.views.set(data.handle, view);
        fresh = true;
      }
      present.add(data.handle);
      // A window whose text is the same as last time is as it was, controls and all: only its
      // active and enabled states are looked at (the focus within it is redrawn below).
      if (data.fingerprint !== undefined && data.fingerprint === view.shownFingerprint) {
        view.data = data;
        view.showState(data);
      } else {
        view.update(data);
        view.shownFingerprint = data.fingerprint;
      }
      setStyle(view.el, 'z-index', String(index + 1));
      // A new window goes into the page drawn: changes to elements outside it cost the
      // browser less than changes to elements in it.
      if (fresh) this.screen.insertBefore(view.el, this.menu.el);
    });
    for (const [handle, view] of this.windows) {
      if (!present.has(handle)) {
        view.remove();
        this.windows.delete(handle);
      }
    }
    if (this.focus !== focusBefore) for (const handle of [focusBefore, this.focus]) this.redrawFocus(handle);
    // The hourglass shows over the windows of the program that set it (each view marks its
    // own); the screen says that one did.
    this.screen.classList.toggle('busy', state.cursor === 'wait');
    if (this.screen.dataset.cursor !== state.cursor) this.screen.dataset.cursor = state.cursor;
    this.followFocus();
    this.playBeeps(state.beeps);
    this.printer.follow(state.printed ?? []);
    this.makeSpares();
  }

  // A window that opens (a message box, while a person waits for it) takes a view made
  // beforehand, while the page had nothing to do: its frame copied and its handlers in place;
  // the same goes for the icons that message boxes showed before.
  newWindowView(data) {
    const view = this.spareWindowView ?? new TopLevelView(this, SPARE_WINDOW);
    this.spareWindowView = null;
    view.adopt(data);
    return view;
  }

  makeSpares() {
    if ((this.spareWindowView && !spareIconsWanted()) || this.makingSpares) return;
    this.makingSpares = true;
    const make = () => {
      this.makingSpares = false;
      this.spareWindowView ??= new TopLevelView(this, SPARE_WINDOW);
      makeSpareIcons();
    };
    if (window.requestIdleCallback) requestIdleCallback(make, { timeout: SPARE_WITHIN_MS });
    else setTimeout(make, SPARE_WITHIN_MS);
  }

  // A window whose record stayed the same is not drawn again when the focus comes or goes: the
  // control that had the focus and the one that has it now are drawn again by themselves; in a
  // combo box, with their siblings, as its list shows its edit field's focus.
  redrawFocus(handle) {
    const view = this.views.get(handle);
    if (!view?.data) return;
    if (view.parent?.data && view.parent.className === 'COMBOBOX') view.parent.updateChildren(view.parent.data.children ?? []);
    else view.update(view.data);
  }

  // Moves the browser's focus when the platform's moved, so that typing goes where the
  // program expects it; in between, the person may click into another field.
  followFocus() {
    if (this.focus === this.shownFocus) return;
    this.shownFocus = this.focus;
    const view = this.views.get(this.focus);
    if (view) view.takeFocus();
    else if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
  }

  playBeeps(beeps) {
    const newest = beeps.length ? beeps[beeps.length - 1].sequence : 0;
    // What beeped before the page first looked is not played late.
    if (this.lastBeep === undefined) {
      this.lastBeep = newest;
      return;
    }
    for (const beep of beeps) if (beep.sequence > this.lastBeep) this.sounds.play(beep.type);
    this.lastBeep = Math.max(this.lastBeep, newest);
  }

  // Drops the entries of a window's system menu or of a popup of its menu bar under `anchor`.
  toggleMenu(view, anchor, entries) {
    this.menu.toggle(view, anchor, entries);
  }

  closeMenu() {
    this.menu.close();
  }

  // The active window's menu bar: the menu whose title underlines `letter`, or the first one
  // for none. A window without a menu bar opens its system menu for Alt alone or F10. False
  // when there is nothing to open.
  openMenuBar(letter) {
    const view = this.windows.get(this.active);
    if (!view || !view.takesInput || view.minimized) return false;
    if (view.menuBar.openByKey(letter)) return true;
    if (letter === null && !view.menuBox.hidden) {
      view.openSystemMenu(view.menuBox);
      return true;
    }
    return false;
  }

  // Alt+Space: the active window's system menu; Alt+minus: that of the active window when it
  // is owned by another, as a document window is by its frame.
  openSystemMenu(ownedOnly) {
    const view = this.windows.get(this.active);
    if (!view || !view.takesInput || (ownedOnly && !view.data.owner)) return;
    view.openSystemMenu(view.minimized ? view.iconView : view.menuBox);
  }

  showBanner(message) {
    this.banner.textContent = message;
    this.banner.hidden = false;
    this.screen.classList.add('ended');
  }
}
