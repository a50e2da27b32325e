// mend_worklet.mjs -- chiptune3's worklet as the page serves it: as published it keeps every
// module file's copy and the two sample buffers of each play, so every show of the page's one
// player (each editor restart) left its module behind in the worklet's memory. libopenmpt needs
// the file only while it loads the module. Each mend must find its text exactly once: a changed
// upstream file stops the build instead of passing unmended.
// Run by web.mk as: node mend_worklet.mjs FROM TO
import fs from 'node:fs';

const mends = [
  [
    'this.modulePtr = libopenmpt._openmpt_module_create_from_memory(ptrToFile, byteArray.byteLength, 0, 0, 0)\n',
    'this.modulePtr = libopenmpt._openmpt_module_create_from_memory(ptrToFile, byteArray.byteLength, 0, 0, 0)\n' +
      '\t\tlibopenmpt._free(ptrToFile)\n',
  ],
  [
    'if (this.leftBufferPtr != 0) {\n\t\t\tlibopenmpt._free(this.leftBufferPtr)\n\t\t\tthis.leftBufferPtr = 0',
    'if (this.leftPtr) {\n\t\t\tlibopenmpt._free(this.leftPtr)\n\t\t\tthis.leftPtr = 0',
  ],
  [
    'if (this.rightBufferPtr != 0) {\n\t\t\tlibopenmpt._free(this.rightBufferPtr)\n\t\t\tthis.rightBufferPtr = 0',
    'if (this.rightPtr) {\n\t\t\tlibopenmpt._free(this.rightPtr)\n\t\t\tthis.rightPtr = 0',
  ],
];

const [from, to] = process.argv.slice(2);
let text = fs.readFileSync(from, 'utf8');
for (const [old, mended] of mends) {
  const found = text.split(old).length - 1;
  if (found !== 1) {
    console.error(
      `mend_worklet: ${from} holds ${found} copies of the text to mend, not 1: ${JSON.stringify(old.slice(0, 60))}`,
    );
    process.exit(1);
  }
  text = text.replace(old, mended);
}
fs.writeFileSync(to, text);
