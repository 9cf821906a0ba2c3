// The offline copy: a service worker keeps the page's files once the game has shown.
import { state } from './state.js';

export function registerWorker() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('service-worker.js').then(() => {
    state.worker = 'registered';
    return navigator.serviceWorker.ready;
  }).then(() => { state.worker = 'ready'; }, (e) => { state.worker = String(e); });
}
