// The base of every window's view: its box, its enabled state, its painting and its children,
// kept in step with the snapshots by window handle so that an element (and the browser's
// focus or selection in it) lives as long as its window.
import { updatePainting } from './painting.js';
import { element, place, setStyle } from './text.js';

export class View {
  constructor(desktop, data) {
    this.desktop = desktop;
    this.handle = data.handle;
    this.className = data.class;
    this.children = new Map();
    this.el = this.create(data);
    this.adopt(data);
  }

  // The window the view shows; a view made before its window existed takes it so.
  adopt(data) {
    this.handle = data.handle;
    this.className = data.class;
    this.el.dataset.handle = data.handle;
    this.el.dataset.class = data.class;
  }

  // The element of the view; subclasses build their own.
  create() {
    return element('div', 'control');
  }

  get childContainer() {
    return this.el;
  }

  update(data) {
    // A window whose record and focus are as they were needs nothing done: most of the
    // screen stays the same from one snapshot to the next. Its own record and its children's
    // are told apart, so that a window that only becomes active or disabled (its owner, when
    // a message box opens) does not walk its controls again; a change of focus among them is
    // drawn by the desktop (redrawFocus).
    this.data = data;
    const children = data.children ?? [];
    this.showState(data);
    const key = `${this.focused ? 1 : 0}${this.stateKey()}${this.ownKey(data)}`;
    if (key !== this.shownKey) {
      this.shownKey = key;
      this.place(data);
      this.el.dataset.id = data.id;
      this.showEnabled(data.enabled);
      this.render(data);
      updatePainting(this, data.painting);
    }
    // A top-level window's snapshot names its controls' text by a fingerprint.
    const childrenKey = children.length ? (data.childrenFingerprint ?? JSON.stringify(children)) : '';
    if (childrenKey === this.shownChildren) return;
    this.shownChildren = childrenKey;
    this.updateChildren(children);
  }

  place(data) {
    place(this.el, data.rect);
  }

  showEnabled(enabled) {
    this.el.classList.toggle('disabled', !enabled);
  }

  // What besides its own record and focus decides how the window looks.
  stateKey() {
    return '';
  }

  // The part of its record that render() draws; the window's children are kept apart.
  ownKey(data) {
    return JSON.stringify({ ...data, children: undefined });
  }

  // What is shown of the window's state apart from render(), on every snapshot.
  showState() {}

  render() {}

  // Children come in tab order, and the first one created lies on top of the others, as on
  // Windows. BWCC's shades are the exception: Windows paints siblings that overlap without
  // clipping each other, and a shade (a gray panel, a group box, a line) only ever shows
  // beneath the controls on it, whatever its place in the template. Among shades, the larger
  // lies beneath the smaller, so a dialog-sized panel never hides a group box or label.
  updateChildren(list) {
    const seen = new Set();
    const container = this.childContainer;
    const layers = stackingOrder(list);
    let previous = this.paintingLayer ?? null;
    list.forEach((childData, index) => {
      let child = this.children.get(childData.handle);
      if (child && child.className !== childData.class) {
        child.remove();
        child = null;
      }
      if (!child) {
        child = this.desktop.createControl(childData, this);
        this.children.set(childData.handle, child);
      }
      seen.add(childData.handle);
      child.update(childData);
      setStyle(child.el, 'z-index', String(layers[index]));
      const expectedNext = previous ? previous.nextSibling : container.firstChild;
      if (expectedNext !== child.el) container.insertBefore(child.el, expectedNext);
      previous = child.el;
    });
    for (const [handle, child] of this.children) {
      if (!seen.has(handle)) {
        child.remove();
        this.children.delete(handle);
      }
    }
  }

  remove() {
    for (const child of this.children.values()) child.remove();
    this.children.clear();
    this.el.remove();
    this.desktop.forget(this);
  }

  // Called by the desktop when the platform's focus comes to this window.
  takeFocus() {
    if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
  }

  get focused() {
    return this.desktop.focus === this.handle;
  }

  // The top-level window this view lies in.
  get topLevel() {
    return this.parent?.topLevel ?? this;
  }
}

const SHADE_CLASS = 'BorShade';

function stackingOrder(list) {
  const area = (data) => Math.max(0, data.rect[2]) * Math.max(0, data.rect[3]);
  const shades = list
    .map((data, index) => ({ data, index }))
    .filter(({ data }) => data.class === SHADE_CLASS)
    .sort((a, b) => area(b.data) - area(a.data) || a.index - b.index);
  const layers = list.map((_, index) => shades.length + 1 + (list.length - index));
  shades.forEach(({ index }, rank) => (layers[index] = rank + 1));
  return layers;
}
