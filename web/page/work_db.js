// work_db.js -- the editor's work in the browser's IndexedDB, one record for the page's folder
// (two intros served from one origin keep their work apart). editor_store.js writes it and the
// editor's "start over" forgets it; index.js reads it at every load to learn whether to open the editor, so this imports nothing.
const database = 'copperline';
const work_table = 'work';
const work_key = new URL('.', location.href).pathname;

function open_database() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(database, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(work_table);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// One request on the work table, answered once its transaction has completed.
async function on_table(mode, ask) {
  const db = await open_database();
  try {
    return await new Promise((resolve, reject) => {
      const transaction = db.transaction(work_table, mode);
      const request = ask(transaction.objectStore(work_table));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = transaction.onabort = () => reject(transaction.error);
    });
  } finally {
    db.close();
  }
}

// The kept work ({ key: value } by part), or null when there is none or the browser keeps none
// (a private window, storage turned off): the page then works as before, without it.
export const kept_work = () =>
  on_table('readonly', (t) => t.get(work_key)).then(
    (w) => w ?? null,
    () => null,
  );

export const forget_work = () => put_work(null);

// The record replaced by work, or forgotten for null.
export const put_work = (work) =>
  on_table('readwrite', (t) => (work === null ? t.delete(work_key) : t.put(work, work_key)));
