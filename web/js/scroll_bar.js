// A Windows 3.1 scroll bar, drawn by the page: an arrow box at each end, the gray trough and
// the thumb. A press on an arrow scrolls a line (again and again while it is held), on the
// trough a page towards the press, and the thumb is dragged; what that does is the owner's:
// `scroll(code, position)` with Windows' SB_ codes. The owner tells it the range and where
// the thumb is (`show`).
import { element, setStyle } from './text.js';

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

// Keeps a scroll bar in step with an element that the browser scrolls (an edit field, a list),
// and scrolls the element when the bar is used: a line is `line` pixels, a page the view.
export class ElementScrollBar {
  constructor(vertical, line) {
    this.vertical = vertical;
    this.line = line;
    this.target = null;
    this.bar = new ScrollBar(vertical, (code, pos) => this.use(code, pos));
    this.onScroll = () => this.follow();
  }

  get el() {
    return this.bar.el;
  }

  // The element that scrolls.
  attach(target) {
    if (this.target === target) return;
    this.target?.removeEventListener('scroll', this.onScroll);
    this.target = target;
    target?.addEventListener('scroll', this.onScroll, { passive: true });
  }

  follow() {
    const t = this.target;
    if (!t) return;
    const range = this.vertical ? t.scrollHeight - t.clientHeight : t.scrollWidth - t.clientWidth;
    this.bar.show(0, Math.max(0, range), this.vertical ? t.scrollTop : t.scrollLeft);
  }

  use(code, pos) {
    const t = this.target;
    if (!t) return;
    const view = this.vertical ? t.clientHeight : t.clientWidth;
    const page = Math.max(this.line, Math.floor(view / this.line) * this.line - this.line);
    const now = this.vertical ? t.scrollTop : t.scrollLeft;
    const next =
      code === SB_LINEUP ? now - this.line
      : code === SB_LINEDOWN ? now + this.line
      : code === SB_PAGEUP ? now - page
      : code === SB_PAGEDOWN ? now + page
      : pos;
    if (this.vertical) t.scrollTop = next;
    else t.scrollLeft = next;
    this.follow();
  }
}

// The scroll bars of an edit control or a list box (WS_VSCROLL, WS_HSCROLL): drawn at the
// control's right and bottom edges, over its border, in the parent's client area beside the
// control's own element, and scrolling the element that the browser scrolls.
export class ControlBars {
  constructor(view, line) {
    this.view = view;
    this.line = line;
    this.vertical = null;
    this.horizontal = null;
  }

  // Shows the bars that the style asks for on the control's rectangle; `target` scrolls.
  update(rect, wantVertical, wantHorizontal, bordered, target) {
    const container = this.view.parent?.childContainer;
    this.vertical = this.keep(this.vertical, wantVertical && container, true, container);
    this.horizontal = this.keep(this.horizontal, wantHorizontal && container, false, container);
    const [left, top, width, height] = rect;
    const edge = bordered ? 1 : 0;
    const room = (want) => (want ? BAR_SIZE - edge : 0);
    const vroom = room(this.vertical);
    const hroom = room(this.horizontal);
    setStyle(this.view.el, '--vbar', `${vroom}px`);
    setStyle(this.view.el, '--hbar', `${hroom}px`);
    if (this.vertical) {
      placeBar(this.vertical.el, [left + width - BAR_SIZE, top, BAR_SIZE, height - (this.horizontal ? BAR_SIZE - 1 : 0)]);
      this.vertical.attach(target);
    }
    if (this.horizontal) {
      placeBar(this.horizontal.el, [left, top + height - BAR_SIZE, width - (this.vertical ? BAR_SIZE - 1 : 0), BAR_SIZE]);
      this.horizontal.attach(target);
    }
    if (this.vertical || this.horizontal) requestAnimationFrame(() => this.follow());
  }

  keep(bar, want, vertical, container) {
    if (!want) {
      bar?.attach(null);
      bar?.el.remove();
      return null;
    }
    if (!bar) bar = new ElementScrollBar(vertical, this.line);
    if (bar.el.parentElement !== container) container.append(bar.el);
    return bar;
  }

  follow() {
    this.vertical?.follow();
    this.horizontal?.follow();
  }

  remove() {
    this.keep(this.vertical, false);
    this.keep(this.horizontal, false);
    this.vertical = this.horizontal = null;
  }
}

function placeBar(el, [left, top, width, height]) {
  setStyle(el, 'left', `${left}px`);
  setStyle(el, 'top', `${top}px`);
  setStyle(el, 'width', `${Math.max(0, width)}px`);
  setStyle(el, 'height', `${Math.max(0, height)}px`);
  setStyle(el, 'z-index', '50000');
}
