// webm_seekable.js -- a recording made seekable. MediaRecorder writes its WebM as it goes, with
// neither a duration nor an index, and with clusters of unknown size; this writes in what a muxer
// that knows the whole file writes: a SeekHead at the segment's start naming the segment's parts,
// the Info with its Duration (the last block's time), and before the first cluster the Cues, a
// point at each cluster that opens on a video key frame. The clusters stay as they are.

const ids = {
  segment: 0x18538067,
  seek_head: 0x114d9b74,
  seek: 0x4dbb,
  seek_id: 0x53ab,
  seek_position: 0x53ac,
  info: 0x1549a966,
  duration: 0x4489,
  tracks: 0x1654ae6b,
  track_entry: 0xae,
  track_number: 0xd7,
  track_type: 0x83,
  cluster: 0x1f43b675,
  timecode: 0xe7,
  simple_block: 0xa3,
  cues: 0x1c53bb6b,
  cue_point: 0xbb,
  cue_time: 0xb3,
  cue_track_positions: 0xb7,
  cue_track: 0xf7,
  cue_cluster_position: 0xf1,
};
// The segment's children, any of which ends a cluster written with an unknown size.
const segment_level = new Set([ids.seek_head, ids.info, ids.tracks, ids.cluster, ids.cues, 0x1254c367, 0x1043a770]);
const video_track_type = 1;

// An EBML variable-length number at bytes[at]: an element's id keeps its length marker, a size
// does not, and a size of all ones is unknown.
function vint(bytes, at, is_id) {
  let length = 1;
  while (length <= 8 && !(bytes[at] & (0x100 >> length))) length += 1;
  if (length > 8 || at + length > bytes.length) throw new Error('the recording is not a whole WebM');
  let value = is_id ? bytes[at] : bytes[at] & (0xff >> length);
  let ones = value === 0xff >> length;
  for (let i = 1; i < length; i++) {
    value = value * 256 + bytes[at + i];
    ones &&= bytes[at + i] === 0xff;
  }
  return { value, length, unknown: !is_id && ones };
}

// The element at bytes[at]: its id, where its size field and its data start, where it ends (null
// for an unknown size).
function element_at(bytes, at) {
  const id = vint(bytes, at, true);
  const size = vint(bytes, at + id.length, false);
  const data = at + id.length + size.length;
  return { id: id.value, at, size_at: at + id.length, data, end: size.unknown ? null : data + size.value };
}

// The children of the data from..to; one of unknown size ends at the first of enders after it
// (a cluster at its parent's next child), else at to (the segment at the file's end).
function children(bytes, from, to, enders = segment_level) {
  const found = [];
  for (let at = from; at < to;) {
    const e = element_at(bytes, at);
    if (e.end === null) {
      e.end = to;
      for (let c = e.data; c < to; c = element_at(bytes, c).end ?? to)
        if (enders.has(element_at(bytes, c).id)) {
          e.end = c;
          break;
        }
    }
    found.push(e);
    at = e.end;
  }
  return found;
}

const uint_of = (bytes, e) => bytes.subarray(e.data, e.end).reduce((v, b) => v * 256 + b, 0);

function video_track(bytes, tracks) {
  for (const entry of children(bytes, tracks.data, tracks.end).filter((e) => e.id === ids.track_entry)) {
    const fields = children(bytes, entry.data, entry.end);
    const [type, number] = [ids.track_type, ids.track_number].map((id) => fields.find((f) => f.id === id));
    if (type && number && uint_of(bytes, type) === video_track_type) return uint_of(bytes, number);
  }
  return null;
}

// A cluster's blocks (SimpleBlocks: a track, a time from the cluster's, flags) as the time of the
// first video block when that is a key frame (else null), and the time of its last block.
function cluster_times(bytes, cluster, track) {
  let base = 0;
  let key = undefined;
  let last = 0;
  for (const e of children(bytes, cluster.data, cluster.end)) {
    if (e.id === ids.timecode) base = uint_of(bytes, e);
    if (e.id !== ids.simple_block) continue;
    const number = vint(bytes, e.data, false);
    const view = new DataView(bytes.buffer, bytes.byteOffset + e.data + number.length, 3);
    const time = base + view.getInt16(0);
    last = Math.max(last, time);
    if (number.value === track && key === undefined) key = view.getUint8(2) & 0x80 ? time : null;
  }
  return { key: key ?? null, last };
}

// An element's bytes: its id, its size in as few bytes as it takes, its data.
function element(id, ...parts) {
  const data = concat(parts);
  const id_bytes = [];
  for (let v = id; v > 0; v = Math.floor(v / 256)) id_bytes.unshift(v % 256);
  let length = 1;
  while (data.length >= 2 ** (7 * length) - 1) length += 1;
  return concat([Uint8Array.from(id_bytes), size_bytes(data.length, length), data]);
}

function size_bytes(size, length) {
  const bytes = uint_bytes(size, length);
  bytes[0] |= 0x100 >> length;
  return bytes;
}

function uint_bytes(value, length) {
  const bytes = new Uint8Array(length);
  for (let i = length - 1, v = value; i >= 0; i--, v = Math.floor(v / 256)) bytes[i] = v % 256;
  return bytes;
}

function concat(parts) {
  const whole = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    whole.set(p, at);
    at += p.length;
  }
  return whole;
}

// Positions are written 8 bytes wide, so that the index's size does not depend on where it goes.
const position = (id, value) => element(id, uint_bytes(value, 8));
const uint = (id, value) => element(id, uint_bytes(value, Math.max(1, Math.ceil(Math.log2(value + 1) / 8))));

// The index: each point's cluster at its place from the first cluster's, shifted to the segment's.
function cues_element(points, track, shift) {
  const cue = ({ time, at }) =>
    element(
      ids.cue_point,
      uint(ids.cue_time, time),
      element(ids.cue_track_positions, uint(ids.cue_track, track), position(ids.cue_cluster_position, at + shift)),
    );
  return element(ids.cues, ...points.map(cue));
}

function seek_head_element(entries) {
  const seek = ([id, at]) =>
    element(ids.seek, element(ids.seek_id, uint_bytes(id, 4)), position(ids.seek_position, at));
  return element(ids.seek_head, ...entries.map(seek));
}

// The index's points (a cluster that opens on a video key frame, at its place from the first
// cluster) and the duration, the last block's time.
function points_and_duration(bytes, clusters, track) {
  const points = [];
  let duration = 0;
  for (const cluster of clusters) {
    const { key, last } = cluster_times(bytes, cluster, track);
    if (key !== null) points.push({ time: key, at: cluster.at - clusters[0].at });
    duration = Math.max(duration, last);
  }
  return { points, duration };
}

// The Info with its duration, in the Info's own time scale's units, as its last child.
function info_with_duration(bytes, info, duration) {
  const float = new Uint8Array(8);
  new DataView(float.buffer).setFloat64(0, duration);
  return element(ids.info, bytes.subarray(info.data, info.end), element(ids.duration, float));
}

// The WebM made seekable, as the parts of a Blob (views of bytes where it keeps them: a long
// recording is not copied whole); bytes alone when it has an index or a duration already, or no
// video.
export function seekable_webm(bytes) {
  const segment = children(bytes, 0, bytes.length, new Set()).find((e) => e.id === ids.segment);
  if (!segment) throw new Error('the recording is not a WebM');
  const top = children(bytes, segment.data, segment.end);
  const clusters = top.filter((e) => e.id === ids.cluster);
  const [info, tracks] = [ids.info, ids.tracks].map((id) => top.find((e) => e.id === id));
  const done = top.some((e) => e.id === ids.cues || e.id === ids.seek_head);
  if (!clusters.length || !info || !tracks || done) return [bytes];
  if (children(bytes, info.data, info.end).some((e) => e.id === ids.duration)) return [bytes];
  const track = video_track(bytes, tracks);
  if (track === null) return [bytes];

  const { points, duration } = points_and_duration(bytes, clusters, track);
  // What goes before the first cluster, the Info with its duration; each part's place in it.
  const parts = top.filter((e) => e.at < clusters[0].at);
  const written = parts.map((e) =>
    e === info ? info_with_duration(bytes, info, duration) : bytes.subarray(e.at, e.end),
  );
  const places = written.map((_, i) => written.slice(0, i).reduce((n, w) => n + w.length, 0));
  const before = concat(written);
  // Positions are 8 bytes wide: the SeekHead's size and the index's do not depend on them.
  const head_size = seek_head_element([0, 0, 0].map(() => [0, 0])).length;
  const cues_size = cues_element(points, track, 0).length;
  const head = seek_head_element([
    [ids.info, head_size + places[parts.indexOf(info)]],
    [ids.tracks, head_size + places[parts.indexOf(tracks)]],
    [ids.cues, head_size + before.length],
  ]);
  const rest = bytes.subarray(clusters[0].at, segment.end);
  const indexed = cues_element(points, track, head.length + before.length + cues_size);
  const data_size = head.length + before.length + indexed.length + rest.length;
  const unknown = element_at(bytes, segment.at).end === null;
  const size = unknown ? bytes.subarray(segment.size_at, segment.data) : size_bytes(data_size, 8);
  return [bytes.subarray(0, segment.size_at), size, head, before, indexed, rest, bytes.subarray(segment.end)];
}
