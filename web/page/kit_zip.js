// kit_zip.js -- the editor's "download kit" and "download page": a folder's files, as copperline-kit
// reads them or a static host serves them, written into a zip here in the page. Stored entries: the
// pictures are PNG and the module is packed already, so deflate would win little, and a stored zip
// needs nothing but a CRC-32.

const crc_table = Uint32Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});

export function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crc_table[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// MS-DOS time and date, as a zip's headers hold them.
function dos_time(date) {
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    date: ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

// The header fields a local header and its central directory entry share, from the version needed.
function common_fields(view, at, entry, stamp) {
  view.setUint16(at, 10, true); // version needed: 1.0, stored
  view.setUint16(at + 2, 0x0800, true); // names are UTF-8
  view.setUint16(at + 4, 0, true); // stored
  view.setUint16(at + 6, stamp.time, true);
  view.setUint16(at + 8, stamp.date, true);
  view.setUint32(at + 10, entry.crc, true);
  view.setUint32(at + 14, entry.bytes.length, true);
  view.setUint32(at + 18, entry.bytes.length, true);
  view.setUint16(at + 22, entry.name.length, true);
}

// files: [{ name, bytes }] with names in ASCII; the whole zip's bytes. Each entry is far below the
// 4 GiB a zip without its 64-bit extension holds (the kit's largest is 32 MiB).
export function stored_zip(files, date = new Date()) {
  const stamp = dos_time(date);
  const entries = files.map((f) => ({ name: new TextEncoder().encode(f.name), bytes: f.bytes, crc: crc32(f.bytes) }));
  const locals = entries.reduce((n, e) => n + 30 + e.name.length + e.bytes.length, 0);
  const central = entries.reduce((n, e) => n + 46 + e.name.length, 0);
  const zip = new Uint8Array(locals + central + 22);
  const view = new DataView(zip.buffer);
  let at = 0;
  for (const e of entries) {
    e.offset = at;
    view.setUint32(at, 0x04034b50, true);
    common_fields(view, at + 4, e, stamp);
    zip.set(e.name, at + 30);
    zip.set(e.bytes, at + 30 + e.name.length);
    at += 30 + e.name.length + e.bytes.length;
  }
  for (const e of entries) {
    view.setUint32(at, 0x02014b50, true);
    view.setUint16(at + 4, (3 << 8) | 20, true); // made on Unix, so the mode below counts
    common_fields(view, at + 6, e, stamp);
    view.setUint32(at + 38, 0o100644 << 16, true); // a plain file, readable by all
    view.setUint32(at + 42, e.offset, true);
    zip.set(e.name, at + 46);
    at += 46 + e.name.length;
  }
  view.setUint32(at, 0x06054b50, true);
  view.setUint16(at + 8, entries.length, true);
  view.setUint16(at + 10, entries.length, true);
  view.setUint32(at + 12, central, true);
  view.setUint32(at + 16, locals, true);
  return zip;
}

// A picture's straight RGBA encoded by the browser as the image type new writes. Every pixel of
// the pictures made here is opaque or fully transparent, so the canvas's premultiplied alpha
// changes none.
export async function encoded_picture({ width, height, rgba }, type) {
  const canvas = new OffscreenCanvas(width, height);
  const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
  canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  return new Uint8Array(await (await canvas.convertToBlob({ type })).arrayBuffer());
}

// A share link's files, before the link deflates them: "CPL1", then each file as its name's length
// (one byte), its name (ASCII, a kit folder's), its size (four bytes, little-endian) and its bytes,
// then a zero length. Sizes come before the bytes, so that a reader can refuse a file before it
// holds any of it.
const link_magic = [0x43, 0x50, 0x4c, 0x31];

export function link_container(files) {
  const names = files.map((f) => new TextEncoder().encode(f.name));
  const size = files.reduce((n, f, i) => n + 5 + names[i].length + f.bytes.length, link_magic.length + 1);
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
  out.set(link_magic);
  let at = link_magic.length;
  files.forEach((f, i) => {
    out[at] = names[i].length;
    out.set(names[i], at + 1);
    view.setUint32(at + 1 + names[i].length, f.bytes.length, true);
    out.set(f.bytes, at + 5 + names[i].length);
    at += 5 + names[i].length + f.bytes.length;
  });
  return out;
}

// Whether unpacked bytes begin as a link container does.
export const is_link_container = (first_byte) => first_byte === link_magic[0];

// A reader of a link container fed as it unpacks: take(chunk) for each piece, then end() gives the
// files, [{ name, bytes }]. Each header is judged before its bytes come: largest(name) gives the
// bound of a file the kit reads (throws for a name it does not), most bounds them all together, so
// that what the reader holds never passes what the kit would accept. Throws with the reason.
export function link_reader(largest, most) {
  const files = [];
  let header = [];
  let file = null;
  let filled = 0;
  let seen = 0;
  let total = 0;
  let ended = false;
  const begin = () => {
    const name = String.fromCharCode(...header.slice(1, 1 + header[0]));
    const size = new DataView(Uint8Array.from(header.slice(1 + header[0])).buffer).getUint32(0, true);
    header = [];
    if (!/^[A-Za-z0-9._-]+$/.test(name)) throw new Error('the link names a file with characters no kit file has');
    if (files.some((f) => f.name === name)) throw new Error(`the link holds ${name} twice`);
    const bound = largest(name);
    const counted = (n) => n.toLocaleString('en');
    if (size > bound)
      throw new Error(`${name} in the link is ${counted(size)} bytes; it may be at most ${counted(bound)}`);
    total += size;
    if (total > most) throw new Error(`the link's files come to more than ${counted(most)} bytes`);
    file = { name, bytes: new Uint8Array(size) };
    filled = 0;
  };
  const take_byte = (byte) => {
    if (seen < link_magic.length) {
      if (byte !== link_magic[seen++]) throw new Error('the link does not begin as the page writes one');
    } else if (ended) throw new Error('the link holds more after its last file');
    else if (header.length === 0 && byte === 0) ended = true;
    else {
      header.push(byte);
      if (header.length === 5 + header[0]) begin();
    }
  };
  return {
    take(chunk) {
      for (let at = 0; at < chunk.length;) {
        if (!file) {
          take_byte(chunk[at++]);
        } else {
          const n = Math.min(file.bytes.length - filled, chunk.length - at);
          file.bytes.set(chunk.subarray(at, at + n), filled);
          filled += n;
          at += n;
        }
        if (file && filled === file.bytes.length) {
          files.push(file);
          file = null;
        }
      }
    },
    end() {
      if (!ended || file) throw new Error('the link is cut short');
      return files;
    },
  };
}
