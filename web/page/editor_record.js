// editor_record.js -- "record video": the canvas and the music into a WebM while the intro plays
// from its first frame, offered as a download when stopped (or when the show ends), seekable: with
// the duration and the index that MediaRecorder, writing as it goes, leaves out (webm_seekable.js).
// The file is named after the intro's title.
import { element } from './editor_fields.js';

// The button and the recording's link; stop() ends a recording under way (the show has ended).
export function record_box(host) {
  const button = element('button', { id: 'record', type: 'button' }, 'record video');
  const link = element('a', { id: 'recording', download: recording_name(), href: '#' }, '');
  link.hidden = true;
  const recorder = video_recorder(host, button, link);
  button.addEventListener('click', recorder.toggle);
  return { box: element('div', { class: 'field' }, button, ' ', link), stop: recorder.stop };
}

// The page's title (a kit's, or the title being edited, as the page shows it) as a file name that
// any system takes: letters, digits, '-' and '_', the rest one '-'; "copperline" when none is left.
export function recording_name(title = document.title) {
  const name = title
    .normalize('NFKD') // Å as A and its ring, which goes
    .replace(/\p{M}/gu, '')
    .replace(/[^A-Za-z0-9_-]+/g, '-')
    .replace(/^-+|-+$/g, '');
  return `${name || 'copperline'}.webm`;
}

// The recorder starts before the show restarts, so that the restart's first frame, presented at
// the next animation frame, is the recording's first.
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
    // A key frame each second, each opening a cluster that the index points at: a player seeks to
    // within a second (a browser that does not know the option makes fewer).
    const options = { videoKeyFrameIntervalDuration: 1000, ...(type ? { mimeType: type } : {}) };
    recorder = new MediaRecorder(new MediaStream(tracks), options);
    const chunks = [];
    recorder.addEventListener('dataavailable', (e) => chunks.push(e.data));
    recorder.addEventListener('stop', async () => {
      player.gain.disconnect(tap);
      for (const track of tracks) track.stop();
      recorder = null;
      button.textContent = 'record video';
      offer(link, await seekable(new Blob(chunks, { type: 'video/webm' })));
    });
    recorder.start(1000);
    button.textContent = 'stop recording';
    await host.restart(); // from the intro's first frame
  }
  return { toggle, stop };
}

// The recording with its duration and index; as recorded when it cannot be read (it still plays).
// The container's code comes only when a recording has ended: most editing records nothing.
async function seekable(video) {
  try {
    const { seekable_webm } = await import('./webm_seekable.js');
    return new Blob(seekable_webm(new Uint8Array(await video.arrayBuffer())), { type: 'video/webm' });
  } catch {
    return video;
  }
}

// The recording as the link's download, in place of the one before.
function offer(link, video) {
  if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(video);
  link.download = recording_name();
  link.textContent = `download ${link.download} (${(video.size / 1048576).toFixed(1)} MB)`;
  link.hidden = false;
  link.focus();
}
