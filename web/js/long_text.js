// A long multiline text, shown a part at a time (host/web/web_long_text.h): the snapshot says
// only how many lines the text has and its revision, and the page asks win for the lines round
// its scroll position. A scroller as tall as all the lines gives the scroll bar; the text field
// stays in view at its top and holds the lines asked for, scrolled to the line at the top of
// the view. Typing hands over the new text of the lines that the field holds.
import { element, setStyle } from './text.js';

const LINE_HEIGHT = 13;
// Lines asked for above and below the visible ones, and how near the edge of those the view
// may come before the next ones are asked for.
const MARGIN_LINES = 200;
const NEAR_EDGE_LINES = 60;
// Browsers cap an element's height (Chromium near 33.5 million pixels); a text taller than
// this scrolls in proportion instead of a line's height at a time.
const TALLEST_SCROLLER = 30000000;

export class LongText {
  constructor(edit) {
    this.edit = edit;
    this.field = edit.field;
    this.scroller = element('div', 'long-text');
    this.spacer = element('div', 'long-text-spacer');
    this.scroller.append(this.field, this.spacer);
    this.total = 1; // the text's lines, as the newest snapshot or answer said
    this.revision = -1; // the text's revision, as the newest snapshot said
    this.first = 0; // the text's line that the field's first line is
    this.held = 0; // how many of the text's lines the field holds
    this.heldRevision = -2; // the revision that the field's lines are of
    this.lastSent = null;
    this.inFlight = false;
    this.askAgain = false;
    this.fieldPlacedAt = null; // where the page last scrolled the field to
    this.onScroll = () => this.follow();
    this.onFieldScroll = () => this.fieldScrolled();
    this.scroller.addEventListener('scroll', this.onScroll);
    this.field.addEventListener('scroll', this.onFieldScroll);
  }

  get element() {
    return this.scroller;
  }

  // Gives the field back to the edit control's box: the text is short again.
  detach() {
    this.scroller.removeEventListener('scroll', this.onScroll);
    this.field.removeEventListener('scroll', this.onFieldScroll);
    this.scroller.remove();
  }

  // A snapshot's {count, revision}.
  update(lines) {
    this.total = lines.count;
    this.revision = lines.revision;
    this.size();
    // While typing is on its way, its answers bring the text's new revision; the lines are
    // asked for again once the last one is in.
    if (this.edit.pending > 0) return;
    if (this.heldRevision !== this.revision) this.fetch();
    else this.follow();
  }

  size() {
    setStyle(this.spacer, 'height', `${Math.max(0, this.ranges().range)}px`);
  }

  get visibleLines() {
    return Math.max(1, Math.ceil(this.field.clientHeight / LINE_HEIGHT));
  }

  // The scroller's scroll range, and the lines that can be at the top of the view. The view is
  // the field's, less its own horizontal scroll bar: the scroller's content is all the lines and
  // that bar, so that, short of the tallest scroller, a line's height of scrolling is a line.
  ranges() {
    const view = this.field.clientHeight;
    const bar = this.scroller.clientHeight - view;
    const range = Math.min(this.total * LINE_HEIGHT + bar, TALLEST_SCROLLER) - this.scroller.clientHeight;
    const lines = Math.max(0, this.total - view / LINE_HEIGHT);
    return { range, lines };
  }

  // The line at the top of the view, with the part of a line scrolled past.
  topLine() {
    const { range, lines } = this.ranges();
    return range > 0 ? Math.min(lines, (this.scroller.scrollTop / range) * lines) : 0;
  }

  // Shows the lines at the scroll position when the field holds them; asks for them (or for
  // the next ones, when the view comes near the edge of those it holds) otherwise.
  follow() {
    const top = this.topLine();
    const line = Math.floor(top);
    const end = Math.min(this.total, line + this.visibleLines);
    const holds = this.heldRevision === this.revision && line >= this.first && end <= this.first + this.held;
    if (holds) {
      this.field.scrollTop = (top - this.first) * LINE_HEIGHT;
      this.fieldPlacedAt = this.field.scrollTop;
    }
    const nearTop = this.first > 0 && line - this.first < NEAR_EDGE_LINES;
    const nearEnd = this.first + this.held < this.total && this.first + this.held - end < NEAR_EDGE_LINES;
    if (!holds || nearTop || nearEnd) this.fetch();
  }

  // The field scrolled by itself (the caret moved past its edge): the scroller follows. The
  // browser tells of a scroll a frame later: the field's scroll where the page put it is no
  // news, and followed then it would take the scroller back from where the person (or the
  // page) moved it meanwhile.
  fieldScrolled() {
    if (this.heldRevision !== this.revision) return;
    if (this.fieldPlacedAt !== null && Math.abs(this.field.scrollTop - this.fieldPlacedAt) < 1) return;
    const { range, lines } = this.ranges();
    if (range <= 0 || lines <= 0) return;
    const top = this.first + this.field.scrollTop / LINE_HEIGHT;
    this.scroller.scrollTop = (top / lines) * range;
  }

  // Asks for the lines round the scroll position; one request at a time, the newest position
  // winning.
  async fetch() {
    if (this.inFlight) {
      this.askAgain = true;
      return;
    }
    this.inFlight = true;
    const top = Math.floor(this.topLine());
    const first = Math.max(0, top - MARGIN_LINES);
    const count = this.visibleLines + 2 * MARGIN_LINES;
    const answer = await this.edit.desktop.fetchLines(this.edit.handle, first, count);
    this.inFlight = false;
    // Lines of another revision than the newest snapshot names are not put in: asked for
    // before a keystroke and answered after it, they would take the keystroke back (and a
    // field that lost it would send its text without it). The snapshot of a newer text
    // brings its lines in turn.
    if (answer && this.edit.pending === 0 && answer.revision === this.revision) this.show(answer);
    if (this.askAgain) {
      this.askAgain = false;
      this.follow();
    }
  }

  // Puts the lines of an answer into the field, keeping the caret on its line of the text.
  show(answer) {
    const caret = this.caretLine();
    const text = answer.lines.join('\n');
    this.first = answer.first;
    this.held = answer.lines.length;
    this.heldRevision = answer.revision;
    this.total = answer.count;
    this.size();
    if (this.field.value !== text) {
      this.field.value = text;
      if (caret) this.placeCaret(caret);
    }
    this.follow();
  }

  // The caret as a line of the text and a column, when the field has the browser's focus.
  caretLine() {
    if (document.activeElement !== this.field) return null;
    const before = this.field.value.slice(0, this.field.selectionStart);
    const lineStart = before.lastIndexOf('\n') + 1;
    return { line: this.first + before.split('\n').length - 1, column: before.length - lineStart };
  }

  placeCaret({ line, column }) {
    if (line < this.first || line >= this.first + this.held) return;
    const lines = this.field.value.split('\n');
    let at = 0;
    for (let i = 0; i < line - this.first; i++) at += lines[i].length + 1;
    at += Math.min(column, lines[line - this.first].length);
    this.field.setSelectionRange(at, at);
  }

  // The person typed: the field's text becomes the text of the lines it held. The input is made
  // when its turn comes, so that it carries the newest text and the revision that the answer
  // to the typing before it brought.
  typed() {
    this.edit.pending++;
    this.edit.desktop
      .send(() => {
        const text = this.field.value;
        if (text === this.lastSent) return null;
        const input = {
          action: 'type',
          window: this.edit.handle,
          text,
          first: this.first,
          count: this.held,
          revision: this.revision,
        };
        this.lastSent = text;
        this.held = text.split('\n').length;
        this.heldRevision = -2;
        return input;
      })
      .finally(() => {
        this.edit.pending--;
        if (this.edit.pending === 0) {
          this.lastSent = null;
          this.fetch();
        }
      });
  }
}
