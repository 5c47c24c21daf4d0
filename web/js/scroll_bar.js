// A Windows 3.1 scroll bar, drawn by the page: an arrow box at each end, the gray trough and
// the thumb. A press on an arrow scrolls a line (again and again while it is held), on the
// trough a page towards the press, and the thumb is dragged; what that does is the owner's:
// `scroll(code, position)` with Windows' SB_ codes. The owner tells it the range and where
// the thumb is (`show`).
import { element, place, setStyle } from './text.js';

export const SB_LINEUP = 0;
export const SB_LINEDOWN = 1;
export const SB_PAGEUP = 2;
export const SB_PAGEDOWN = 3;
export const SB_THUMBPOSITION = 4;

export const BAR_SIZE = 17;
// The arrow boxes are square; the thumb is as long as they are, as on Windows 3.1.
const BOX = 16;
const REPEAT_AFTER_MS = 350;
const REPEAT_EVERY_MS = 60;

export class ScrollBar {
  constructor(vertical, scroll) {
    this.vertical = vertical;
    this.scroll = scroll;
    this.min = 0;
    this.max = 0;
    this.pos = 0;
    this.el = element('div', `scroll-bar ${vertical ? 'vertical' : 'horizontal'}`);
    this.el.setAttribute('role', 'scrollbar');
    this.el.setAttribute('aria-orientation', vertical ? 'vertical' : 'horizontal');
    this.back = element('div', 'arrow back');
    this.trough = element('div', 'trough');
    this.thumb = element('div', 'thumb');
    this.forward = element('div', 'arrow forward');
    this.trough.append(this.thumb);
    this.el.append(this.back, this.trough, this.forward);
    this.el.addEventListener('pointerdown', (event) => this.press(event));
    this.el.addEventListener('pointerup', () => this.release());
    this.el.addEventListener('lostpointercapture', () => this.release());
    this.el.addEventListener('pointermove', (event) => this.drag(event));
    // The bar takes no focus and selects nothing.
    this.el.addEventListener('mousedown', (event) => event.preventDefault());
  }

  // The range [min, max] and the thumb's place; an empty range shows no thumb.
  show(min, max, pos) {
    if (this.dragging) return;
    this.min = min;
    this.max = max;
    this.pos = Math.min(Math.max(pos, Math.min(min, max)), Math.max(min, max));
    this.placeThumb();
  }

  get length() {
    return this.vertical ? this.el.clientHeight : this.el.clientWidth;
  }

  // The room the thumb moves in, in pixels.
  get travel() {
    return Math.max(0, this.length - 3 * BOX);
  }

  placeThumb(offset) {
    const span = this.max - this.min;
    const hidden = span <= 0 || this.travel <= 0;
    this.thumb.hidden = hidden;
    this.el.classList.toggle('empty', span <= 0);
    if (hidden) return;
    const at = offset ?? Math.round(((this.pos - this.min) / span) * this.travel);
    setStyle(this.thumb, this.vertical ? 'top' : 'left', `${at}px`);
    setStyle(this.thumb, this.vertical ? 'left' : 'top', '0px');
  }

  // Where in the bar a pointer event is, along it.
  along(event) {
    const box = this.el.getBoundingClientRect();
    const scale = (this.vertical ? box.height / this.el.clientHeight : box.width / this.el.clientWidth) || 1;
    return ((this.vertical ? event.clientY - box.top : event.clientX - box.left) / scale);
  }

  press(event) {
    if (event.button !== 0 || this.max - this.min <= 0) return;
    event.preventDefault();
    event.stopPropagation();
    this.el.setPointerCapture(event.pointerId);
    const at = this.along(event);
    if (event.target === this.back || event.target === this.forward) {
      const code = event.target === this.back ? SB_LINEUP : SB_LINEDOWN;
      event.target.classList.add('pressed');
      this.repeat(code);
      return;
    }
    if (event.target === this.thumb) {
      this.dragging = { grab: at - BOX - this.thumbOffset() };
      return;
    }
    const code = at < BOX + this.thumbOffset() ? SB_PAGEUP : SB_PAGEDOWN;
    this.repeat(code);
  }

  thumbOffset() {
    return parseFloat(this.thumb.style[this.vertical ? 'top' : 'left']) || 0;
  }

  repeat(code) {
    this.scroll(code, this.pos);
    this.timer = setTimeout(() => {
      this.timer = setInterval(() => this.scroll(code, this.pos), REPEAT_EVERY_MS);
    }, REPEAT_AFTER_MS);
  }

  drag(event) {
    if (!this.dragging) return;
    const offset = Math.min(Math.max(0, this.along(event) - BOX - this.dragging.grab), this.travel);
    this.dragging.offset = offset;
    this.placeThumb(Math.round(offset));
  }

  release() {
    clearTimeout(this.timer);
    clearInterval(this.timer);
    this.timer = undefined;
    this.back.classList.remove('pressed');
    this.forward.classList.remove('pressed');
    const dragging = this.dragging;
    this.dragging = null;
    if (dragging && dragging.offset !== undefined && this.travel > 0) {
      const pos = this.min + Math.round((dragging.offset / this.travel) * (this.max - this.min));
      this.pos = pos;
      this.scroll(SB_THUMBPOSITION, pos);
    }
  }
}

// The scroll bars of an edit control or a list box (WS_VSCROLL, WS_HSCROLL). They are the
// platform's, as any window's: a click sends `scroll` to the control, which scrolls itself
// (an edit tells its parent EN_VSCROLL or EN_HSCROLL); the range and thumb come with the
// snapshot (`vbar`, `hbar`), and so does where the control's view starts (`view`: the first
// line or entry and the first column), where the element that the browser scrolls is put. When
// the browser scrolls the element by itself (the caret went past its edge), the control is
// told where its view starts now. The mouse wheel sends `wheel`: the control gets the line
// steps of its bar's arrows (Windows 3.1 had no wheel). Drawn at the control's right and
// bottom edges, over its border, in the parent's client area beside the control's element.
//
// The owner gives `place`: `apply(element, line, column, data)` puts the element's view at a
// line and column, and `read(element, data)` gives the line and column the element shows.
export class ControlBars {
  constructor(view, place) {
    this.view = view;
    this.place = place;
    this.vertical = null;
    this.horizontal = null;
    this.target = null;
    this.known = null; // the view that the platform last said, or that the page last told it
    this.applied = null; // the element's scroll offsets where the page last put them
    this.reporting = 0; // views told to the platform whose answers are still on their way
    this.onScroll = () => this.scrolled();
    this.onWheel = (event) => this.wheel(event);
  }

  // Shows the bars that the snapshot gives and puts `target`, the element that scrolls, at
  // the control's view.
  update(data, bordered, target) {
    const container = this.view.parent?.childContainer;
    this.vertical = this.keep(this.vertical, data.vbar && container, true, container);
    this.horizontal = this.keep(this.horizontal, data.hbar && container, false, container);
    const [left, top, width, height] = data.rect;
    const edge = bordered ? 1 : 0;
    const room = (bar) => (bar ? BAR_SIZE - edge : 0);
    setStyle(this.view.el, '--vbar', `${room(this.vertical)}px`);
    setStyle(this.view.el, '--hbar', `${room(this.horizontal)}px`);
    if (this.vertical) {
      placeBar(this.vertical.el, [left + width - BAR_SIZE, top, BAR_SIZE, height - (this.horizontal ? BAR_SIZE - 1 : 0)]);
      this.vertical.show(...data.vbar);
    }
    if (this.horizontal) {
      placeBar(this.horizontal.el, [left, top + height - BAR_SIZE, width - (this.vertical ? BAR_SIZE - 1 : 0), BAR_SIZE]);
      this.horizontal.show(...data.hbar);
    }
    this.attach(target);
    this.data = data;
    const view = data.view ?? [0, 0];
    if (this.reporting > 0) return;
    if (!this.known || view[0] !== this.known[0] || view[1] !== this.known[1]) {
      this.known = view;
      // Once the element has its new text and size laid out.
      this.apply();
      requestAnimationFrame(() => this.apply());
    }
  }

  apply() {
    const t = this.target;
    if (!t || !this.known || this.reporting > 0) return;
    this.place.apply(t, this.known[0], this.known[1], this.data);
    this.applied = [t.scrollTop, t.scrollLeft];
  }

  attach(target) {
    if (this.target === target) return;
    this.target?.removeEventListener('scroll', this.onScroll);
    this.target?.removeEventListener('wheel', this.onWheel);
    this.target = target;
    this.applied = null;
    target?.addEventListener('scroll', this.onScroll, { passive: true });
    target?.addEventListener('wheel', this.onWheel, { passive: false });
  }

  // The browser scrolled the element: the control hears where its view starts now, unless
  // that is where the page put it.
  scrolled() {
    const t = this.target;
    if (!t || !this.data) return;
    if (this.applied && Math.abs(t.scrollTop - this.applied[0]) < 1 && Math.abs(t.scrollLeft - this.applied[1]) < 1) return;
    this.applied = [t.scrollTop, t.scrollLeft];
    const [line, column] = this.place.read(t, this.data);
    if (this.known && line === this.known[0] && column === this.known[1]) return;
    this.known = [line, column];
    this.reporting++;
    this.view.desktop.send({ action: 'view', window: this.view.handle, line, column }).finally(() => {
      this.reporting--;
      // Snapshots that came meanwhile were left alone: the newest one's view holds now (the
      // control may have put the view elsewhere than the page told it, at the end of its text).
      const view = this.data?.view;
      if (this.reporting === 0 && view && (view[0] !== this.known[0] || view[1] !== this.known[1])) {
        this.known = view;
        this.apply();
      }
    });
  }

  wheel(event) {
    if (!event.deltaY || event.ctrlKey) return;
    event.preventDefault();
    this.view.desktop.send({ action: 'wheel', window: this.view.handle, lines: Math.sign(event.deltaY) * WHEEL_LINES });
  }

  keep(bar, want, vertical, container) {
    if (!want) {
      bar?.el.remove();
      return null;
    }
    if (!bar)
      bar = new ScrollBar(vertical, (code, position) =>
        this.view.desktop.send({ action: 'scroll', window: this.view.handle, bar: vertical ? 'vert' : 'horz', code, position }),
      );
    if (bar.el.parentElement !== container) container.append(bar.el);
    // Which control the bar belongs to, for whoever looks at the page.
    bar.el.dataset.control = this.view.data?.id ?? '';
    return bar;
  }

  remove() {
    this.keep(this.vertical, false);
    this.keep(this.horizontal, false);
    this.attach(null);
    this.vertical = this.horizontal = null;
  }
}

// The lines a notch of the wheel scrolls, as later Windows set it.
const WHEEL_LINES = 3;

// The view of an element whose lines are `line` pixels high: a line of the control is a line
// of the element; sideways the control's columns spread over the element's scroll width, and
// so do its rows when the element wraps its lines (the platform counts average characters).
export function lineScrolling(line, wraps = () => false) {
  const spread = (at, max, room) => (max > 0 ? Math.round((at / max) * room) : 0);
  const back = (offset, room, max) => (room > 0 && max > 0 ? Math.round((offset / room) * max) : 0);
  return {
    apply(el, top, left, data) {
      const vmax = data.vbar?.[1] ?? 0;
      el.scrollTop = wraps() ? spread(top, vmax, el.scrollHeight - el.clientHeight) : top * line;
      el.scrollLeft = spread(left, data.hbar?.[1] ?? 0, el.scrollWidth - el.clientWidth);
    },
    read(el, data) {
      const vmax = data.vbar?.[1] ?? 0;
      const top = wraps() ? back(el.scrollTop, el.scrollHeight - el.clientHeight, vmax) : Math.round(el.scrollTop / line);
      return [top, back(el.scrollLeft, el.scrollWidth - el.clientWidth, data.hbar?.[1] ?? 0)];
    },
  };
}

function placeBar(el, rect) {
  place(el, rect);
  setStyle(el, 'z-index', '50000');
}
