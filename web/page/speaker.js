// The page's speaker: square waves through WebAudio, one after the other, as the machine paces
// them, and the Sound button that mutes them. WebAudio may start only after a person's action,
// so it starts with the first key or click on the canvas.
'use strict';

(function () {
  const page = window.Module.page;
  const canvas = document.getElementById('screen');
  const soundButton = document.getElementById('sound');

  const speaker = {
    audio: null,
    volume: null,
    queueEnd: 0,
    sounding: new Set(),
    heard: 0,  // tones handed to WebAudio
    muted: localStorage.getItem('quillwork-muted') === 'yes',
    failed: false,
    start: function () {
      if (this.audio || this.failed || !window.AudioContext) return;
      try {
        this.audio = new AudioContext();
      } catch (error) {  // the program goes on without its tones
        this.failed = true;
        page.tell('This browser would not give the page its sound (' + (error.message || error) + '): the program runs silent.');
        return;
      }
      this.volume = this.audio.createGain();
      this.volume.gain.value = this.muted ? 0 : 0.12;
      this.volume.connect(this.audio.destination);
    },
    mute: function (muted) {
      this.muted = muted;
      localStorage.setItem('quillwork-muted', muted ? 'yes' : 'no');
      if (this.volume) this.volume.gain.value = muted ? 0 : 0.12;
      soundButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    },
    // A tone is heard a little after the machine plays it, so that the next one, played when
    // the machine's clock says this one ends, joins it without a gap.
    lead: 0.03,
    play: function (frequency, seconds) {
      const audio = this.audio;
      if (!audio) return;
      const now = audio.currentTime;
      if (seconds === 0) {
        for (const tone of this.sounding) tone.stop();
        this.sounding.clear();
        this.queueEnd = now;
        return;
      }
      const start = Math.max(this.queueEnd, now + this.lead);
      if (frequency >= 37 && frequency < audio.sampleRate / 2) {
        const tone = audio.createOscillator();
        tone.type = 'square';
        tone.frequency.value = frequency;
        tone.connect(this.volume);
        tone.start(start);
        tone.stop(start + seconds);
        this.sounding.add(tone);
        ++this.heard;
        const sounding = this.sounding;
        tone.onended = function () { sounding.delete(tone); };
      }
      this.queueEnd = start + seconds;
    },
  };
  soundButton.addEventListener('click', function () {
    speaker.mute(!speaker.muted);
    canvas.focus();
  });
  speaker.mute(speaker.muted);

  page.speaker = speaker;
  page.tones = [];  // [frequency in Hz, seconds] of every tone the machine played
  page.tone = function (frequency, seconds) {
    page.tones.push([frequency, seconds]);
    speaker.play(frequency, seconds);
  };
})();
