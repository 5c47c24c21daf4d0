// The page's line to win: a long poll that comes back as soon as the screen changes, and the
// person's input, sent one at a time in the order it was made. Every answer carries the whole
// screen with a version number; the newest one wins. Inputs go over a WebSocket while one is
// open (its answer comes sooner: the browser sets up no request for it), else as requests.

const RETRY_AFTER_MS = 1000;
// A socket that cannot be opened is tried again less and less often, down to this.
const SOCKET_RETRY_LONGEST_MS = 30000;
// How often an ended page tries its address again, to come back when a session serves it.
const COME_BACK_EVERY_MS = 2000;

// An answer's JSON, read as its bytes come in. Response.json() waits for the network's word
// that the body has ended, which Chromium gives in a task of its own about a millisecond
// after the last bytes; an answer that says its length is done when that many bytes are in.
export async function bodyJson(response) {
  const length = Number(response.headers.get('Content-Length') ?? NaN);
  if (!response.body || response.headers.has('Content-Encoding') || !Number.isSafeInteger(length) || length <= 0)
    return response.json();
  const reader = response.body.getReader();
  const bytes = new Uint8Array(length);
  let received = 0;
  while (received < length) {
    const { value, done } = await reader.read();
    if (done) break;
    if (received + value.length > length) throw new Error('an answer longer than it said');
    bytes.set(value, received);
    received += value.length;
  }
  reader.releaseLock();
  if (received < length) throw new Error('an answer cut short');
  return JSON.parse(new TextDecoder().decode(bytes));
}

export class Connection {
  constructor(onState, onLost) {
    this.onState = onState;
    this.onLost = onLost;
    this.version = 0;
    this.inputs = Promise.resolve();
    this.ended = false;
    this.socket = null;
    this.socketRetryMs = RETRY_AFTER_MS;
    // What waits for the socket's next answer (one input at a time is sent).
    this.awaitingAnswer = null;
    // The answer to an input brings the screen as the input left it; the server leaves that
    // screen out of this page's long poll, which it knows by this id.
    this.id = [...crypto.getRandomValues(new Uint8Array(8))].map((byte) => byte.toString(16).padStart(2, '0')).join('');
  }

  start() {
    this.poll();
    this.openSocket();
  }

  openSocket() {
    if (this.ended || typeof WebSocket === 'undefined') return;
    const address = new URL(`api/socket?client=${this.id}`, document.baseURI);
    address.protocol = address.protocol === 'https:' ? 'wss:' : 'ws:';
    const socket = new WebSocket(address);
    let opened = false;
    socket.addEventListener('open', () => {
      opened = true;
      this.socket = socket;
      this.socketRetryMs = RETRY_AFTER_MS;
    });
    socket.addEventListener('message', (event) => this.takeAnswer(event.data));
    socket.addEventListener('close', () => {
      if (this.socket === socket) this.socket = null;
      // An input sent on it may or may not have been taken: it counts as not taken.
      if (opened) this.takeAnswer(null);
      // Requests carry the inputs until another socket opens.
      if (this.ended) return;
      setTimeout(() => this.openSocket(), this.socketRetryMs);
      if (!opened) this.socketRetryMs = Math.min(2 * this.socketRetryMs, SOCKET_RETRY_LONGEST_MS);
    });
  }

  takeAnswer(text) {
    const waiting = this.awaitingAnswer;
    this.awaitingAnswer = null;
    waiting?.(text);
  }

  async poll() {
    while (!this.ended) {
      try {
        const response = await fetch(`api/state?since=${this.version}&client=${this.id}`, { cache: 'no-store' });
        if (response.status === 403) {
          this.lose('This address no longer opens the session (its token is not the one win printed).');
          return;
        }
        if (!response.ok) throw new Error(`state: ${response.status}`);
        if (this.isNews(response)) this.accept(await bodyJson(response));
        else await response.body?.cancel();
      } catch (error) {
        if (this.ended) return;
        // win is gone or restarting: one try a second until it answers or the page is closed.
        await new Promise((resolve) => setTimeout(resolve, RETRY_AFTER_MS));
        if (!(await this.reachable())) {
          this.lose('The session has ended: win is no longer running.');
          return;
        }
      }
    }
  }

  async reachable() {
    try {
      return (await fetch('api/ping', { cache: 'no-store' })).ok;
    } catch {
      return false;
    }
  }

  // Sends one input ({action, window, ...}); inputs go in order, each after the last answered.
  // The input may be a function that makes it when its turn comes (null: nothing to send).
  // Resolves to whether the window took it.
  send(input) {
    const sent = this.inputs.then(async () => {
      if (this.ended) return false;
      const made = typeof input === 'function' ? input() : input;
      if (!made) return false;
      if (this.socket && this.socket.readyState === this.socket.OPEN) return this.sendOnSocket(made);
      try {
        const response = await fetch(`api/input?client=${this.id}`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(made),
        });
        if (!response.ok) return false;
        const taken = response.headers.get('X-Input-Taken') === '1';
        if (this.isNews(response)) this.accept((await bodyJson(response)).state);
        else await response.body?.cancel();
        return taken;
      } catch {
        return false;
      }
    });
    this.inputs = sent;
    return sent;
  }

  async sendOnSocket(input) {
    const text = await new Promise((resolve) => {
      this.awaitingAnswer = resolve;
      this.socket.send(JSON.stringify(input));
    });
    if (text === null) return false;
    try {
      const answer = JSON.parse(text);
      if (answer.state) this.accept(answer.state);
      return answer.taken === true;
    } catch {
      return false;
    }
  }

  // Lines [first, first + count) of a long edit text: {revision, count, first, lines}, or null.
  async lines(window, first, count) {
    try {
      const response = await fetch(`api/lines?window=${window}&first=${first}&count=${count}`, { cache: 'no-store' });
      return response.ok ? await response.json() : null;
    } catch {
      return null;
    }
  }

  // The text of a document printed, or null when it is gone.
  async printed(sequence) {
    try {
      const response = await fetch(`api/printed?sequence=${sequence}`, { cache: 'no-store' });
      return response.ok ? await response.text() : null;
    } catch {
      return null;
    }
  }

  // The long poll and the answer to an input often bring the same screen: it is read and
  // drawn once.
  isNews(response) {
    const version = Number(response.headers.get('X-Screen-Version'));
    return !(version <= this.version);
  }

  accept(state) {
    if (!state || state.version <= this.version) return;
    this.version = state.version;
    this.onState(state);
    if (state.ended) this.lose('The session has ended.');
  }

  lose(message) {
    if (this.ended) return;
    this.ended = true;
    this.socket?.close();
    this.onLost(message);
    this.comeBack();
  }

  // Tries the address again until a session serves it (win started again on the same machine
  // and port keeps its token), then loads the page afresh. The session that ended answers for
  // a moment after its last screen, which says so: only a screen of a live session counts.
  async comeBack() {
    for (;;) {
      await new Promise((resolve) => setTimeout(resolve, COME_BACK_EVERY_MS));
      try {
        const response = await fetch(`api/state?since=0&client=${this.id}`, { cache: 'no-store' });
        if (response.ok && !(await response.json()).ended) break;
      } catch {
        // Not served yet.
      }
    }
    location.reload();
  }
}
