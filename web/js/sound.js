// MessageBeep as a short sound: a bright two-note chime for the asterisk, a lower, harsher
// double tone for the exclamation, and a plain beep for the rest. Browsers let a page make
// sound only after the person has used it, so the sound system wakes at the first key or click.
const ASTERISK = 0x40;
const EXCLAMATION = 0x30;

const SOUNDS = {
  [ASTERISK]: { name: 'asterisk', notes: [{ frequency: 1046.5, at: 0, length: 0.12 }, { frequency: 1568, at: 0.09, length: 0.22 }], wave: 'sine' },
  [EXCLAMATION]: { name: 'exclamation', notes: [{ frequency: 440, at: 0, length: 0.1 }, { frequency: 330, at: 0.12, length: 0.16 }], wave: 'square' },
  default: { name: 'beep', notes: [{ frequency: 880, at: 0, length: 0.12 }], wave: 'triangle' },
};

export class Sounds {
  constructor(onPlayed) {
    this.context = null;
    this.onPlayed = onPlayed;
    // Waking a running context again is not free (it asks the audio thread), and it would
    // come with every key and click.
    const wake = () => {
      const AudioContextClass = window.AudioContext ?? window.webkitAudioContext;
      if (!this.context && AudioContextClass) this.context = new AudioContextClass();
      if (this.context?.state === 'suspended') this.context.resume?.();
    };
    window.addEventListener('pointerdown', wake, { capture: true });
    window.addEventListener('keydown', wake, { capture: true });
  }

  play(type) {
    const sound = SOUNDS[type] ?? SOUNDS.default;
    this.onPlayed(sound.name);
    const context = this.context;
    if (!context) return;
    const start = context.currentTime + 0.01;
    for (const note of sound.notes) {
      const oscillator = context.createOscillator();
      const volume = context.createGain();
      oscillator.type = sound.wave;
      oscillator.frequency.value = note.frequency;
      volume.gain.setValueAtTime(0.0001, start + note.at);
      volume.gain.exponentialRampToValueAtTime(0.2, start + note.at + 0.01);
      volume.gain.exponentialRampToValueAtTime(0.0001, start + note.at + note.length);
      oscillator.connect(volume).connect(context.destination);
      oscillator.start(start + note.at);
      oscillator.stop(start + note.at + note.length + 0.02);
    }
  }
}
