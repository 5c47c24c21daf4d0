// The desktop: the session's screen, 640 by 480 pixels as the programs see it. It keeps a view
// per window in step with the snapshots from win, follows the platform's focus, shows the
// hourglass while a program has set it, and plays the programs' beeps.
import { BorShade, BorStatic } from './bwcc.js';
import { buttonViewFor } from './button.js';
import { DropDownMenu } from './drop_down_menu.js';
import { Edit } from './edit.js';
import { IconList } from './icon_list.js';
import { ComboBox, ListBox } from './listbox.js';
import { Printer } from './printer.js';
import { Static } from './static.js';
import { element, setStyle } from './text.js';
import { View } from './view.js';
import { TopLevelView } from './window_view.js';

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
    screen.append(this.menu.el, this.banner);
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
    this.focus = state.focus;
    this.active = state.active;
    const present = new Set();
    state.windows.forEach((data, index) => {
      let view = this.windows.get(data.handle);
      if (!view) {
        view = new TopLevelView(this, data);
        this.windows.set(data.handle, view);
        this.views.set(data.handle, view);
        this.screen.insertBefore(view.el, this.menu.el);
      }
      present.add(data.handle);
      view.update(data);
      setStyle(view.el, 'z-index', String(index + 1));
    });
    for (const [handle, view] of this.windows) {
      if (!present.has(handle)) {
        view.remove();
        this.windows.delete(handle);
      }
    }
    this.screen.classList.toggle('busy', state.cursor === 'wait');
    this.screen.dataset.cursor = state.cursor;
    this.followFocus();
    this.playBeeps(state.beeps);
    this.printer.follow(state.printed ?? []);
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

  showBanner(message) {
    this.banner.textContent = message;
    this.banner.hidden = false;
    this.screen.classList.add('ended');
  }
}
