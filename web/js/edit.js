// Edit controls. The browser edits the text in its own field and hands each new text over as
// typed; the platform applies the control's rules (limit, upper case), and the field then
// shows the text as the control keeps it. A long multiline text comes a part at a time
// (long_text.js).
import { LongText } from './long_text.js';
import { ControlBars, lineScrolling } from './scroll_bar.js';
import { View } from './view.js';
import { element } from './text.js';

const ES_CENTER = 0x1;
const ES_RIGHT = 0x2;
const ES_MULTILINE = 0x4;
const ES_UPPERCASE = 0x8;
const ES_LOWERCASE = 0x10;
const ES_PASSWORD = 0x20;
const ES_AUTOHSCROLL = 0x80;
const ES_READONLY = 0x800;
const WS_BORDER = 0x00800000;
const WS_HSCROLL = 0x00100000;
const LINE_HEIGHT = 13;

export class Edit extends View {
  create(data) {
    const box = element('div', 'control edit');
    this.multiline = (data.style & ES_MULTILINE) !== 0;
    this.field = element(this.multiline ? 'textarea' : 'input', 'field');
    if (!this.multiline) this.field.type = data.style & ES_PASSWORD ? 'password' : 'text';
    this.field.spellcheck = false;
    this.field.autocomplete = 'off';
    this.field.setAttribute('autocapitalize', 'off');
    this.field.dataset.handle = data.handle;
    this.pending = 0;
    this.field.addEventListener('input', () => this.typed());
    // A click into the field gives the program's focus to the control, as the mouse does.
    // Where the click put the caret goes with it, once the browser has put it there.
    // (The button may come up outside the field, after a drag that selects.)
    this.field.addEventListener('mousedown', () => {
      this.clicking = true;
      document.addEventListener('mouseup', () => this.clicked(), { once: true });
    });
    const lines = lineScrolling(LINE_HEIGHT, () => this.field.classList.contains('wraps'));
    // A long text scrolls down its scroller and sideways in its field.
    const longLines = {
      apply: (el, top, left, data) => {
        const { range, lines: rows } = this.long.ranges();
        el.scrollTop = rows > 0 ? (top / rows) * range : 0;
        lines.apply(this.field, this.field.scrollTop / LINE_HEIGHT, left, { ...data, vbar: null });
      },
      read: (el, data) => [Math.round(this.long.topLine()), lines.read(this.field, data)[1]],
    };
    this.bars = new ControlBars(this, {
      apply: (...args) => (this.long ? longLines : lines).apply(...args),
      read: (...args) => (this.long ? longLines : lines).read(...args),
    });
    box.append(this.field);
    return box;
  }

  clicked() {
    if (!this.clicking) return;
    this.clicking = false;
    const input = { action: 'focus', window: this.handle };
    if (!this.long && document.activeElement === this.field) input.caret = [this.field.selectionStart, this.field.selectionEnd].map((at) => this.offsetInText(at));
    this.desktop.send(input);
  }

  // An offset in the field's value as an offset in the control's text, whose lines end with
  // CR LF in a multiline control.
  offsetInText(at) {
    if (!this.multiline) return at;
    const before = this.field.value.slice(0, at);
    return at + (before.match(/\n/g)?.length ?? 0);
  }

  typed() {
    if (this.long) {
      this.long.typed();
      return;
    }
    this.pending++;
    this.desktop.send({ action: 'type', window: this.handle, text: this.field.value }).finally(() => {
      this.pending--;
      if (this.pending === 0 && this.data) this.showText(this.data, false);
    });
  }

  render(data) {
    const style = data.style;
    this.el.classList.toggle('bordered', (style & WS_BORDER) !== 0);
    this.field.classList.toggle('upper', (style & ES_UPPERCASE) !== 0);
    this.field.classList.toggle('lower', (style & ES_LOWERCASE) !== 0);
    // A multiline edit that neither scrolls sideways nor has a horizontal scroll bar wraps its
    // lines at the control's width, as on Windows.
    this.field.classList.toggle('wraps', this.multiline && (style & (ES_AUTOHSCROLL | WS_HSCROLL)) === 0);
    this.field.style.textAlign = style & ES_CENTER ? 'center' : style & ES_RIGHT ? 'right' : 'left';
    this.field.readOnly = (style & ES_READONLY) !== 0;
    this.field.disabled = !data.enabled;
    this.field.setAttribute('aria-label', `edit ${data.id}`);
    if (data.lines) {
      // The limit counts the whole text, of which the field holds a part.
      this.field.removeAttribute('maxlength');
      if (!this.long) {
        this.long = new LongText(this);
        this.el.append(this.long.element);
      }
      this.long.update(data.lines);
      this.updateBars(data);
      return;
    }
    if (this.long) {
      this.long.detach();
      this.long = null;
      this.el.append(this.field);
    }
    if (typeof data.limit === 'number' && data.limit > 0) this.field.maxLength = data.limit;
    this.showText(data, true);
    this.updateBars(data);
  }

  updateBars(data) {
    this.el.classList.toggle('with-bars', Boolean(data.vbar || data.hbar));
    // Only a multiline edit scrolls its lines.
    const target = !this.multiline ? null : data.lines ? this.long?.element ?? null : this.field;
    this.bars.update(data, (data.style & WS_BORDER) !== 0, target);
  }

  remove() {
    this.bars.remove();
    super.remove();
  }

  // The control's text, unless the person is still typing (the answers to what was typed
  // are on their way); keeps the caret where it was.
  showText(data, fromSnapshot) {
    if (this.pending > 0) return;
    const text = this.multiline ? data.text.replace(/\r\n/g, '\n') : data.text;
    const selection = data.selection ?? [0, 0];
    const selectionMoved = fromSnapshot && String(selection) !== String(this.shownSelection);
    this.shownSelection = selection;
    if (this.field.value !== text) {
      const caret = this.field.selectionStart;
      // A text that the program set (typing is not on its way) shows from its top, as
      // WM_SETTEXT leaves a multiline edit control.
      const fromProgram = fromSnapshot && this.multiline;
      this.field.value = text;
      if (fromProgram) {
        this.field.scrollTop = 0;
        this.field.scrollLeft = 0;
      }
      if (document.activeElement === this.field && !fromProgram) {
        const at = Math.min(caret ?? text.length, text.length);
        this.field.setSelectionRange(at, at);
      }
      if (this.focused && fromSnapshot) this.selectAsControl(selection);
    } else if (selectionMoved && this.focused && document.activeElement === this.field) {
      this.selectAsControl(selection);
    }
  }

  selectAsControl([start, end]) {
    // The control counts CR LF line ends as two; the field has LF alone.
    if (this.multiline && this.data?.text) {
      const crs = (at) => this.data.text.slice(0, at).split('\r\n').length - 1;
      start -= crs(start);
      end -= crs(end);
    }
    const length = this.field.value.length;
    this.field.setSelectionRange(Math.min(start, length), Math.min(end, length));
  }

  takeFocus() {
    // A click into the field has put the caret where the person clicked: it stays there (the
    // click tells the control so).
    if (document.activeElement === this.field && this.clicking) return;
    if (document.activeElement !== this.field) this.field.focus({ preventScroll: true });
    // A long text's selection counts in the whole text, not in the part the field holds.
    if (!this.long) this.selectAsControl(this.data.selection ?? [0, 0]);
  }
}
