// editor_record.js -- "record video": the canvas and the music into a WebM while the intro plays
// from its start, offered as a download when stopped (or when the show ends).
import { element } from './editor_fields.js';

// The button and the recording's link; stop() ends a recording under way (the show has ended).
export function record_box(host) {
  const button = element('button', { id: 'record', type: 'button' }, 'record video');
  const link = element('a', { id: 'recording', download: 'copperline.webm', href: '#' }, '');
  link.hidden = true;
  const recorder = video_recorder(host, button, link);
  button.addEventListener('click', recorder.toggle);
  return { box: element('div', { class: 'field' }, button, ' ', link), stop: recorder.stop };
}

function video_recorder(host, button, link) {
  let recorder = null; // the MediaRecorder while recording
  const stop = () => recorder?.stop();
  async function toggle() {
    if (recorder) {
      stop();
      return;
    }
    const { audio, player } = host.sound();
    const tap = audio.createMediaStreamDestination();
    player.gain.connect(tap);
    const tracks = [...host.canvas.captureStream(60).getVideoTracks(), ...tap.stream.getAudioTracks()];
    const type = ['video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus', 'video/webm'].find((t) =>
      MediaRecorder.isTypeSupported(t),
    );
    recorder = new MediaRecorder(new MediaStream(tracks), type ? { mimeType: type } : {});
    const chunks = [];
    recorder.addEventListener('dataavailable', (e) => chunks.push(e.data));
    recorder.addEventListener('stop', () => {
      player.gain.disconnect(tap);
      for (const track of tracks) track.stop();
      offer(link, new Blob(chunks, { type: 'video/webm' }));
      button.textContent = 'record video';
      recorder = null;
    });
    recorder.start(1000);
    button.textContent = 'stop recording';
    await host.restart(); // from the intro's first frame
  }
  return { toggle, stop };
}

// The recording as the link's download, in place of the one before.
function offer(link, video) {
  if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(video);
  link.textContent = `download copperline.webm (${(video.size / 1048576).toFixed(1)} MB)`;
  link.hidden = false;
  link.focus();
}
