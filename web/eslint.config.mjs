// eslint.config.mjs -- the lint of the page's code (npm run lint, make lint): eslint's recommended
// rules, and prettier's layout (.prettierrc) reported as eslint findings, each with its file and line.
import js from '@eslint/js';
import globals from 'globals';
import prettier from 'eslint-plugin-prettier/recommended';

export default [
  { ignores: ['node_modules/', 'build*/'] },
  js.configs.recommended,
  prettier,
  {
    files: ['page/**/*.js'],
    languageOptions: {
      sourceType: 'module',
      // createCopperline comes from copperline.js, a plain script that index.html loads first.
      globals: { ...globals.browser, createCopperline: 'readonly' },
    },
  },
  {
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    // The browser tests' callbacks to page.evaluate and waitForFunction run in the page.
    files: ['tests/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    // An emscripten JS library: a script that emscripten's linker reads, in the scope of its runtime.
    files: ['library_copperline.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Module: 'readonly',
        HEAPU8: 'readonly',
        UTF8ToString: 'readonly',
      },
    },
  },
];
