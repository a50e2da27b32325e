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
