// The store: localStorage, one item per file.
const storePrefix = 'pelzak/';

export function storeGet(name) {
  try {
    return window.localStorage.getItem(storePrefix + name);
  } catch {
    return null;
  }
}

// 0: stored; 1: the store is full; 2: it cannot be written at all.
export function storePut(name, bytes) {
  try {
    window.localStorage.setItem(storePrefix + name, bytes);
    return 0;
  } catch (e) {
    return e && (e.name === 'QuotaExceededError' || e.code === 22) ? 1 : 2;
  }
}
