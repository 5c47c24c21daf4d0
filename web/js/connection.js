// The page's line to win: a long poll that comes back as soon as the screen changes, and the
// person's input, sent one at a time in the order it was made. Every answer carries the whole
// screen with a version number; the newest one wins.

const RETRY_AFTER_MS = 1000;

export class Connection {
  constructor(onState, onLost) {
    this.onState = onState;
    this.onLost = onLost;
    this.version = 0;
    this.inputs = Promise.resolve();
    this.ended = false;
  }

  start() {
    this.poll();
  }

  async poll() {
    while (!this.ended) {
      try {
        const response = await fetch(`api/state?since=${this.version}`, { cache: 'no-store' });
        if (response.status === 403) {
          this.lose('This address no longer opens the session (its token is not the one win printed).');
          return;
        }
        if (!response.ok) throw new Error(`state: ${response.status}`);
        this.accept(await response.json());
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
  // Resolves to whether the window took it.
  send(input) {
    const sent = this.inputs.then(async () => {
      if (this.ended) return false;
      try {
        const response = await fetch('api/input', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(input),
        });
        if (!response.ok) return false;
        const answer = await response.json();
        this.accept(answer.state);
        return answer.taken;
      } catch {
        return false;
      }
    });
    this.inputs = sent;
    return sent;
  }

  accept(state) {
    if (!state || state.version < this.version) return;
    this.version = state.version;
    this.onState(state);
    if (state.ended) this.lose('The session has ended.');
  }

  lose(message) {
    if (this.ended) return;
    this.ended = true;
    this.onLost(message);
  }
}
